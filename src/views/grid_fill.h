#pragma once

#include "grid_cell_store.h"
#include "grid_row.h"
#include "store/measurement.h"

#include <QString>
#include <vector>

namespace tolvi {

class MeasurementTable;

// Which readings the time-of-day filter lets through. Readings with a code other than
// morning or evening pass every filter.
enum class TimeOfDayFilter { MorningOnly, EveningOnly, Both };

// Empties columns 1 to 9 of the data rows, then writes the readings that pass the filter
// into rows 1 to n, newest first (the order given), numbered from 1 in column 0. Columns
// 6 to 8 are left empty. rowCount() becomes n + 1, or 2 when nothing passes. Returns n.
int fillGridRows(GridCellStore& cells, const std::vector<Measurement>& newestFirst,
                 TimeOfDayFilter filter);

// The moving average of a measure in grid row i + 1: its readings in rows i + 1 to
// i + window are summed (in 64 bits, so any five 32-bit readings fit); an empty reading in
// the window means no average. When the sum is not 0, the row's average cell of the measure
// gets sum / window, truncated toward zero, as decimal text; otherwise nothing is written.
// Throws GridValueError for a row in the window that readGridRow cannot read.
void computeMovingAverage(GridCellStore& cells, int i, Measure measure, int window);

// Averages of all n rows shown: systolic, diastolic and pulse, each row read once.
void computeMovingAverages(GridCellStore& cells, int rowsShown, int window);

// The whole refill of the grid for one person: the old data rows emptied, the person's
// readings (names compared exactly) filled in under the filter, the averages computed.
// Reads only that person's readings from the table. Returns the number of rows shown.
int refreshGridCells(GridCellStore& cells, const MeasurementTable& table, const QString& name,
                     TimeOfDayFilter filter, int averageWindow);

} // namespace tolvi
