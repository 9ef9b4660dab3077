#include "grid_fill.h"

#include "grid_layout.h"
#include "store/measurement_table.h"

namespace tolvi {
namespace {

bool passes(int code, TimeOfDayFilter filter) {
    if (code == kMorning)
        return filter != TimeOfDayFilter::EveningOnly;
    if (code == kEvening)
        return filter != TimeOfDayFilter::MorningOnly;
    return true;
}

qint64 cellValue(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw GridValueError(
            QStringLiteral("「%1」は整数値ではありません。").arg(text).toStdString());
    return value;
}

} // namespace

int fillGridRows(GridCellStore& cells, const std::vector<Measurement>& newestFirst,
                 TimeOfDayFilter filter) {
    cells.clearDataCells();
    cells.setRowCount(GridCellStore::kInitialRowCount);
    int n = 0;
    for (const Measurement& m : newestFirst) {
        if (!passes(m.code, filter))
            continue;
        const int row = n + 1;
        cells.setRowCount(n + 2);
        cells.setCell(gridcol::number, row, QString::number(row));
        cells.setCell(gridcol::date, row, m.date.toString(kDateFormat));
        cells.setCell(gridcol::timeOfDay, row, timeOfDayText(m.code));
        cells.setCell(gridcol::systolic, row, QString::number(m.systolic));
        cells.setCell(gridcol::diastolic, row, QString::number(m.diastolic));
        cells.setCell(gridcol::pulse, row, QString::number(m.pulse));
        cells.setCell(gridcol::comment, row, m.comment);
        n = row;
    }
    return n;
}

void computeMovingAverage(GridCellStore& cells, int i, int source, int destination, int window) {
    qint64 sum = 0;
    for (int k = 0; k < window; ++k) {
        const QString text = cells.cell(source, i + 1 + k);
        if (text.isEmpty()) {
            sum = 0;
            break;
        }
        sum += cellValue(text);
    }
    if (sum != 0)
        cells.setCell(destination, i + 1, QString::number(sum / window));
}

void computeMovingAverages(GridCellStore& cells, int rowsShown, int window) {
    // Rows above the ones shown are empty, so their averages would write nothing.
    for (int i = 0; i < rowsShown; ++i) {
        computeMovingAverage(cells, i, gridcol::systolic, gridcol::systolicAverage, window);
        computeMovingAverage(cells, i, gridcol::diastolic, gridcol::diastolicAverage, window);
        computeMovingAverage(cells, i, gridcol::pulse, gridcol::pulseAverage, window);
    }
}

int refreshGridCells(GridCellStore& cells, const MeasurementTable& table, const QString& name,
                     TimeOfDayFilter filter, int averageWindow) {
    // Emptied before the table is read, so a failing read leaves no stale reading behind.
    cells.clearDataCells();
    const int n = fillGridRows(cells, table.readingsNewestFirst(name), filter);
    computeMovingAverages(cells, n, averageWindow);
    return n;
}

} // namespace tolvi
