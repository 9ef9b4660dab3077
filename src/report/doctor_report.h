#pragma once

#include "evaluation/home_bp_evaluation.h"
#include "evaluation/monthly_means.h"
#include "evaluation/treatment_effect.h"
#include "report_chart.h"
#include "store/measurement.h"
#include "store/treatment.h"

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
// A chart of more days names months under its axis rather than days.
inline constexpr int kDailyLabelsUpTo = 92;

// What the program knows of the person's treatment, and the change the reader chose to
// compare around (none: the most recent).
struct TreatmentRecord {
    std::vector<Medication> medicines;
    std::vector<HealthEvent> events;
    std::optional<evaluation::TreatmentChange> chosenChange;
};

struct ReportDay {
    QDate day;
    std::optional<Measurement> morning;
    std::optional<Measurement> evening;
    // The day lies in the evaluated period.
    bool evaluated = false;
};

// Everything the one-page report for the doctor shows, gathered from the person's readings.
struct DoctorReport {
    QString name;
    QDate printedOn;
    evaluation::Evaluation evaluation;
    // The period asked for, when it held no readings and the most recent days holding
    // readings were evaluated instead.
    std::optional<evaluation::Period> emptyPeriodAsked;
    // What the period is, when it is more than its days (「測定週間: 朝 7/7・夜 6/7」); the
    // first of the report's notes.
    QString periodNote;
    // The last reading's day and the readings dated after the day printed on.
    evaluation::ReadingDates dates;
    // The medicines taken during the evaluated period, by start day.
    std::vector<Medication> medicines;
    // Every start, stop and change of dose up to the day printed on, newest first.
    std::vector<evaluation::TreatmentChange> changes;
    // The readings before and after the chosen change, else the most recent start, stop or
    // change of dose up to the day printed on; none without any.
    std::optional<evaluation::BeforeAfter> comparison;
    // The kChartDays days up to the evaluated period's last day, or the period itself when
    // it is longer; the medicines as bands, the events as marks.
    ReportChart chart;
    // The months up to the evaluated period's last day, and their chart.
    std::vector<evaluation::MonthlyMeans> months;
    ReportChart longView;
    // The kTableDays days up to the evaluated period's last day, oldest first, each listed
    // whether it holds a reading or not.
    std::vector<ReportDay> days;
};

// The report over the period; when the period holds no readings, over the most recent
// kDefaultPeriodDays days holding readings up to printedOn, saying so. readings are the
// person's own, in any order.
DoctorReport makeDoctorReport(const std::vector<Measurement>& readings, const QString& name,
                              const evaluation::Period& period, evaluation::Method method,
                              const QDate& printedOn);
// The same with each series over its own days (the default period), and the treatment.
DoctorReport makeDoctorReport(const std::vector<Measurement>& readings, const QString& name,
                              const evaluation::SeriesPeriods& periods, evaluation::Method method,
                              const QDate& printedOn, const TreatmentRecord& treatment);

// The same for the person's readings in the table, read through its indexed read.
DoctorReport makeDoctorReport(const MeasurementTable& table, const QString& name,
                              const evaluation::Period& period, evaluation::Method method,
                              const QDate& printedOn);

} // namespace tolvi::report
