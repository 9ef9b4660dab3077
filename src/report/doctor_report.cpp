/*
 * Assembles the contents of the doctor's report from a person's readings without drawing anything.
 * The asked period is evaluated first; if that comes out empty, the latest days with readings are
 * evaluated instead, and the asked period is kept so the report can say so. Chart and day table
 * are built last, because both end on the last day of whichever period was really evaluated.
 */
#include "doctor_report.h"

#include "store/measurement_table.h"

namespace tolvi::report {

namespace {

// Lays out the empty calendar first and then drops each reading into its slot, so days without
// readings keep a row. With a period ending on 14 January the slots run from 1 to 14 January, and
// a reading of 3 January goes to index 2.
std::vector<ReportDay> reportDays(const std::vector<Measurement>& readings,
                                  const evaluation::Period& evaluated) {
    std::vector<ReportDay> days;
    for (int back = kTableDays - 1; back >= 0; --back) {
        const QDate day = evaluated.last.addDays(-back);
        days.push_back({day, std::nullopt, std::nullopt, evaluated.contains(day)});
    }
    for (const Measurement& reading : readings) {
        const qint64 index = days.front().day.daysTo(reading.date);
        if (index < 0 || index >= kTableDays)
            continue;
        ReportDay& day = days[static_cast<std::size_t>(index)];
        // When two readings share a day and time of day, the later one in the input replaces the
        // earlier.
        if (reading.timeOfDay == TimeOfDay::Morning)
            day.morning = reading;
        else if (reading.timeOfDay == TimeOfDay::Evening)
            day.evening = reading;
    }
    return days;
}

} // namespace

DoctorReport makeDoctorReport(const std::vector<Measurement>& readings, const QString& name,
                              const evaluation::Period& period, evaluation::Method method,
                              const QDate& printedOn) {
    DoctorReport report;
    report.name = name;
    report.printedOn = printedOn;
    report.dates = evaluation::readingDates(readings, printedOn);
    report.evaluation = evaluation::evaluate(readings, period, method);
    if (report.evaluation.isEmpty()) {
        if (const auto latest = evaluation::latestDaysWithReadings(readings, printedOn)) {
            report.emptyPeriodAsked = period;
            report.evaluation = evaluation::evaluate(readings, *latest, method);
        }
    }
    const evaluation::Period& evaluated = report.evaluation.period;
    report.chart = reportChart(readings, {evaluated.last.addDays(1 - kChartDays), evaluated.last},
                               report.evaluation);
    report.days = reportDays(readings, evaluated);
    return report;
}

DoctorReport makeDoctorReport(const MeasurementTable& table, const QString& name,
                              const evaluation::Period& period, evaluation::Method method,
                              const QDate& printedOn) {
    return makeDoctorReport(table.readingsNewestFirst(name), name, period, method, printedOn);
}

} // namespace tolvi::report
