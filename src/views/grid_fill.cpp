/*
 * Fills the measurement grid's cells with readings, newest first, and computes moving averages
 * from them. Readings come either from a vector or straight from the table, and both ways go
 * through RowWriter, which empties the old rows, writes the readings that pass the filter and
 * finally sets the row count. The averages read the grid's cells back, so they can only be
 * computed once the rows are written.
 */
#include "grid_fill.h"

#include "grid_layout.h"
#include "store/measurement_table.h"
#include "store/time_of_day.h"

#include <algorithm>

namespace tolvi {
namespace {

bool passes(TimeOfDay timeOfDay, TimeOfDayFilter filter) {
    if (timeOfDay == TimeOfDay::Morning)
        return filter != TimeOfDayFilter::EveningOnly;
    if (timeOfDay == TimeOfDay::Evening)
        return filter != TimeOfDayFilter::MorningOnly;
    return true;
}

using Readings = std::array<std::optional<int>, 3>;

// The average of `measure` over rows[first] to rows[first + window - 1], written into grid
// row i + 1.
void averageInto(GridCellStore& cells, const std::vector<Readings>& rows, std::size_t first, int i,
                 Measure measure, int window) {
    // A sum of 0 also stands for "no average". With a window of 3, the readings 120, 130 and 125
    // give 375 / 3 = 125, while 120, empty and 125 write nothing.
    qint64 sum = 0;
    for (int k = 0; k < window; ++k) {
        const std::optional<int> value =
            rows[first + static_cast<std::size_t>(k)][static_cast<std::size_t>(measure)];
        if (!value) {
            // Drops the partial sum, which would otherwise be divided by the full window.
            sum = 0;
            break;
        }
        sum += *value;
    }
    // Also keeps a window of 0 from dividing by zero, as the loop then leaves the sum at 0.
    if (sum != 0)
        writeGridAverage(cells, i + 1, measure, sum / window);
}

// Writes readings that pass the filter into rows 1, 2, ... as they come, newest first.
class RowWriter {
public:
    RowWriter(GridCellStore& cells, TimeOfDayFilter filter)
        : cells_(cells)
        , filter_(filter) {
        // Cleared up front because an average that cannot be computed leaves its cell untouched,
        // and an old value would stay there.
        cells_.clearDataCells();
        cells_.setRowCount(GridCellStore::kInitialRowCount);
    }

    template <typename Reading> void write(const Reading& m) {
        if (!passes(m.timeOfDay, filter_))
            return;
        // Counted after the filter, so the rows shown have no gaps.
        ++rows_;
        writeGridRow(cells_, rows_, m,
                     m.timeOfDay == TimeOfDay::Morning   ? morning_
                     : m.timeOfDay == TimeOfDay::Evening ? evening_
                                                         : QString());
    }

    // The rows written; the row count grows to show them.
    int finish() {
        // One more than the readings, for the header row: 5 readings give 6 rows, none gives 2.
        cells_.setRowCount(std::max(rows_ + 1, GridCellStore::kInitialRowCount));
        return rows_;
    }

private:
    GridCellStore& cells_;
    TimeOfDayFilter filter_;
    // Looked up once per fill instead of once per reading.
    const QString morning_ = timeOfDayColumnText(TimeOfDay::Morning);
    const QString evening_ = timeOfDayColumnText(TimeOfDay::Evening);
    int rows_ = 0;
};

} // namespace

int fillGridRows(GridCellStore& cells, const std::vector<Measurement>& newestFirst,
                 TimeOfDayFilter filter) {
    RowWriter rows(cells, filter);
    for (const Measurement& m : newestFirst)
        rows.write(m);
    return rows.finish();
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
    // The last row shown needs window - 1 rows after it: 10 rows with a window of 5 read rows 1 to
    // 14. The max keeps a negative count from turning into a huge unsigned size.
    rows.reserve(static_cast<std::size_t>(std::max(rowsShown + window - 1, 0)));
    for (int row = 1; row < rowsShown + window; ++row)
        rows.push_back(readGridReadings(cells, row));
    // rows[i] holds grid row i + 1, so each window starts at its own row and runs on into older
    // readings.
    for (int i = 0; i < rowsShown; ++i) {
        for (const Measure measure : kMeasures)
            averageInto(cells, rows, static_cast<std::size_t>(i), i, measure, window);
    }
}

int refreshGridCells(GridCellStore& cells, const MeasurementTable& table, const QString& name,
                     TimeOfDayFilter filter, int averageWindow) {
    // The rows are written as the table reads them; a failing read leaves no reading behind.
    RowWriter rows(cells, filter);
    try {
        table.forEachStoredReadingNewestFirst(
            name, [&rows](const NullableMeasurement& m) { rows.write(m); });
    } catch (...) {
        // finish() has not run at this point, so the row count is still the initial one set by the
        // writer.
        cells.clearDataCells();
        throw;
    }
    const int n = rows.finish();
    computeMovingAverages(cells, n, averageWindow);
    return n;
}

} // namespace tolvi
