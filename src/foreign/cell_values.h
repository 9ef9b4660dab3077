#pragma once

#include "store/measurement.h"

#include <QDate>
#include <QStringView>
#include <QTime>
#include <optional>

namespace tolvi::foreign {

// The order of a date's three numbers when the year is not written first.
enum class DateOrder { YearMonthDay, MonthDayYear, DayMonthYear };

// A day as written by spreadsheets and other programs: 2026/12/16, 2026-12-16, 12/16/2026,
// 16.12.2026, 2026年12月16日, with or without a weekday or a time after it. A year written
// first decides the order by itself; a two-digit year is in 2000 to 2099.
std::optional<QDate> parseDay(QStringView text, DateOrder order);

// A time of day written after a day in the same cell (2026-12-16T07:30:00+09:00,
// 2026/12/16 19:30, 2026-12-16 07:30:00 +0900): the wall-clock time as written, whatever
// UTC offset follows it. nullopt when the cell holds no time.
std::optional<QTime> parseTimeAfterDay(QStringView text);

// A time of day alone: 7:30, 07:30:15, 19時30分, 7:30 PM, 午後7:30.
std::optional<QTime> parseTime(QStringView text);

// A morning/evening cell: 朝/夜, 午前/午後, AM/PM, morning/evening, 1/9 (the codes of this
// program's own file).
struct TimeOfDayCell {
    TimeOfDay timeOfDay;
    // AM/PM (午前/午後): a twelve-hour clock's half of the day, which turns a time beside
    // it into a time of the 24-hour clock.
    bool halfOfClock = false;
};
std::optional<TimeOfDayCell> parseTimeOfDay(QStringView text);

// A time of the twelve-hour clock made one of the 24-hour clock (12:10 AM is 00:10).
QTime onTwentyFourHourClock(const QTime& time, TimeOfDay half);

// A measure: whole digits, or digits with a decimal part (rounded), full-width digits
// too. Empty text is Empty; anything else that is no number is Unreadable.
struct MeasureCell {
    enum State { Empty, Value, Unreadable } state = Empty;
    int value = 0;
};
MeasureCell parseMeasure(QStringView text);

// Which DateOrder the numbers of these date texts allow, when their year is not first:
// a first number above 12 makes it day-first, a second above 12 month-first; dotted dates
// are day-first by custom. `certain` is false when the texts leave more than one order
// open (every number 12 or less).
struct DateOrderGuess {
    DateOrder order = DateOrder::YearMonthDay;
    bool certain = true;
};
DateOrderGuess guessDateOrder(const QList<QStringView>& texts);

} // namespace tolvi::foreign
