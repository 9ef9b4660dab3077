#pragma once

#include "evaluation/home_bp_evaluation.h"
#include "measurement_week.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tolvi {

class MeasurementTable;

// The days a person's measurement week gives their evaluation and report: the week's, up to
// today, once it has begun, with the note that says how far it came
// (「測定週間: 朝 7/7・夜 6/7」). None without a week, or before it begins.
struct PlannedPeriod {
    evaluation::Period period;
    QString note;
};
std::optional<PlannedPeriod> plannedPeriodOf(const MeasurementTable& table, const QString& name,
                                             const QDateTime& now, const ReminderTimes& defaults);

} // namespace tolvi
