#pragma once

#include "grid_row.h"
#include "plot_geometry.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <array>
#include <vector>

namespace tolvi {

// Index of a measure's thin line (the readings) and thick line (the moving averages) among
// the chart's six series.
constexpr int readingSeries(Measure measure) {
    return static_cast<int>(measure);
}
constexpr int averageSeries(Measure measure) {
    return static_cast<int>(measure) + 3;
}
constexpr int kSeriesCount = 6;

// The six line series of the trend chart, oldest reading first. A point at x == i carries
// the date label labels[i]; a series has no point where its measure was not measured, and
// its line breaks there (see lineRuns).
struct ChartPoints {
    std::array<QList<QPointF>, kSeriesCount> series;
    QStringList labels;
    // Point i's day (invalid where the date cell held no day) and its time-of-day word.
    QList<QDate> days;
    QStringList timesOfDay;

    int count() const { return static_cast<int>(labels.size()); }
};

// The chart's points from the grid's rows, read by readGridRow: rows rowCount down to 1,
// skipping a row with neither a date nor a reading. Thin lines take the readings, thick lines the
// averages; a row without a systolic average gives the thick lines its readings, and so does
// a row whose own average of a measure is empty. The label is the mm/dd part of the date.
// A reading cell left empty (not measured) gives no point in its measure's two lines; the row
// keeps its place for the other measures.
// Throws GridValueError for a row it cannot read.
ChartPoints chartPointsFromCells(const CellReader& cell, int rowCount);
ChartPoints chartPointsFromCells(const GridCellStore& cells, int rowCount);

} // namespace tolvi
