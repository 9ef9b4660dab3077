/*
 * Turns medicine and event records into a dated list of changes, and compares the readings on
 * either side of one of them. treatmentChanges builds on medicationChanges, which joins stops to
 * starts before it filters and sorts. compareAround derives two periods from the day of one change
 * and runs compare for the morning and for the evening. There the readings are split by date, and
 * the two samples of each measure go through welchDifference. Nothing is kept between calls; the
 * caller passes in today.
 */
#include "treatment_effect.h"

#include "student_t.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tolvi::evaluation {

namespace {

struct Sample {
    double mean = 0.0;
    double variance = 0.0;
    double count = 0.0;
};

// Needs at least two values, which welchDifference checks first, as the variance divides by count
// - 1. For 120, 130, 140 the mean is 130 and the variance (100 + 0 + 100) / 2 = 100.
Sample sampleOf(const std::vector<int>& values) {
    Sample sample;
    sample.count = static_cast<double>(values.size());
    for (const int value : values)
        sample.mean += value;
    sample.mean /= sample.count;
    for (const int value : values)
        sample.variance += (value - sample.mean) * (value - sample.mean);
    sample.variance /= sample.count - 1.0;
    return sample;
}

SeriesComparison compare(const std::vector<Measurement>& readings, TimeOfDay timeOfDay,
                         const Period& before, const std::optional<Period>& after) {
    std::vector<int> systolic[2];
    std::vector<int> diastolic[2];
    std::set<QDate> days[2];
    for (const Measurement& reading : readings) {
        if (!countsAsReading(reading) || reading.timeOfDay != timeOfDay)
            continue;
        // Index 0 is before and 1 after. A reading outside both periods, such as one from the
        // settling days, gets -1 and is skipped.
        const int side = before.contains(reading.date)            ? 0
                         : after && after->contains(reading.date) ? 1
                                                                  : -1;
        if (side < 0)
            continue;
        systolic[side].push_back(reading.systolic);
        diastolic[side].push_back(reading.diastolic);
        // A set, so two readings on one morning add two values to the sample but one day to the
        // count.
        days[side].insert(reading.date);
    }
    SeriesComparison comparison;
    comparison.beforeDays = static_cast<int>(days[0].size());
    comparison.afterDays = static_cast<int>(days[1].size());
    const auto measure = [](const std::vector<int>* values) {
        MeasureComparison result;
        result.before = measureFigures(values[0]);
        result.after = measureFigures(values[1]);
        result.difference = welchDifference(values[0], values[1]);
        return result;
    };
    comparison.systolic = measure(systolic);
    comparison.diastolic = measure(diastolic);
    return comparison;
}

bool sameDayOrNext(const QDate& end, const QDate& start) {
    const qint64 gap = end.daysTo(start);
    return gap == 0 || gap == 1;
}

} // namespace

std::vector<Medication> medicinesDuring(const std::vector<Medication>& medicines,
                                        const Period& period) {
    std::vector<Medication> taken;
    for (const Medication& medicine : medicines)
        if (medicine.takenWithin(period.first, period.last))
            taken.push_back(medicine);
    std::stable_sort(taken.begin(), taken.end(), [](const Medication& a, const Medication& b) {
        return a.start != b.start ? a.start < b.start : a.drug < b.drug;
    });
    return taken;
}

std::vector<TreatmentChange> medicationChanges(const std::vector<Medication>& medicines,
                                               const QDate& today) {
    std::vector<TreatmentChange> changes;
    std::vector<bool> startTaken(medicines.size(), false);
    for (std::size_t i = 0; i < medicines.size(); ++i) {
        const Medication& stopped = medicines[i];
        if (!stopped.end)
            continue;
        // The same drug taken again from the next day on: a change of dose.
        std::optional<std::size_t> next;
        // j != i matters for a medicine taken on a single day, whose own start is 0 days from its
        // end. startTaken keeps one start from being joined to two stops.
        for (std::size_t j = 0; j < medicines.size(); ++j)
            if (j != i && !startTaken[j] && medicines[j].drug == stopped.drug &&
                sameDayOrNext(*stopped.end, medicines[j].start))
                next = j;
        if (next) {
            // Also keeps this start out of the loop below. With 5 mg ending on 10 May and 10 mg
            // starting on 11 May, the one entry is a DoseChange on 11 May, dose 10 mg, previous
            // dose 5 mg.
            startTaken[*next] = true;
            const Medication& started = medicines[*next];
            changes.push_back(
                {started.start, ChangeKind::DoseChange, started.drug, started.dose, stopped.dose});
        } else {
            changes.push_back(
                {stopped.end->addDays(1), ChangeKind::Stop, stopped.drug, stopped.dose, {}});
        }
    }
    for (std::size_t j = 0; j < medicines.size(); ++j)
        if (!startTaken[j])
            changes.push_back(
                {medicines[j].start, ChangeKind::Start, medicines[j].drug, medicines[j].dose, {}});
    // Goes by the day of the change: a medicine whose last day is today has its stop dated
    // tomorrow and is not listed yet.
    std::erase_if(changes, [&](const TreatmentChange& change) { return change.day > today; });
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TreatmentChange& a, const TreatmentChange& b) {
                         return a.day != b.day ? a.day > b.day : a.drug < b.drug;
                     });
    return changes;
}

std::vector<TreatmentChange> treatmentChanges(const std::vector<Medication>& medicines,
                                              const std::vector<HealthEvent>& events,
                                              const QDate& today) {
    // Already ordered by drug within a day; the stable sort below compares only day and kind, so
    // that order survives.
    std::vector<TreatmentChange> changes = medicationChanges(medicines, today);
    for (const HealthEvent& event : events)
        if (event.day <= today)
            changes.push_back({event.day, ChangeKind::Event, event.text, {}, {}});
    // Medicines before events on one day: they are what the comparison is mostly about.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TreatmentChange& a, const TreatmentChange& b) {
                         if (a.day != b.day)
                             return a.day > b.day;
                         return (a.kind == ChangeKind::Event) < (b.kind == ChangeKind::Event);
                     });
    return changes;
}

std::optional<MeanDifference> welchDifference(const std::vector<int>& before,
                                              const std::vector<int>& after) {
    if (before.size() < 2 || after.size() < 2)
        return std::nullopt;
    const Sample b = sampleOf(before);
    const Sample a = sampleOf(after);
    MeanDifference result;
    result.difference = a.mean - b.mean;
    // The squared standard error of each mean. For 120, 130, 140 before and 110, 120, 130 after,
    // both are 100 / 3, the standard error is about 8.16 and the degrees of freedom are 4.
    const double vb = b.variance / b.count;
    const double va = a.variance / a.count;
    const double standardError = std::sqrt(va + vb);
    // Without this branch the degrees of freedom below would be 0 / 0.
    if (standardError == 0.0) {
        // Both sides without spread: the interval is the difference itself.
        result.degreesOfFreedom = a.count + b.count - 2.0;
        result.low = result.high = result.difference;
        return result;
    }
    result.degreesOfFreedom =
        (va + vb) * (va + vb) / (va * va / (a.count - 1.0) + vb * vb / (b.count - 1.0));
    // 0.975 leaves 2.5% in each tail, which makes the interval a 95% one.
    const double margin = studentTQuantile(0.975, result.degreesOfFreedom) * standardError;
    result.low = result.difference - margin;
    result.high = result.difference + margin;
    return result;
}

BeforeAfter compareAround(const std::vector<Measurement>& readings, const TreatmentChange& change,
                          const QDate& today) {
    BeforeAfter result;
    result.change = change;
    // For a change on 15 May this is 1 to 14 May. The period after it runs from 22 May to 4 June;
    // if today is 25 May it ends there, and on 21 May there is none yet.
    result.before = {change.day.addDays(-kComparisonDays), change.day.addDays(-1)};
    const QDate afterFirst = change.day.addDays(kSettlingDays);
    if (afterFirst <= today)
        result.after = Period{afterFirst, std::min(today, afterFirst.addDays(kComparisonDays - 1))};
    result.morning = compare(readings, TimeOfDay::Morning, result.before, result.after);
    result.evening = compare(readings, TimeOfDay::Evening, result.before, result.after);
    return result;
}

} // namespace tolvi::evaluation
