/*
 * Turns decoded monitor values into rows for the table. placeReading chooses a reading's moment,
 * finds its slot, converts its values to whole numbers and has judge note why it cannot be stored,
 * if so. occasionsBySlot then sorts the readings and groups those of one slot, and occasionReading
 * makes each group one Measurement from its first two usable readings. Slot and verdict both
 * depend on the time, so a step that changes the time must work them out again, as placedAtArrival
 * does.
 */
#include "monitor_readings.h"

#include "evaluation/home_bp_thresholds.h"
#include "monitor_texts.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace tolvi::bluetooth {
namespace {

constexpr int kMillisecondsPerDay = 24 * 60 * 60 * 1000;
// The values a reading may hold, as the entry dialog takes them.
constexpr int kSmallestValue = 0;
// Both limits are inclusive. They bound what can be stored at all; the narrower limits of what a
// body can have are checked after them.
constexpr int kLargestValue = 500;

// The moment a time stamp names, on the computer's clock; nullopt for an unknown date
// (year 0) or one that names no real moment, or none the table can keep (after 9999).
std::optional<QDateTime> momentOf(const DeviceTime& stamp) {
    if (stamp.year == 0 || stamp.year > 9999)
        return std::nullopt;
    const QDate date(stamp.year, stamp.month, stamp.day);
    const QTime time(stamp.hours, stamp.minutes, stamp.seconds);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The date and the time can each be valid while the local clock skips that hour for summer
    // time, so the combination is checked as well.
    const QDateTime moment(date, time);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

constexpr int kClockAheadSeconds = 10 * 60;

// A stamp exactly ten minutes ahead of now still passes, one second more does not. An old stamp is
// accepted back to the earliest date, since readings may be fetched long after they were taken.
bool clockLooksWrong(const QDateTime& deviceTime, const QDateTime& now) {
    static const QDateTime kEarliest(QDate(2001, 1, 1), QTime(0, 0));
    return deviceTime < kEarliest || deviceTime > now.addSecs(kClockAheadSeconds);
}

// A missing value passes; whether it may be missing is for the caller to decide.
bool withinRange(std::optional<int> value) {
    return !value || (*value >= kSmallestValue && *value <= kLargestValue);
}

QString valueText(std::optional<double> value) {
    return value ? QString::number(*value) : QString();
}

// The reason is the sentence for the user and the refusal is the same verdict for code to branch
// on. The defaults mean that nothing is wrong.
struct Unusable {
    QString reason;
    PlacedReading::Refusal refusal = PlacedReading::Refusal::None;
};

QString outsideBodyRange(const QString& what, int value, evaluation::PlausibleRange range) {
    return MonitorTexts::tr("%1 %2 は、体のとりうる %3 から %4 の範囲を外れています。")
        .arg(what)
        .arg(value)
        .arg(range.low)
        .arg(range.high);
}

// Why the reading cannot be stored; empty when it can. A value a body cannot have (a 0, a
// pressure beyond what anyone measures, a systolic not above the diastolic) is a monitor's
// failed measurement, never a reading to average.
Unusable unusableOf(const PlacedReading& placed) {
    using Refusal = PlacedReading::Refusal;
    const BloodPressureMeasurement& m = placed.received.measurement;
    // The first failing check gives the reason, so the order matters. This one comes first because
    // the later ones need both pressures.
    if (!m.systolic || !m.diastolic)
        return {MonitorTexts::tr("血圧計から血圧の値が届いていません。"), Refusal::NoValue};
    // Pairs each value as sent with its whole-number form, so that a refusal can quote what the
    // monitor sent.
    const std::pair<std::optional<double>, std::optional<int>> values[] = {
        {m.systolic, placed.systolic},
        {m.diastolic, placed.diastolic},
        {m.pulseRate, placed.pulse}};
    for (const auto& [sent, whole] : values) {
        // A value that was sent but has no whole-number form is refused like one out of range. A
        // pulse that was not sent passes.
        if (sent && (!whole || !withinRange(whole)))
            return {MonitorTexts::tr(
                        "血圧計から届いた値 %1 は、記録できる %2 から %3 の範囲を外れています。")
                        .arg(valueText(sent))
                        .arg(kSmallestValue)
                        .arg(kLargestValue),
                    Refusal::OutOfRange};
    }
    // Both can be dereferenced here: the pressures were sent, and the loop has refused any without
    // a whole number.
    const int systolic = *placed.systolic;
    const int diastolic = *placed.diastolic;
    if (!evaluation::kPlausibleSystolic.holds(systolic))
        return {outsideBodyRange(MonitorTexts::tr("最高血圧"), systolic,
                                 evaluation::kPlausibleSystolic),
                Refusal::OutOfRange};
    if (!evaluation::kPlausibleDiastolic.holds(diastolic))
        return {outsideBodyRange(MonitorTexts::tr("最低血圧"), diastolic,
                                 evaluation::kPlausibleDiastolic),
                Refusal::OutOfRange};
    // Equal pressures are refused too, such as 120/120.
    if (systolic <= diastolic)
        return {MonitorTexts::tr("最高血圧 %1 が最低血圧 %2 より高くありません。")
                    .arg(systolic)
                    .arg(diastolic),
                Refusal::OutOfRange};
    // A pulse of 0 is a monitor that did not measure it.
    if (placed.pulse && *placed.pulse != 0 && !evaluation::kPlausiblePulse.holds(*placed.pulse))
        return {
            outsideBodyRange(MonitorTexts::tr("脈拍"), *placed.pulse, evaluation::kPlausiblePulse),
            Refusal::OutOfRange};
    // Checked last, so a reading with both a bad value and no time is reported for its value.
    if (!placed.time.isValid())
        return {MonitorTexts::tr("測定日時がわかりません。"), Refusal::NoTime};
    return {};
}

// Needs the time and the converted values in place. It overwrites both fields, so judging again
// after a change also clears an earlier refusal.
void judge(PlacedReading& placed) {
    const Unusable unusable = unusableOf(placed);
    placed.unusableReason = unusable.reason;
    placed.refusal = unusable.refusal;
}

int meanRoundedHalfUp(int first, int second) {
    // 121 and 124 give 246 / 2 = 123, the mean 122.5 rounded up. Adding 1 rounds up only for sums
    // that are not negative.
    return (first + second + 1) / 2; // both are within what a body can have
}

// Treats a pulse of 0 as absent, which keeps it out of the mean.
std::optional<int> measuredPulse(const PlacedReading& reading) {
    if (reading.pulse && *reading.pulse > 0)
        return reading.pulse;
    return std::nullopt;
}

int occasionPulse(const PlacedReading& first, const PlacedReading* second) {
    const auto a = measuredPulse(first);
    const auto b = second ? measuredPulse(*second) : std::nullopt;
    // Pulses of 70 and 0 give 70, not 35. With none measured the result is 0.
    if (a && b)
        return meanRoundedHalfUp(*a, *b);
    return a.value_or(b.value_or(0));
}

// Dereferences both pressures, so it may only be given usable readings; occasionComment receives
// no others.
QString pressuresText(const PlacedReading& reading) {
    return QString::number(*reading.systolic) + u'/' + QString::number(*reading.diastolic);
}

// What the comment records: the readings averaged and any further ones, the status words of
// every reading taken, and a time that is the arrival time.
QString occasionComment(const std::vector<const PlacedReading*>& taken) {
    QStringList parts;
    if (taken.size() >= 2) {
        // The two readings named here are the ones occasionReading averages. A single reading gets
        // no such text, as the row already shows its values.
        parts << MonitorTexts::tr("2回平均 %1・%2")
                     .arg(pressuresText(*taken[0]), pressuresText(*taken[1]));
        // Further readings are recorded in the comment but do not enter the mean. Index 2 is shown
        // as 3回目.
        for (std::size_t i = 2; i < taken.size(); ++i)
            parts << MonitorTexts::tr("%1回目 %2")
                         .arg(static_cast<int>(i + 1))
                         .arg(pressuresText(*taken[i]));
    }
    const auto any = [&taken](auto has) {
        return std::any_of(taken.begin(), taken.end(), has);
    };
    // Takes the status bit as a pointer to member, so one test serves all the words. Each word
    // appears once, however many readings carry it, and readings without a status are passed over.
    const auto anyStatus = [&any](bool MeasurementStatus::*bit) {
        return any([bit](const PlacedReading* r) {
            const auto& status = r->received.measurement.status;
            return status && (*status).*bit;
        });
    };
    if (anyStatus(&MeasurementStatus::irregularPulse))
        parts << MonitorTexts::tr("不規則脈波");
    if (anyStatus(&MeasurementStatus::bodyMovement))
        parts << MonitorTexts::tr("体動");
    if (anyStatus(&MeasurementStatus::cuffTooLoose))
        parts << MonitorTexts::tr("カフのゆるみ");
    if (anyStatus(&MeasurementStatus::improperPosition))
        parts << MonitorTexts::tr("測定姿勢の不良");
    if (any([](const PlacedReading* r) { return r->timeIsArrival; }))
        parts << MonitorTexts::tr("受信時刻");
    return parts.join(MonitorTexts::tr("、"));
}

// The sort key: day first, then part of the day, then time. It brings the readings of one slot
// together, which the grouping in occasionsBySlot relies on.
auto slotOrder(const PlacedReading& reading) {
    return std::make_tuple(reading.slot.day.toJulianDay(), storedCode(reading.slot.timeOfDay),
                           reading.time);
}

} // namespace

Slot slotOf(const QDateTime& time, const SlotBoundaries& boundaries) {
    // The day begins when the morning does; the evening starts eveningStarts into it, so
    // that boundaries on either side of midnight place readings the same way.
    const int morning = boundaries.morningStarts.msecsSinceStartOfDay();
    const int evening = boundaries.eveningStarts.msecsSinceStartOfDay();
    // With mornings starting at 04:00, a reading at 02:30 on the 5th gives minus 90 minutes; a day
    // is added and the date moved back, so it counts as 22.5 hours into the 4th.
    int intoDay = time.time().msecsSinceStartOfDay() - morning;
    QDate day = time.date();
    if (intoDay < 0) {
        intoDay += kMillisecondsPerDay;
        day = day.addDays(-1);
    }
    // Adding a day before the remainder keeps this from going negative: morning 05:00 and evening
    // 01:00 give 20 hours. Equal boundaries give 0, which makes every reading an evening one.
    const int eveningIntoDay = (evening - morning + kMillisecondsPerDay) % kMillisecondsPerDay;
    return {day, intoDay < eveningIntoDay ? TimeOfDay::Morning : TimeOfDay::Evening};
}

PlacedReading placeReading(const ReceivedReading& reading, const SlotBoundaries& boundaries,
                           const QDateTime& now) {
    PlacedReading placed;
    placed.received = reading;
    const BloodPressureMeasurement& m = reading.measurement;
    const std::optional<DeviceTime>& stamp = m.timeStamp;
    // A missing stamp and one that names no real moment both lead to the arrival time. A stamp
    // that merely looks wrong is still used, but marked as suspect.
    if (const auto moment = stamp ? momentOf(*stamp) : std::nullopt) {
        placed.time = *moment;
        placed.clockSuspect = clockLooksWrong(*moment, now);
    } else {
        placed.time = reading.arrivedAt;
        placed.timeIsArrival = true;
        // A date the monitor claims to know but that does not exist says its clock is off.
        placed.clockSuspect = stamp && stamp->year != 0;
    }
    // Comes after the time is settled, whichever source it had.
    placed.slot = slotOf(placed.time, boundaries);
    placed.systolic = pressureInMillimetres(m.systolic, m.unitsKilopascal);
    placed.diastolic = pressureInMillimetres(m.diastolic, m.unitsKilopascal);
    // A pulse has no pressure unit, so false makes this a plain rounding to a whole number.
    placed.pulse = pressureInMillimetres(m.pulseRate, false);
    judge(placed);
    return placed;
}

// Works on a copy and takes the time from the received reading, which stays as it was, stamp
// included. The converted values do not depend on the time and are kept.
PlacedReading placedAtArrival(const PlacedReading& reading, const SlotBoundaries& boundaries) {
    PlacedReading placed = reading;
    placed.time = reading.received.arrivedAt;
    placed.timeIsArrival = true;
    // The monitor's clock no longer decides the time, so its fault no longer matters.
    placed.clockSuspect = false;
    placed.slot = slotOf(placed.time, boundaries);
    judge(placed);
    return placed;
}

// Builds a key by which the same reading can be recognised when it arrives twice, such as
// "1|2027-1-2 11:44:0|120/80/70" for user 1.
QString readingIdentity(const ReceivedReading& reading) {
    const BloodPressureMeasurement& m = reading.measurement;
    // With neither a time nor a number, two separate readings of equal values could not be told
    // apart, so there is no identity and the caller gets an empty string.
    if (!m.timeStamp && !reading.sequenceNumber)
        return {};
    const auto number = [](std::optional<double> value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    QString when;
    // The stamp is used exactly as sent, even if it names no real date. The sequence number serves
    // only when there is no stamp.
    if (const auto& t = m.timeStamp)
        when = QStringLiteral("%1-%2-%3 %4:%5:%6")
                   .arg(t->year)
                   .arg(t->month)
                   .arg(t->day)
                   .arg(t->hours)
                   .arg(t->minutes)
                   .arg(t->seconds);
    else
        when = u'#' + QString::number(*reading.sequenceNumber);
    // A missing user ID counts the same as the unknown user 0xFF. The unit is part of the key, so
    // equal numbers in different units stay distinct.
    return QStringLiteral("%1|%2|%3/%4/%5%6")
        .arg(m.userId.value_or(0xFF))
        .arg(when, number(m.systolic), number(m.diastolic), number(m.pulseRate),
             m.unitsKilopascal ? QStringLiteral("kPa") : QString());
}

// Expects the readings of one slot, in order: the day and part of the day come from the first
// usable one, and no check is made that the others agree.
Measurement occasionReading(const QString& person, const std::vector<PlacedReading>& readings) {
    // Points into readings, which outlives this list. Unusable readings are left out first, so the
    // mean may come from the second and third sent.
    std::vector<const PlacedReading*> taken;
    for (const PlacedReading& reading : readings) {
        if (reading.isUsable())
            taken.push_back(&reading);
    }
    // Callers must make sure that one reading is usable, as occasionReadings does before each
    // call.
    if (taken.empty())
        throw std::invalid_argument("an occasion needs a reading whose values can be stored");
    const PlacedReading& first = *taken[0];
    const PlacedReading* second = taken.size() >= 2 ? taken[1] : nullptr;
    Measurement stored;
    stored.name = person;
    stored.date = first.slot.day;
    stored.timeOfDay = first.slot.timeOfDay;
    stored.systolic =
        second ? meanRoundedHalfUp(*first.systolic, *second->systolic) : *first.systolic;
    stored.diastolic =
        second ? meanRoundedHalfUp(*first.diastolic, *second->diastolic) : *first.diastolic;
    stored.pulse = occasionPulse(first, second);
    stored.comment = occasionComment(taken);
    return stored;
}

std::vector<std::vector<PlacedReading>> occasionsBySlot(std::vector<PlacedReading> readings) {
    // The sort is stable, so readings with equal keys keep the order they came in, which can
    // decide which two are averaged.
    std::stable_sort(
        readings.begin(), readings.end(),
        [](const PlacedReading& a, const PlacedReading& b) { return slotOrder(a) < slotOrder(b); });
    std::vector<std::vector<PlacedReading>> occasions;
    for (PlacedReading& reading : readings) {
        // A reading placed at its arrival time gets an occasion of its own, because that time does
        // not show when it was measured. Readings stamped 7:00 and 7:02 and one that arrived at
        // 7:05 make two occasions.
        if (occasions.empty() || !(occasions.back().front().slot == reading.slot) ||
            reading.timeIsArrival || occasions.back().front().timeIsArrival)
            occasions.emplace_back();
        // The move comes after the slot and arrival checks, which still need the reading intact.
        occasions.back().push_back(std::move(reading));
    }
    return occasions;
}

std::vector<Measurement> occasionReadings(const QString& person,
                                          std::vector<PlacedReading> readings) {
    std::vector<Measurement> stored;
    for (const auto& occasion : occasionsBySlot(std::move(readings))) {
        // An occasion with no usable reading yields no row; without this test occasionReading
        // would throw and the whole import's rows would be lost.
        if (std::any_of(occasion.begin(), occasion.end(),
                        [](const PlacedReading& r) { return r.isUsable(); }))
            stored.push_back(occasionReading(person, occasion));
    }
    return stored;
}

} // namespace tolvi::bluetooth
