/*
 * Sorts one person's readings into morning and evening series, reduces each to means held as whole
 * tenths, and compares those integers with the thresholds. The choice of a default period comes
 * first and is separate from the evaluation, which takes the days it is given. The evaluation
 * filters the readings, computes the figures of both series, and then either pools both times of
 * day under the European rule or classifies each series and joins the two results into verdicts.
 * No mutable state is shared between calls, and too few days or readings leave a verdict
 * undetermined instead of raising an error.
 */
#include "home_bp_evaluation.h"

#include "store/measurement_table.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <set>

namespace tolvi::evaluation {

namespace {

class EvaluationTexts {
    Q_DECLARE_TR_FUNCTIONS(EvaluationTexts)
};

// Rounds sum / count to tenths, half up; sum is never negative here.
int meanInTenths(qint64 sum, int count) {
    // Doubling numerator and denominator adds the half in whole numbers: a sum of 2695 over 20
    // readings (134.75) gives 53920 / 40 = 1348. The division truncates, which is rounding down
    // only while the sum is not negative, and count must not be 0.
    return static_cast<int>((sum * 20 + count) / (2 * static_cast<qint64>(count)));
}

// One pressure at its bound is enough. The bound is scaled to tenths and compared with the rounded
// mean, so 134.95, kept as 1350, reaches 135. An empty series has means of 0 and reaches no
// positive bound.
bool reaches(const MeasureFigures& systolic, const MeasureFigures& diastolic, Pressure bound) {
    return systolic.meanTenths >= bound.systolic * 10 ||
           diastolic.meanTenths >= bound.diastolic * 10;
}

bool reaches(const SeriesFigures& figures, Pressure bound) {
    return reaches(figures.systolic, figures.diastolic, bound);
}

std::vector<Measurement> readingsIn(const std::vector<Measurement>& readings, const Period& period,
                                    TimeOfDay timeOfDay) {
    std::vector<Measurement> chosen;
    for (const Measurement& reading : readings)
        if (countsAsReading(reading) && reading.timeOfDay == timeOfDay &&
            period.contains(reading.date))
            chosen.push_back(reading);
    return chosen;
}

// Pools morning and evening readings and works on days that hold a reading, not on calendar days.
// Ten such days are cut to the latest seven, and dropping the first leaves six. A single day
// leaves none, and the result stays undetermined.
EuropeanResult evaluateEuropean(const std::vector<Measurement>& readings, const Period& period) {
    std::set<QDate> days;
    for (const Measurement& reading : readings)
        if (countsAsReading(reading) && period.contains(reading.date))
            days.insert(reading.date);
    // The set is ordered by date, so erasing from its beginning removes the oldest days. This has
    // to happen before the first day is dropped, since that must be the first of the days kept.
    while (static_cast<int>(days.size()) > kEuropeanDays)
        days.erase(days.begin());
    // The first day of a week of home readings runs high and is left out.
    if (!days.empty())
        days.erase(days.begin());

    EuropeanResult result;
    if (days.empty())
        return result;
    result.days = {*days.begin(), *days.rbegin()};
    std::vector<Measurement> chosen;
    // The days come from readings inside the period, so membership in the set already implies the
    // period.
    for (const Measurement& reading : readings)
        if (countsAsReading(reading) && days.contains(reading.date))
            chosen.push_back(reading);
    result.figures = seriesFigures(chosen);
    // An occasion stored as a mean of two adds 2 here, so six of them reach the minimum of twelve,
    // while the figures above still weigh it as one value. Below the minimum the figures are kept
    // but no verdict is given.
    for (const Measurement& reading : chosen)
        result.singleReadings += readingsBehind(reading);
    result.classified = result.singleReadings >= kEuropeanMinimumReadings;
    if (result.classified)
        result.hypertension =
            reaches(result.figures, kEuropeanHypertension) ? Verdict::Yes : Verdict::No;
    return result;
}

// The period over the kDefaultPeriodDays latest of the days (not empty).
Period latestDays(const std::set<QDate>& days) {
    // Steps back from the newest day at most six times and stops at the oldest. Gaps are passed
    // over, so the period can be longer than a week: with readings on days 1, 3, 5 and so on to
    // 19, it runs from 7 to 19.
    auto first = days.rbegin();
    for (int i = 1; i < kDefaultPeriodDays && std::next(first) != days.rend(); ++i)
        ++first;
    return {*first, *days.rbegin()};
}

bool isMorningOrEvening(const Measurement& reading) {
    return reading.timeOfDay == TimeOfDay::Morning || reading.timeOfDay == TimeOfDay::Evening;
}

// Counts over the whole span, not over each series' own days, so a reading can be counted here
// although it lies outside the days its series is evaluated over.
int impossibleReadingsIn(const std::vector<Measurement>& readings, const Period& period) {
    return static_cast<int>(std::count_if(readings.begin(), readings.end(), [&](const auto& r) {
        return isMorningOrEvening(r) && period.contains(r.date) && isImpossible(r);
    }));
}

} // namespace

// The non-zero test comes before the range test because 0 lies outside all three ranges and would
// otherwise make an unmeasured value impossible. Negative values do fail, and equal pressures such
// as 80/80 are impossible too.
bool isImpossible(const Measurement& reading) {
    const auto outside = [](int value, const PlausibleRange& range) {
        return value != 0 && !range.holds(value);
    };
    return outside(reading.systolic, kPlausibleSystolic) ||
           outside(reading.diastolic, kPlausibleDiastolic) ||
           outside(reading.pulse, kPlausiblePulse) ||
           (reading.systolic != 0 && reading.diastolic != 0 &&
            reading.systolic <= reading.diastolic);
}

// Repeats the conditions of isImpossible and collects one text for each that holds, so the result
// is empty exactly when isImpossible is false. A change to one of the two must be made in the
// other.
QString impossibleReason(const Measurement& reading) {
    QStringList reasons;
    const auto outside = [&](int value, const PlausibleRange& range, const QString& measure) {
        if (value != 0 && !range.holds(value))
            reasons << EvaluationTexts::tr("%1 %2 が %3〜%4 の範囲外")
                           .arg(measure)
                           .arg(value)
                           .arg(range.low)
                           .arg(range.high);
    };
    outside(reading.systolic, kPlausibleSystolic, EvaluationTexts::tr("最高血圧"));
    outside(reading.diastolic, kPlausibleDiastolic, EvaluationTexts::tr("最低血圧"));
    outside(reading.pulse, kPlausiblePulse, EvaluationTexts::tr("脈拍数"));
    if (reading.systolic != 0 && reading.diastolic != 0 && reading.systolic <= reading.diastolic)
        reasons << EvaluationTexts::tr("最高血圧 %1 が最低血圧 %2 以下")
                       .arg(reading.systolic)
                       .arg(reading.diastolic);
    return reasons.join(EvaluationTexts::tr("、"));
}

int readingsBehind(const Measurement& reading) {
    // As the import writes it in either language: "2回平均 128/82・124/80" or
    // "mean of 2: 128/82, 124/80".
    static const QRegularExpression averaged(
        QStringLiteral("(?:(\\d+)回平均 |mean of (\\d+): )\\d+/\\d+"));
    const QRegularExpressionMatch match = averaged.match(reading.comment);
    if (!match.hasMatch())
        return 1;
    // Only one of the two groups can have matched, depending on the language; the other is empty.
    const QString count = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    // toInt gives 0 for a number too large for an int, and the clamp turns that, like a written 0,
    // into one reading. The upper limit keeps an absurd count from growing the total without
    // bound.
    return std::clamp(count.toInt(), 1, 99);
}

bool countsAsReading(const Measurement& reading) {
    return isMorningOrEvening(reading) && reading.systolic > 0 && reading.diastolic > 0 &&
           !isImpossible(reading);
}

SeriesPeriods defaultPeriods(const std::vector<Measurement>& readings, const QDate& today) {
    // Both ends belong to the period, hence 1 - 28: today and the 27 days before it.
    const Period lookBack{today.addDays(1 - kDefaultLookBackDays), today};
    std::set<QDate> mornings;
    std::set<QDate> evenings;
    std::optional<QDate> latest;
    for (const Measurement& reading : readings) {
        if (!isMorningOrEvening(reading) || !lookBack.contains(reading.date))
            continue;
        // A day whose only reading is impossible still ends the span, so that the user is
        // told of the reading left out rather than shown an older week without a word.
        if (countsAsReading(reading))
            (reading.timeOfDay == TimeOfDay::Morning ? mornings : evenings).insert(reading.date);
        else if (!isImpossible(reading))
            continue;
        // Reached by counted and by impossible readings. A reading that merely lacks a pressure
        // was skipped above, so it cannot move the end of the span.
        if (!latest || reading.date > *latest)
            latest = reading.date;
    }
    if (!latest)
        return SeriesPeriods::whole({today.addDays(1 - kDefaultPeriodDays), today});
    std::optional<Period> morning;
    std::optional<Period> evening;
    if (!mornings.empty())
        morning = latestDays(mornings);
    if (!evenings.empty())
        evening = latestDays(evenings);
    // Starting from the latest day and taking the minimum works with one series or both. With
    // mornings on days 1 to 10 and evenings on 3 and 8, the morning period is 4 to 10, the evening
    // period 3 to 8, and the span 3 to 10.
    QDate first = *latest;
    for (const auto& series : {morning, evening})
        if (series)
            first = std::min(first, series->first);
    if (!morning && !evening) {
        // Only impossible readings: the week ending with the latest of them.
        first = std::max(lookBack.first, latest->addDays(1 - kDefaultPeriodDays));
    }
    const Period span{first, *latest};
    return {span, morning.value_or(span), evening.value_or(span)};
}

Period defaultPeriod(const std::vector<Measurement>& readings, const QDate& today) {
    return defaultPeriods(readings, today).span;
}

std::optional<Period> latestDaysWithReadings(const std::vector<Measurement>& readings,
                                             const QDate& today) {
    // Morning and evening readings share one set, so a day with both counts once among the seven.
    std::set<QDate> days;
    for (const Measurement& reading : readings)
        if (countsAsReading(reading) && reading.date <= today)
            days.insert(reading.date);
    if (days.empty())
        return std::nullopt;
    return latestDays(days);
}

// Future readings are only counted and never become the last reading, whatever the order of the
// input.
ReadingDates readingDates(const std::vector<Measurement>& readings, const QDate& today) {
    ReadingDates dates;
    for (const Measurement& reading : readings) {
        if (!countsAsReading(reading))
            continue;
        if (reading.date > today)
            ++dates.afterToday;
        else if (!dates.lastReading || reading.date > *dates.lastReading)
            dates.lastReading = reading.date;
    }
    return dates;
}

MeasureFigures measureFigures(const std::vector<int>& values) {
    MeasureFigures figures;
    // Returning here keeps the mean from dividing by 0 and the minimum and maximum from being read
    // through an end iterator.
    if (values.empty())
        return figures;
    figures.count = static_cast<int>(values.size());
    qint64 sum = 0;
    for (const int value : values)
        sum += value;
    figures.meanTenths = meanInTenths(sum, figures.count);
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    figures.min = *low;
    figures.max = *high;
    if (figures.count >= 2) {
        // The deviation is taken from the unrounded mean and divided by count - 1: for 120, 130
        // and 140 the squares add up to 200, and the root of 200 / 2 is 10.
        const double mean = static_cast<double>(sum) / figures.count;
        double squares = 0.0;
        for (const int value : values)
            squares += (value - mean) * (value - mean);
        figures.standardDeviation = std::sqrt(squares / (figures.count - 1));
    }
    return figures;
}

// Filters again, so it can be given unfiltered readings. Two readings on one morning are two
// values but one day, and it is the days that decide later whether the series is classified.
SeriesFigures seriesFigures(const std::vector<Measurement>& readings) {
    SeriesFigures figures;
    std::vector<int> systolic;
    std::vector<int> diastolic;
    std::vector<int> pulse;
    std::set<QDate> days;
    for (const Measurement& reading : readings) {
        if (!countsAsReading(reading))
            continue;
        days.insert(reading.date);
        systolic.push_back(reading.systolic);
        diastolic.push_back(reading.diastolic);
        // A pulse of 0 was not measured; the pressures of that reading still count.
        if (reading.pulse > 0)
            pulse.push_back(reading.pulse);
    }
    figures.days = static_cast<int>(days.size());
    figures.readings = static_cast<int>(systolic.size());
    figures.systolic = measureFigures(systolic);
    figures.diastolic = measureFigures(diastolic);
    figures.pulse = measureFigures(pulse);
    return figures;
}

// Relies on the bounds standing in rising order: each match overwrites the one before, so the
// higher category wins. For 130.0/87.0 the systolic mean stops at Elevated, but the diastolic mean
// goes on to Grade1.
Category categoryOf(int systolicTenths, int diastolicTenths) {
    Category category = Category::Normal;
    for (const CategoryBound& bound : kCategoryBounds) {
        const bool bySystolic = systolicTenths >= bound.from.systolic * 10;
        const bool byDiastolic =
            bound.from.diastolic != kNoBound && diastolicTenths >= bound.from.diastolic * 10;
        if (bySystolic || byDiastolic)
            category = bound.category;
    }
    return category;
}

// With fewer than five days the category stays empty, which evaluate reads as "not classified".
// Isolated systolic needs both halves: 140.0/84.9 is marked, 140.0/85.0 is not.
SeriesAssessment assess(const SeriesFigures& figures) {
    SeriesAssessment assessment;
    if (figures.days < kMinimumDays)
        return assessment;
    assessment.category = categoryOf(figures.systolic.meanTenths, figures.diastolic.meanTenths);
    assessment.isolatedSystolic = figures.systolic.meanTenths >= kHomeHypertension.systolic * 10 &&
                                  figures.diastolic.meanTenths < kHomeHypertension.diastolic * 10;
    return assessment;
}

Evaluation evaluate(const std::vector<Measurement>& readings, const Period& period, Method method) {
    return evaluate(readings, SeriesPeriods::whole(period), method);
}

Evaluation evaluate(const std::vector<Measurement>& readings, const SeriesPeriods& periods,
                    Method method) {
    const Period& period = periods.span;
    Evaluation result;
    result.period = period;
    result.periods = periods;
    result.method = method;
    result.impossibleLeftOut = impossibleReadingsIn(readings, period);
    result.morning = seriesFigures(readingsIn(readings, periods.morning, TimeOfDay::Morning));
    result.evening = seriesFigures(readingsIn(readings, periods.evening, TimeOfDay::Evening));
    // Needs values in both series but not enough days to classify them, so the difference can
    // exist beside undetermined verdicts.
    if (result.morning.systolic.hasValues() && result.evening.systolic.hasValues())
        result.morningEveningDifferenceTenths =
            result.morning.systolic.meanTenths - result.evening.systolic.meanTenths;

    // Returns before the Japanese rules, so the assessments, target verdicts and morning flags
    // keep their defaults under the European method.
    if (method == Method::European) {
        result.european = evaluateEuropean(readings, period);
        result.homeHypertension = result.european->hypertension;
        return result;
    }

    result.morningAssessment = assess(result.morning);
    result.eveningAssessment = assess(result.evening);
    const bool morningClassified = result.morningAssessment.category.has_value();
    const bool eveningClassified = result.eveningAssessment.category.has_value();
    const bool bothClassified = morningClassified && eveningClassified;
    const bool morningHigh = morningClassified && reaches(result.morning, kHomeHypertension);
    const bool eveningHigh = eveningClassified && reaches(result.evening, kHomeHypertension);

    // One high series settles the verdict even if the other is unclassified, while No needs both.
    // A morning mean of 136.0 over five days with three evening days gives Yes; at 130.0 it stays
    // undetermined.
    if (morningHigh || eveningHigh)
        result.homeHypertension = Verdict::Yes;
    else if (bothClassified)
        result.homeHypertension = Verdict::No;

    const bool morningAboveTarget = morningClassified && reaches(result.morning, kTarget);
    const bool eveningAboveTarget = eveningClassified && reaches(result.evening, kTarget);
    // The mirror image of the rule above: a single series at or above the target means not met,
    // and only two classified series below it mean met.
    if (morningAboveTarget || eveningAboveTarget)
        result.targetMet = Verdict::No;
    else if (bothClassified)
        result.targetMet = Verdict::Yes;
    if (morningClassified)
        result.morningTargetMet = morningAboveTarget ? Verdict::No : Verdict::Yes;
    if (eveningClassified)
        result.eveningTargetMet = eveningAboveTarget ? Verdict::No : Verdict::Yes;

    result.morningHypertension = morningHigh;
    result.morningOnlyType = morningHigh && eveningClassified && !eveningHigh;
    // bothClassified guards the dereference: a classified series has readings, so the difference
    // was set. The difference is signed, so 145.2 against 125.0 (202 tenths, bound 200) sets the
    // flag, and a higher evening never does.
    result.largeMorningEveningDifference =
        bothClassified &&
        *result.morningEveningDifferenceTenths >= kLargeMorningEveningDifference * 10;
    return result;
}

Evaluation evaluate(const MeasurementTable& table, const QString& name, const Period& period,
                    Method method) {
    return evaluate(table.readingsNewestFirst(name), period, method);
}

} // namespace tolvi::evaluation
