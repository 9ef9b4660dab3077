/*
 * Gathers what the report for the doctor shows about one person. The overloads of makeDoctorReport
 * form a chain: the one with a table reads the readings, the one with a single period widens it to
 * SeriesPeriods, and the last does the work. It evaluates first, since the period really evaluated
 * then decides the medicines, the chart, the table of days and the last month.
 */
#include "doctor_report.h"

#include "store/measurement_table.h"

namespace tolvi::report {

namespace {

// Builds a row for each of the kTableDays days up to the last evaluated one, oldest first, then
// puts the readings in. Days without readings keep their empty row, and rows outside the evaluated
// period are marked by contains.
std::vector<ReportDay> reportDays(const std::vector<Measurement>& readings,
                                  const evaluation::Period& evaluated) {
    std::vector<ReportDay> days;
    for (int back = kTableDays - 1; back >= 0; --back) {
        const QDate day = evaluated.last.addDays(-back);
        days.push_back({day, std::nullopt, std::nullopt, evaluated.contains(day)});
    }
    for (const Measurement& reading : readings) {
        // The distance from the first row is the row's index: with 12/07 first, a reading of 12/09
        // goes to row 2. Readings before or after the table are skipped. If a slot has several
        // readings, the last in the list stays.
        const qint64 index = days.front().day.daysTo(reading.date);
        if (index < 0 || index >= kTableDays)
            continue;
        ReportDay& day = days[static_cast<std::size_t>(index)];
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
    return makeDoctorReport(readings, name, evaluation::SeriesPeriods::whole(period), method,
                            printedOn, {});
}

DoctorReport makeDoctorReport(const std::vector<Measurement>& readings, const QString& name,
                              const evaluation::SeriesPeriods& periods, evaluation::Method method,
                              const QDate& printedOn, const TreatmentRecord& treatment) {
    DoctorReport report;
    report.name = name;
    report.printedOn = printedOn;
    report.dates = evaluation::readingDates(readings, printedOn);
    report.evaluation = evaluation::evaluate(readings, periods, method);
    // When the period asked for holds nothing to evaluate, the latest days with readings take its
    // place, and emptyPeriodAsked keeps the span that was asked for. Without such days the empty
    // evaluation stays.
    if (report.evaluation.isEmpty()) {
        if (const auto latest = evaluation::latestDaysWithReadings(readings, printedOn)) {
            report.emptyPeriodAsked = periods.span;
            report.evaluation = evaluation::evaluate(readings, *latest, method);
        }
    }
    const evaluation::Period& evaluated = report.evaluation.period;
    report.medicines = evaluation::medicinesDuring(treatment.medicines, evaluated);

    // Looks at the changes up to the day of printing rather than those of the evaluated period. A
    // chosen change goes before the first of the list; with neither, comparison stays unset.
    report.changes = evaluation::medicationChanges(treatment.medicines, printedOn);
    if (treatment.chosenChange)
        report.comparison = evaluation::compareAround(readings, *treatment.chosenChange, printedOn);
    else if (!report.changes.empty())
        report.comparison = evaluation::compareAround(readings, report.changes.front(), printedOn);

    // A period longer than the usual chart gets a chart of its own days.
    const int chartDays = std::max(kChartDays, evaluated.dayCount());
    // Both ends belong to the chart, hence the 1: for 14 days ending on 12/20, adding -13 gives
    // 12/07.
    report.chart = reportChart(readings, {evaluated.last.addDays(1 - chartDays), evaluated.last},
                               report.evaluation);
    report.chart.monthLabels = chartDays > kDailyLabelsUpTo;
    addTreatment(report.chart, treatment.medicines, treatment.events);
    report.days = reportDays(readings, evaluated);

    // A period may end after the day of printing; the months stop at whichever comes first.
    report.months = evaluation::monthlyMeans(readings, std::min(evaluated.last, printedOn));
    report.longView = longViewChart(report.months);
    addTreatment(report.longView, treatment.medicines, treatment.events);
    return report;
}

DoctorReport makeDoctorReport(const MeasurementTable& table, const QString& name,
                              const evaluation::Period& period, evaluation::Method method,
                              const QDate& printedOn) {
    return makeDoctorReport(table.readingsNewestFirst(name), name, period, method, printedOn);
}

} // namespace tolvi::report
