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

// The average of `measure` over rows[first] to rows[first + window - 1], written into grid
// row i + 1.
void averageInto(GridCellStore& cells, const std::vector<GridRow>& rows, std::size_t first, int i,
                 Measure measure, int window) {
    qint64 sum = 0;
    for (int k = 0; k < window; ++k) {
        const std::optional<int> value = rows[first + static_cast<std::size_t>(k)].reading(measure);
        if (!value) {
            sum = 0;
            break;
        }
        sum += *value;
    }
    if (sum != 0)
        writeGridAverage(cells, i + 1, measure, sum / window);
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
        writeGridRow(cells, row, m);
        n = row;
    }
    return n;
}

void computeMovingAverage(GridCellStore& cells, int i, Measure measure, int window) {
    std::vector<GridRow> rows;
    for (int k = 0; k < window; ++k)
        rows.push_back(readGridRow(cells, i + 1 + k));
    averageInto(cells, rows, 0, i, measure, window);
}

void computeMovingAverages(GridCellStore& cells, int rowsShown, int window) {
    // Rows above the ones shown are empty, so their averages would write nothing.
    std::vector<GridRow> rows;
    for (int row = 1; row < rowsShown + window; ++row)
        rows.push_back(readGridRow(cells, row));
    for (int i = 0; i < rowsShown; ++i) {
        for (const Measure measure : kMeasures)
            averageInto(cells, rows, static_cast<std::size_t>(i), i, measure, window);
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
