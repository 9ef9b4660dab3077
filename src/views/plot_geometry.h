#pragma once

// Where the chart's lines, bands, labels and ticks go on a plot of so many pixels: geometry
// that knows nothing of readings.

#include <QList>
#include <QPointF>
#include <QRect>
#include <QTransform>
#include <vector>

namespace tolvi {

// The points of one line to hand to a plot `columns` pixels wide that draws lines, not
// bands (paper, whose dots are finer than the columns). Up to two points per column are as
// many as the plot can show; beyond that each column keeps its lowest and its highest point,
// in their order, so every peak and dip stays where it was. Points are in ascending x; fewer
// than two per column, or no columns, give the points unchanged.
QList<QPointF> pointsForColumns(const QList<QPointF>& points, int columns);

// The unbroken stretches of a line over whole-numbered x, ascending: a new one starts wherever
// an x is missing, so that the line breaks there instead of joining its neighbours. A lone
// point between two breaks is a stretch of its own.
QList<QList<QPointF>> lineRuns(const QList<QPointF>& points);

// A line with more points than its plot has pixel columns shows, in every column it passes
// through, each pixel from the lowest to the highest point the line reaches there: a band.
// The chart draws such a line as that band. columnSpans gives it for a line through `points`
// placed in pixels by `toPixels` (a scale and a move only; x ascending once placed): one span per
// pixel column the line passes through (column c holding x from c to c + 1), in ascending
// columns, reaching the points in the column and the heights at which the line crosses its
// edges.
struct ColumnSpan {
    int column = 0;
    double low = 0.0;
    double high = 0.0;

    friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};
QList<ColumnSpan> columnSpans(const QList<QPointF>& points, const QTransform& toPixels = {});

// Layers of whole-pixel rectangles filled one over the other, later layers over earlier
// ones: for each layer the parts no later layer covers, as rectangles one pixel wide. Filled
// in any order they give the same picture as the layers, and colour each pixel once.
std::vector<QList<QRect>> uncoveredParts(const std::vector<QList<QRect>>& layers);

// Every how many points a date label is drawn so that labels labelWidth wide, centred on
// their points, do not touch on an axis plotWidth wide over pointCount evenly spaced points.
// At least 1; an axis with no width yet gets a single label.
int labelStride(int pointCount, double plotWidth, double labelWidth);

// The points whose date label is drawn: every stride-th, counted back from the newest, so
// the newest reading's date is always labelled. Ascending.
QList<int> labelledPoints(int pointCount, int stride);

// A value axis range that starts and ends on whole ticks of a round step (1, 2 or 5 times a
// power of ten, at least 1 as the values are whole numbers) and covers low to high.
struct AxisRange {
    double min = 0.0;
    double max = 0.0;
    int tickCount = 0;
};
AxisRange roundAxisRange(double low, double high, int wantedTicks);

} // namespace tolvi
