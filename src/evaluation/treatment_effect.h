#pragma once

#include "home_bp_evaluation.h"
#include "store/measurement.h"
#include "store/treatment.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tolvi::evaluation {

// The medicines taken on at least one day of the period, by start day then drug.
std::vector<Medication> medicinesDuring(const std::vector<Medication>& medicines,
                                        const Period& period);

enum class ChangeKind { Start, Stop, DoseChange, Event };

// A change the readings can be compared around: a medicine started, stopped or taken at
// another dose, or an event (「減塩を始めた」).
struct TreatmentChange {
    // The first day on the new footing: the start day, the day after the last day taken.
    QDate day;
    ChangeKind kind = ChangeKind::Start;
    QString drug; // the medicine, or the event's text
    QString dose; // the dose taken from this day (start, change) or stopped (stop)
    QString previousDose;

    friend bool operator==(const TreatmentChange&, const TreatmentChange&) = default;
};

// Every start, stop and change of dose up to today, newest first (on one day: by drug). A
// medicine that stops the day before (or the day) the same drug starts again is one change
// of dose, as a change of dose is stored as a stop and a start.
std::vector<TreatmentChange> medicationChanges(const std::vector<Medication>& medicines,
                                               const QDate& today);
// The same with the events up to today among them.
std::vector<TreatmentChange> treatmentChanges(const std::vector<Medication>& medicines,
                                              const std::vector<HealthEvent>& events,
                                              const QDate& today);

// The days compared before and after a change, and the days after it left out while a
// medicine takes effect (or wears off).
inline constexpr int kComparisonDays = 14;
inline constexpr int kSettlingDays = 7;

// The difference of two means (after minus before) with its 95% confidence interval by
// Welch's method: the t quantile at the Welch–Satterthwaite degrees of freedom.
struct MeanDifference {
    double difference = 0.0;
    double low = 0.0;
    double high = 0.0;
    double degreesOfFreedom = 0.0;
};
// None unless both sides hold at least two values.
std::optional<MeanDifference> welchDifference(const std::vector<int>& before,
                                              const std::vector<int>& after);

struct MeasureComparison {
    MeasureFigures before;
    MeasureFigures after;
    std::optional<MeanDifference> difference;
};

struct SeriesComparison {
    int beforeDays = 0;
    int afterDays = 0;
    MeasureComparison systolic;
    MeasureComparison diastolic;

    // Both sides have kMinimumDays days or more: the difference is judged.
    bool comparable() const { return beforeDays >= kMinimumDays && afterDays >= kMinimumDays; }
};

struct BeforeAfter {
    TreatmentChange change;
    Period before;
    // Ends today at the latest; none while the settling days have not passed.
    std::optional<Period> after;
    SeriesComparison morning;
    SeriesComparison evening;
};

// The morning and the evening readings of the kComparisonDays days before the change and of
// the kComparisonDays days after it, the first kSettlingDays days after it left out.
BeforeAfter compareAround(const std::vector<Measurement>& readings, const TreatmentChange& change,
                          const QDate& today);

} // namespace tolvi::evaluation
