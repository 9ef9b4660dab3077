#include "grid_fill.h"

#include "grid_layout.h"
#include "store/measurement_table.h"
#include "store/time_of_day.h"

#include <algorithm>

namespace tolvi {
namespace {

bool passes(int code, TimeOfDayFilter filter) {
    if (code == kMorning)
        return filter != TimeOfDayFilter::EveningOnly;
    if (code == kEvening)
        return filter != TimeOfDayFilter::MorningOnly;
    return true;
}

using Readings = std::array<std::optional<int>, 3>;

// The average of `measure` over rows[first] to rows[first + window - 1], written into grid
// row i + 1.
void averageInto(GridCellStore& cells, const std::vector<Readings>& rows, std::size_t first, int i,
                 Measure measure, int window) {
    qint64 sum = 0;
    for (int k = 0; k < window; ++k) {
        const std::optional<int> value =
            rows[first + static_cast<std::size_t>(k)][static_cast<std::size_t>(measure)];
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
    const QString morning = timeOfDayText(kMorning);
    const QString evening = timeOfDayText(kEvening);
    int n = 0;
    for (const Measurement& m : newestFirst) {
        if (!passes(m.code, filter))
            continue;
        const int row = n + 1;
        writeGridRow(cells, row, m,
                     m.code == kMorning   ? morning
                     : m.code == kEvening ? evening
                                          : QString());
        n = row;
    }
    cells.setRowCount(n + 1 < GridCellStore::kInitialRowCount ? GridCellStore::kInitialRowCount
                                                              : n + 1);
    return n;
}

void computeMovingAverage(GridCellStore& cells, int i, Measure measure, int window) {
    std::vector<Readings> rows;
    for (int k = 0; k < window; ++k)
        rows.push_back(readGridReadings(cells, i + 1 + k));
    averageInto(cells, rows, 0, i, measure, window);
}

void computeMovingAverages(GridCellStore& cells, int rowsShown, int window) {
    // Rows above the ones shown are empty, so their averages would write nothing.
    std::vector<Readings> rows;
    rows.reserve(static_cast<std::size_t>(std::max(rowsShown + window - 1, 0)));
    for (int row = 1; row < rowsShown + window; ++row)
        rows.push_back(readGridReadings(cells, row));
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
