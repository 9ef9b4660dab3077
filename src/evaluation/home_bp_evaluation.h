#pragma once

#include "home_bp_thresholds.h"
#include "store/measurement.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tolvi {
class MeasurementTable;
}

namespace tolvi::evaluation {

enum class Method { Japanese, European };

// A closed range of days.
struct Period {
    QDate first;
    QDate last;

    bool contains(const QDate& day) const { return day >= first && day <= last; }
    int dayCount() const { return static_cast<int>(first.daysTo(last)) + 1; }
    friend bool operator==(const Period&, const Period&) = default;
};

// One measure over a series of readings. The mean is kept in tenths, rounded half up, so that
// what is shown with one decimal is exactly what is classified.
struct MeasureFigures {
    int count = 0;
    int meanTenths = 0;
    int min = 0;
    int max = 0;
    // Sample standard deviation; none below two values.
    std::optional<double> standardDeviation;

    bool hasValues() const { return count > 0; }
};

// The figures of one series (the mornings, the evenings, or the European average).
struct SeriesFigures {
    int days = 0;
    int readings = 0;
    MeasureFigures systolic;
    MeasureFigures diastolic;
    MeasureFigures pulse;
};

// A series' place among the categories; none when it has too few days to be classified.
struct SeriesAssessment {
    std::optional<Category> category;
    bool isolatedSystolic = false;
};

enum class Verdict { Yes, No, Undetermined };

struct EuropeanResult {
    Period days;
    SeriesFigures figures;
    // Single readings behind the occasions: an occasion stored as the mean of several
    // readings counts as that many (see readingsBehind); the method asks for this count.
    int singleReadings = 0;
    bool classified = false;
    Verdict hypertension = Verdict::Undetermined;
};

// The days each series is evaluated over, within the span a reader is shown. A period the
// user chooses is the same for both series; the default period gives each its own days.
struct SeriesPeriods {
    Period span;
    Period morning;
    Period evening;

    static SeriesPeriods whole(const Period& period) { return {period, period, period}; }
    friend bool operator==(const SeriesPeriods&, const SeriesPeriods&) = default;
};

struct Evaluation {
    // The span shown; the series' own days are in periods.
    Period period;
    SeriesPeriods periods;
    Method method = Method::Japanese;
    SeriesFigures morning;
    SeriesFigures evening;
    SeriesAssessment morningAssessment;
    SeriesAssessment eveningAssessment;
    // Morning minus evening systolic mean, in tenths; none unless both series have values.
    std::optional<int> morningEveningDifferenceTenths;
    Verdict homeHypertension = Verdict::Undetermined;
    // The treatment target, which only speaks to persons under treatment: both series, and
    // each on its own.
    Verdict targetMet = Verdict::Undetermined;
    Verdict morningTargetMet = Verdict::Undetermined;
    Verdict eveningTargetMet = Verdict::Undetermined;
    // The morning mean classified and at or above the home threshold.
    bool morningHypertension = false;
    // ... with the evening mean classified and below it.
    bool morningOnlyType = false;
    // Both means classified and the morning systolic mean kLargeMorningEveningDifference or
    // more above the evening's.
    bool largeMorningEveningDifference = false;
    // Only for the European method.
    std::optional<EuropeanResult> european;
    // Morning and evening readings of the period left out as impossible (see isImpossible).
    int impossibleLeftOut = 0;

    bool isEmpty() const { return morning.readings == 0 && evening.readings == 0; }
};

// Whether a reading holds a value no person can have: a measured (non-zero) systolic, diastolic
// or pulse outside its plausible range, or a systolic pressure not above the diastolic one.
// Such a reading is left out of the evaluation as a whole, its other values included, since a
// mistyped value puts the others in doubt too. 0 is a value not measured, never impossible.
bool isImpossible(const Measurement& reading);

// Whether a reading takes part in the evaluation: a morning or an evening reading with both
// pressures above 0 that is not impossible. A 0 is how a value that was not measured is kept;
// other time-of-day codes (possible through the import) belong to neither series.
bool countsAsReading(const Measurement& reading);

// Why an impossible reading is left out, in words ("最高血圧 999 が 40〜300 の範囲外").
QString impossibleReason(const Measurement& reading);

// How many single readings an occasion stands for: the monitor import stores the mean of
// several readings with a comment that says so ("2回平均 128/82・124/80"), which counts
// that many; any other occasion counts as one, since the program cannot know more.
int readingsBehind(const Measurement& reading);

// The default period: for mornings and for evenings apart, the kDefaultPeriodDays most
// recent days holding a reading of that time of day, looking back kDefaultLookBackDays days
// from today (today included). The span shown runs from the earlier of the two firsts to
// the latest day holding any morning or evening reading, an impossible one included (so
// that it is named as left out). A series without days takes the span. With no such day at
// all, the week ending today.
SeriesPeriods defaultPeriods(const std::vector<Measurement>& readings, const QDate& today);
// The span of defaultPeriods.
Period defaultPeriod(const std::vector<Measurement>& readings, const QDate& today);

// The most recent kDefaultPeriodDays days holding a reading, on or before today however old;
// none when no reading is dated today or earlier.
std::optional<Period> latestDaysWithReadings(const std::vector<Measurement>& readings,
                                             const QDate& today);

// What a period's reader should know beside its figures: the day of the last reading (on or
// before today) and how many readings are dated after today, which no period takes in.
struct ReadingDates {
    std::optional<QDate> lastReading;
    int afterToday = 0;
};
ReadingDates readingDates(const std::vector<Measurement>& readings, const QDate& today);

SeriesFigures seriesFigures(const std::vector<Measurement>& readings);
// The figures of one measure's values; the mean rounded to tenths, half up.
MeasureFigures measureFigures(const std::vector<int>& values);

// The category of a pair of means given in tenths of mmHg.
Category categoryOf(int systolicTenths, int diastolicTenths);
SeriesAssessment assess(const SeriesFigures& figures);

// Evaluates one person's readings (any order; other persons' readings must not be among
// them) over the period.
Evaluation evaluate(const std::vector<Measurement>& readings, const Period& period, Method method);
// The same with each series over its own days.
Evaluation evaluate(const std::vector<Measurement>& readings, const SeriesPeriods& periods,
                    Method method);

// The same for the person's readings in the table, read through its indexed read.
Evaluation evaluate(const MeasurementTable& table, const QString& name, const Period& period,
                    Method method);

} // namespace tolvi::evaluation
