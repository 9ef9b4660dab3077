#pragma once

#include <QDateTime>
#include <QTime>
#include <functional>

namespace tolvi {

// The local date and time the editing commands go by ("today", morning or evening): the
// program's one clock (plan/clock.h), the system clock unless a test has set another one.
QDateTime currentDateTime();

// Replaces the program's clock; an empty function brings back the system clock.
void setClock(std::function<QDateTime()> clock);

// The entry dialog's time-of-day preset: morning from 00:00 to 11:59, evening from 12:00.
bool isMorningTime(const QTime& time);

} // namespace tolvi
