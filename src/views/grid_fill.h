#pragma once

#include "grid_cell_store.h"
#include "store/measurement.h"

#include <QString>
#include <stdexcept>
#include <vector>

namespace tolvi {

class MeasurementTable;

// Which readings the time-of-day filter lets through. Readings with a code other than
// morning or evening pass every filter.
enum class TimeOfDayFilter { MorningOnly, EveningOnly, Both };

// A grid cell read as a number that does not hold one.
class GridValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Empties columns 1 to 9 of the data rows, then writes the readings that pass the filter
// into rows 1 to n, newest first (the order given), numbered from 1 in column 0. Columns
// 6 to 8 are left empty. rowCount() becomes n + 1, or 2 when nothing passes. Returns n.
int fillGridRows(GridCellStore& cells, const std::vector<Measurement>& newestFirst,
                 TimeOfDayFilter filter);

// The moving average of grid row i + 1: the values of column `source` in rows i + 1 to
// i + window are summed (in 64 bits, so any five 32-bit readings fit); an empty cell in
// the window means no average. When the sum is not 0, column `destination` of row i + 1
// gets sum / window, truncated toward zero, as decimal text; otherwise nothing is written.
// Throws GridValueError for a cell that is not a decimal integer.
void computeMovingAverage(GridCellStore& cells, int i, int source, int destination, int window);

// Averages of all n rows shown: systolic, diastolic and pulse into columns 6, 7 and 8.
void computeMovingAverages(GridCellStore& cells, int rowsShown, int window);

// The whole refill of the grid for one person: the old data rows emptied, the person's
// readings (names compared exactly) filled in under the filter, the averages computed.
// Reads only that person's readings from the table. Returns the number of rows shown.
int refreshGridCells(GridCellStore& cells, const MeasurementTable& table, const QString& name,
                     TimeOfDayFilter filter, int averageWindow);

} // namespace tolvi
