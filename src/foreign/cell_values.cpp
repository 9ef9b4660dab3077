/*
 * Reads days, times, times of day and measured values out of cell texts written in many styles.
 * Days and times share one method: numbersOf picks out the runs of digits, whatever separates
 * them, and the parsers assign them by position and let QDate or QTime reject impossible ones.
 * guessDateOrder looks at a set of texts and yields an order that parseDay can take for dates not
 * starting with a four-digit year. Full-width digits count like ASCII ones throughout.
 */
#include "cell_values.h"

#include <QList>
#include <array>
#include <cmath>

namespace tolvi::foreign {
namespace {

int digitOf(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'０' && u <= u'９')
        return u - u'０';
    return -1;
}

// The runs of digits in the text, at most `most`, with where each ends.
struct Number {
    int value = 0;
    int digits = 0;
    qsizetype end = 0;
};

// At most six numbers, kept without allocating: this runs for every cell of a large file.
struct Numbers {
    std::array<Number, 6> at{};
    std::size_t count = 0;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Number& operator[](std::size_t i) const { return at[i]; }
};

Numbers numbersOf(QStringView text, std::size_t most) {
    Numbers numbers;
    // Keeps a larger request within the fixed array.
    most = std::min(most, numbers.at.size());
    Number current;
    for (qsizetype i = 0; i < text.size() && numbers.count < most; ++i) {
        const int d = digitOf(text[i]);
        if (d >= 0) {
            // Nine digits fit an int, so a longer run cannot overflow it. Further digits are still
            // counted, which lets a caller see that the run was too long.
            if (current.digits < 9)
                current.value = current.value * 10 + d;
            ++current.digits;
            current.end = i + 1;
        } else if (current.digits > 0) {
            numbers.at[numbers.count++] = current;
            current = {};
        }
    }
    // A run that reaches the end of the text has no character after it to close it, so it is
    // stored here.
    if (current.digits > 0 && numbers.count < most)
        numbers.at[numbers.count++] = current;
    return numbers;
}

// Finds a word anywhere in the text, also inside a longer one, without regard to case.
bool containsAny(QStringView text, std::initializer_list<const char16_t*> words) {
    for (const char16_t* word : words) {
        if (text.contains(QStringView(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A twelve-hour clock's half named in the text: 午後/PM, 午前/AM.
std::optional<TimeOfDay> halfNamed(QStringView text) {
    if (containsAny(text, {u"午後", u"pm", u"p.m."}))
        return TimeOfDay::Evening;
    if (containsAny(text, {u"午前", u"am", u"a.m."}))
        return TimeOfDay::Morning;
    return std::nullopt;
}

// `first` is the index of the hour among the numbers. Hour and minute are required, while a
// missing second counts as 0.
std::optional<QTime> timeOf(const Numbers& numbers, std::size_t first, QStringView text) {
    if (numbers.size() < first + 2)
        return std::nullopt;
    const int second = numbers.size() > first + 2 ? numbers[first + 2].value : 0;
    QTime time(numbers[first].value, numbers[first + 1].value, second);
    if (!time.isValid())
        return std::nullopt;
    // An hour above 12 is already on the 24-hour clock and is left alone: "午後 13:30" stays 13:30,
    // while "午後 1:30" becomes 13:30.
    if (const auto half = halfNamed(text); half && time.hour() <= 12)
        time = onTwentyFourHourClock(time, *half);
    return time;
}

} // namespace

std::optional<QDate> parseDay(QStringView text, DateOrder order) {
    const Numbers n = numbersOf(text, 3);
    if (n.size() < 3)
        return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    // Four digits in front are a year whatever order was asked for, so the order matters only for
    // the other texts.
    if (n[0].digits == 4 || order == DateOrder::YearMonthDay) {
        year = n[0].value;
        month = n[1].value;
        day = n[2].value;
        // Two-digit years fall in 2000 to 2099: "26/12/16" read year first is 2026-12-16. Years of
        // any length but two or four digits are refused.
        if (n[0].digits == 2)
            year += 2000;
        else if (n[0].digits != 4)
            return std::nullopt;
    } else {
        if (n[2].digits == 2)
            year = 2000 + n[2].value;
        else if (n[2].digits == 4)
            year = n[2].value;
        else
            return std::nullopt;
        month = order == DateOrder::MonthDayYear ? n[0].value : n[1].value;
        day = order == DateOrder::MonthDayYear ? n[1].value : n[0].value;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTimeAfterDay(QStringView text) {
    // The day's three numbers, then hours, minutes and seconds; what follows (fractions of a
    // second, a UTC offset) is not part of the wall-clock time.
    return timeOf(numbersOf(text, 6), 3, text);
}

std::optional<QTime> parseTime(QStringView text) {
    return timeOf(numbersOf(text, 3), 0, text);
}

std::optional<TimeOfDayCell> parseTimeOfDay(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // These codes must be the whole cell, so "10" or "19" does not match.
    if (t == u"1" || t == u"１")
        return TimeOfDayCell{TimeOfDay::Morning, false};
    if (t == u"9" || t == u"９")
        return TimeOfDayCell{TimeOfDay::Evening, false};
    if (containsAny(t, {u"朝", u"morning", u"起床"}))
        return TimeOfDayCell{TimeOfDay::Morning, false};
    if (containsAny(t, {u"夜", u"晩", u"夕", u"evening", u"night", u"就寝"}))
        return TimeOfDayCell{TimeOfDay::Evening, false};
    // Reached only when no word for a part of the day was found. A half beside digits, as in "午後
    // 7:30", is not taken here; the flag is true for this case alone.
    if (const auto half = halfNamed(t); half && numbersOf(t, 1).empty())
        return TimeOfDayCell{*half, true};
    return std::nullopt;
}

QTime onTwentyFourHourClock(const QTime& time, TimeOfDay half) {
    // The remainder turns 12 into 0 before the half is added: 12 in the evening half gives 12, 12
    // in the morning half gives 0, and 7 in the evening half gives 19.
    const int hour = time.hour() % 12 + (half == TimeOfDay::Evening ? 12 : 0);
    return QTime(hour, time.minute(), time.second());
}

MeasureCell parseMeasure(QStringView text) {
    const QStringView t = text.trimmed();
    // An empty cell or a lone dash means no value was entered, and is kept apart from the
    // Unreadable results below.
    if (t.isEmpty() || t == u"-" || t == u"－")
        return {};
    qsizetype i = 0;
    long long whole = 0;
    int digits = 0;
    for (; i < t.size() && digitOf(t[i]) >= 0; ++i) {
        // The limit of six digits, leading zeros included, keeps the rounded result well within an
        // int.
        if (++digits > 6)
            return {MeasureCell::Unreadable, 0};
        whole = whole * 10 + digitOf(t[i]);
    }
    // A number must begin with a digit, so "-5" and ".5" are unreadable.
    if (digits == 0)
        return {MeasureCell::Unreadable, 0};
    double fraction = 0;
    if (i < t.size() && (t[i] == u'.' || t[i] == u'．')) {
        double scale = 0.1;
        for (++i; i < t.size() && digitOf(t[i]) >= 0; ++i, scale /= 10)
            fraction += digitOf(t[i]) * scale;
    }
    // A unit written after the number is allowed.
    const QStringView rest = t.sliced(i).trimmed();
    // The rest must be exactly one of these units. "120 mmHg" gives 120, while "120/80" is
    // unreadable and not cut to its first number.
    if (!rest.isEmpty() && rest.compare(u"mmHg", Qt::CaseInsensitive) != 0 &&
        rest.compare(u"bpm", Qt::CaseInsensitive) != 0 && rest != u"/min" && rest != u"拍" &&
        rest != u"回")
        return {MeasureCell::Unreadable, 0};
    // Halves round away from zero, so "118.5" gives 119.
    return {MeasureCell::Value, static_cast<int>(std::lround(double(whole) + fraction))};
}

DateOrderGuess guessDateOrder(const QList<QStringView>& texts) {
    bool firstAbove12 = false;
    bool secondAbove12 = false;
    bool dotted = false;
    bool yearLast = false;
    for (QStringView text : texts) {
        const Numbers n = numbersOf(text, 3);
        // A text that starts with a four-digit year says nothing about the order of day and month
        // in the others.
        if (n.size() < 3 || n[0].digits == 4)
            continue;
        yearLast = true;
        // A number above 12 cannot be a month, so one such text can settle the order: "16/12/2026"
        // has the day first, "12/16/2026" the month.
        firstAbove12 |= n[0].value > 12;
        secondAbove12 |= n[1].value > 12;
        // Looks only as far as the second number, so a dot in a time after the date, as in
        // "3/4/2026 7.30", does not count.
        dotted |= text.sliced(0, n[1].end).contains(u'.');
    }
    if (!yearLast)
        return {DateOrder::YearMonthDay, true};
    if (firstAbove12 && !secondAbove12)
        return {DateOrder::DayMonthYear, true};
    if (secondAbove12 && !firstAbove12)
        return {DateOrder::MonthDayYear, true};
    // Reached when no number above 12 decides, or when the texts contradict each other. Dots then
    // speak for the day first; without them the month first is returned with false, as the one
    // answer that is a mere assumption.
    if (dotted)
        return {DateOrder::DayMonthYear, true};
    return {DateOrder::MonthDayYear, false};
}

} // namespace tolvi::foreign
