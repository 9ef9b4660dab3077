#pragma once

#include "evaluation/home_bp_evaluation.h"
#include "store/measurement.h"
#include "views/chart_points.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tolvi {
class MeasurementTable;
}

namespace tolvi::report {

// Days of readings the report's chart shows and its table lists, ending with the period.
inline constexpr int kChartDays = 28;
inline constexpr int kTableDays = 14;
// Readings in one moving average of the report's chart, as in the main window's chart.
inline constexpr int kAverageWindow = 5;

struct ReportDay {
    QDate day;
    std::optional<Measurement> morning;
    std::optional<Measurement> evening;
};

// Everything the one-page report for the doctor shows, gathered from the table.
struct DoctorReport {
    QString name;
    QDate printedOn;
    evaluation::Evaluation evaluation;
    // The readings of the kChartDays days up to the period's last day, oldest first, with
    // their moving averages.
    evaluation::Period chartPeriod;
    ChartPoints chart;
    // The kTableDays days up to the period's last day, oldest first, each listed whether it
    // holds a reading or not.
    std::vector<ReportDay> days;
};

// Reads the person's readings through the table's indexed read.
DoctorReport makeDoctorReport(const MeasurementTable& table, const QString& name,
                              const evaluation::Period& period, evaluation::Method method,
                              const QDate& printedOn);

} // namespace tolvi::report
