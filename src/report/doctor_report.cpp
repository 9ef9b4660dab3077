#include "doctor_report.h"

#include "store/measurement_table.h"
#include "views/grid_cell_store.h"
#include "views/grid_fill.h"

namespace tolvi::report {

namespace {

// The chart's points as the main window's chart draws them for these readings: the grid
// is filled with every reading up to the last day, so that the first averages in the
// window take the readings before it, and only the rows of the window are drawn.
ChartPoints chartPoints(const std::vector<Measurement>& newestFirst,
                        const evaluation::Period& period) {
    std::vector<Measurement> upToLast;
    int rowsInPeriod = 0;
    for (const Measurement& reading : newestFirst) {
        if (reading.date > period.last)
            continue;
        upToLast.push_back(reading);
        if (reading.date >= period.first)
            ++rowsInPeriod;
    }
    GridCellStore cells;
    const int rows = fillGridRows(cells, upToLast, TimeOfDayFilter::Both);
    computeMovingAverages(cells, rows, kAverageWindow);
    return chartPointsFromCells(cells, rowsInPeriod);
}

std::vector<ReportDay> reportDays(const std::vector<Measurement>& readings, const QDate& last) {
    std::vector<ReportDay> days;
    for (int back = kTableDays - 1; back >= 0; --back)
        days.push_back({last.addDays(-back), std::nullopt, std::nullopt});
    for (const Measurement& reading : readings) {
        const qint64 index = days.front().day.daysTo(reading.date);
        if (index < 0 || index >= kTableDays)
            continue;
        ReportDay& day = days[static_cast<std::size_t>(index)];
        if (reading.code == kMorning)
            day.morning = reading;
        else if (reading.code == kEvening)
            day.evening = reading;
    }
    return days;
}

} // namespace

DoctorReport makeDoctorReport(const MeasurementTable& table, const QString& name,
                              const evaluation::Period& period, evaluation::Method method,
                              const QDate& printedOn) {
    const std::vector<Measurement> readings = table.readingsNewestFirst(name);
    DoctorReport report;
    report.name = name;
    report.printedOn = printedOn;
    report.evaluation = evaluation::evaluate(readings, period, method);
    report.chartPeriod = {period.last.addDays(1 - kChartDays), period.last};
    report.chart = chartPoints(readings, report.chartPeriod);
    report.days = reportDays(readings, period.last);
    return report;
}

} // namespace tolvi::report
