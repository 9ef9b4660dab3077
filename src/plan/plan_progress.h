#pragma once

#include "measurement_week.h"
#include "store/measurement.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace tolvi {

// How far a person's measurement week has come at a moment.
struct PlanProgress {
    enum class Stage { Coming, Running, Over };

    MeasurementPlan plan;
    Stage stage = Stage::Coming;
    int days = 0;
    // Slots of the plan's days holding a reading the evaluation takes.
    int mornings = 0;
    int evenings = 0;
    // Today's slots still without a reading, while the week runs (its time may not have come).
    std::vector<TimeOfDay> missingToday;
    // The plan's days that can no longer have both readings: a slot left empty past its end.
    std::vector<QDate> incompleteDays;
    // Whether the mornings and the evenings can each still reach the days the Japanese
    // guideline evaluates.
    bool japaneseReachable = true;
};

// `readings` are the person's (any order); a slot counts when it holds a reading the
// evaluation takes (both pressures measured, nothing impossible).
PlanProgress planProgress(const MeasurementPlan& plan, const std::vector<Measurement>& readings,
                          const QDateTime& now, const ReminderTimes& defaults);

// Whether the slot holds a reading the evaluation takes.
bool slotHoldsReading(const std::vector<Measurement>& readings, const QDate& day, TimeOfDay slot);

// The line the main window shows while the week runs: 「測定週間 12/14〜12/20: 朝 4/7・夜 3/7
// (受診 12/21)」, then today's missing slots and the days that can no longer be completed.
QString progressText(const PlanProgress& progress);
// The counts alone, for the evaluation and the report: 「測定週間: 朝 7/7・夜 6/7」.
QString countsText(const PlanProgress& progress);
// The method the week serves, in one sentence.
QString methodsText();

} // namespace tolvi
