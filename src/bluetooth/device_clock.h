#pragma once

#include <QByteArray>
#include <QDateTime>

namespace tolvi::bluetooth {

// The Current Time characteristic (0x2A2B of the Current Time Service 0x1805) as a monitor's
// clock is set: the year (uint16), month, day, hours, minutes, seconds, the day of the week
// (1 Monday to 7 Sunday), fractions of a second in 1/256, and the reason for the change
// (bit 0: set by hand, as the user asked for it).
QByteArray currentTimeValue(const QDateTime& time);

// The Date Time characteristic (0x2A08), which some monitors keep writable beside their
// measurements: the year (uint16), month, day, hours, minutes and seconds.
QByteArray dateTimeValue(const QDateTime& time);

} // namespace tolvi::bluetooth
