/*
 * Works out chart geometry from plain numbers: which points, column spans, rectangles, labels and
 * ticks to draw for a given pixel size. The functions keep no state between calls, so the caller
 * links them. The chart cuts a line with lineRuns and thins each stretch with pointsForColumns,
 * while the result of labelStride becomes the stride of labelledPoints. Two file-local helpers do
 * the rounding: columnOf for columnSpans and roundNumber for roundAxisRange.
 */
#include "plot_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvi {
namespace {

// The pixel column holding x: its floor, without a library call per point.
int columnOf(double x) {
    // The cast drops the fraction towards zero, so a negative x lands one too high: -0.5 becomes 0
    // and is corrected to -1, while -2.0 stays -2.
    const int truncated = static_cast<int>(x);
    return x < truncated ? truncated - 1 : truncated;
}

} // namespace

QList<QPointF> pointsForColumns(const QList<QPointF>& points, int columns) {
    if (columns <= 0 || points.size() <= 2 * qsizetype(columns))
        return points;
    const double first = points.constFirst().x();
    const double span = points.constLast().x() - first;
    // With all points at one x there is no width to divide by below.
    if (span <= 0)
        return points;
    QList<QPointF> kept;
    // Two points per column, plus the first and last point where they were not kept.
    kept.reserve(2 * qsizetype(columns) + 2);
    qsizetype i = 0;
    while (i < points.size()) {
        // The last point works out to exactly `columns`, one past the end, so it is held in the
        // last column. With x from 0 to 9 and 2 columns, x = 4 gives 0, x = 5 gives 1 and x = 9
        // gives 2, held to 1.
        const int column =
            std::min(columns - 1, static_cast<int>((points[i].x() - first) / span * columns));
        qsizetype low = i;
        qsizetype high = i;
        qsizetype next = i + 1;
        for (; next < points.size(); ++next) {
            const int nextColumn = std::min(
                columns - 1, static_cast<int>((points[next].x() - first) / span * columns));
            if (nextColumn != column)
                break;
            // Strict comparisons keep the earliest of equal points, so a flat column leaves low ==
            // high and adds one point, not two.
            if (points[next].y() < points[low].y())
                low = next;
            if (points[next].y() > points[high].y())
                high = next;
        }
        kept.append(points[std::min(low, high)]);
        if (low != high)
            kept.append(points[std::max(low, high)]);
        i = next;
    }
    // The line still starts and ends where the readings do.
    if (kept.constFirst() != points.constFirst())
        kept.prepend(points.constFirst());
    if (kept.constLast() != points.constLast())
        kept.append(points.constLast());
    return kept;
}

QList<QList<QPointF>> lineRuns(const QList<QPointF>& points) {
    QList<QList<QPointF>> runs;
    qsizetype start = 0;
    // Running one step past the last point closes the final stretch in the same way as a gap does.
    // x of 0, 1, 3 gives {0, 1} and {3}; no points give no stretches.
    for (qsizetype i = 1; i <= points.size(); ++i) {
        if (i < points.size() && points[i].x() - points[i - 1].x() <= 1.0)
            continue;
        runs.append(points.mid(start, i - start));
        start = i;
    }
    return runs;
}

QList<ColumnSpan> columnSpans(const QList<QPointF>& values, const QTransform& toPixels) {
    QList<ColumnSpan> spans;
    if (values.isEmpty())
        return spans;
    const double xScale = toPixels.m11();
    const double yScale = toPixels.m22();
    const double xMove = toPixels.dx();
    const double yMove = toPixels.dy();
    // The column being filled and its reach so far, kept in locals: thousands of points pass
    // through here at every show.
    double fromX = values.constFirst().x() * xScale + xMove;
    double fromY = values.constFirst().y() * yScale + yMove;
    int column = columnOf(fromX);
    double low = fromY;
    double high = fromY;
    for (qsizetype i = 1; i < values.size(); ++i) {
        const double x = values[i].x() * xScale + xMove;
        const double y = values[i].y() * yScale + yMove;
        // Where the step from the previous point crosses column edges, both columns reach the
        // height of the crossing.
        for (int edge = column + 1, last = columnOf(x); edge <= last; ++edge) {
            // Straight-line interpolation at the edge. The edge lies right of fromX and not beyond
            // x, so the divisor is above zero. A step from (0.5, 0) to (2.5, 4) crosses at heights
            // 1 and 3, giving spans 0–1, 1–3 and 3–4.
            const double crossing = fromY + (y - fromY) * (edge - fromX) / (x - fromX);
            spans.append({column, std::min(low, crossing), std::max(high, crossing)});
            column = edge;
            low = crossing;
            high = crossing;
        }
        low = std::min(low, y);
        high = std::max(high, y);
        fromX = x;
        fromY = y;
    }
    // The loop closes a column only on leaving it, so the last one is added here; a single point
    // gives one span with low equal to high.
    spans.append({column, low, high});
    return spans;
}

std::vector<QList<QRect>> uncoveredParts(const std::vector<QList<QRect>>& layers) {
    std::vector<QList<QRect>> parts(layers.size());
    int first = std::numeric_limits<int>::max();
    int last = std::numeric_limits<int>::min();
    for (const QList<QRect>& layer : layers) {
        for (const QRect& rect : layer) {
            first = std::min(first, rect.left());
            last = std::max(last, rect.right());
        }
    }
    // No rectangles, so no columns to track; the result still has one empty list per layer.
    if (first > last)
        return parts;
    // Rows [top, bottom) of a column that a later layer fills.
    struct Rows {
        int top;
        int bottom;
    };
    std::vector<std::vector<Rows>> covered(static_cast<std::size_t>(last - first) + 1);
    std::vector<Rows> pieces;
    std::vector<Rows> cut;
    // From the top layer down, so that what covers a rectangle is already recorded when its turn
    // comes.
    for (std::size_t layer = layers.size(); layer-- > 0;) {
        for (const QRect& rect : layers[layer]) {
            // QRect::bottom() is the last row inside the rectangle; one more makes the range
            // half-open, so heights are plain differences.
            const Rows rows{rect.top(), rect.bottom() + 1};
            for (int column = rect.left(); column <= rect.right(); ++column) {
                std::vector<Rows>& filled = covered[static_cast<std::size_t>(column - first)];
                pieces.assign(1, rows);
                for (const Rows& done : filled) {
                    cut.clear();
                    for (const Rows& piece : pieces) {
                        if (done.bottom <= piece.top || piece.bottom <= done.top) {
                            cut.push_back(piece);
                            continue;
                        }
                        // What sticks out above and below survives: rows 0–10 less 3–5 leave 0–3
                        // and 5–10.
                        if (piece.top < done.top)
                            cut.push_back({piece.top, done.top});
                        if (done.bottom < piece.bottom)
                            cut.push_back({done.bottom, piece.bottom});
                    }
                    pieces.swap(cut);
                }
                for (const Rows& piece : pieces)
                    parts[layer].append(QRect(column, piece.top, 1, piece.bottom - piece.top));
                // Recorded at once, so a later rectangle of the same layer also loses these rows
                // and no pixel is given out twice.
                filled.push_back(rows);
            }
        }
    }
    return parts;
}

int labelStride(int pointCount, double plotWidth, double labelWidth) {
    if (pointCount < 2)
        return 1;
    if (plotWidth <= 0.0)
        return pointCount;
    const double spacing = plotWidth / (pointCount - 1);
    // 31 points over 300 pixels lie 10 apart, so labels 45 wide need 4.5 steps, rounded up to 5.
    const double needed = std::ceil(labelWidth / spacing);
    // Clamped while still a double, as a tiny spacing could give a number too large for int.
    return static_cast<int>(std::clamp(needed, 1.0, static_cast<double>(pointCount)));
}

namespace {

// The round number (1, 2, 5 or 10 times a power of ten) nearest to x, or the smallest one
// not below it when roundUp.
double roundNumber(double x, bool roundUp) {
    // x must be above zero for the logarithm. The fraction left is x scaled to between 1 and 10:
    // 75 gives power 10 and fraction 7.5.
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    const double fraction = x / power;
    double round = 10.0;
    if (roundUp) {
        if (fraction <= 1.0)
            round = 1.0;
        else if (fraction <= 2.0)
            round = 2.0;
        else if (fraction <= 5.0)
            round = 5.0;
    } else {
        if (fraction < 1.5)
            round = 1.0;
        else if (fraction < 3.0)
            round = 2.0;
        else if (fraction < 7.0)
            round = 5.0;
    }
    return round * power;
}

} // namespace

AxisRange roundAxisRange(double low, double high, int wantedTicks) {
    if (high < low)
        std::swap(low, high);
    // A single value is widened by one each way, since roundNumber cannot take a span of zero.
    if (high == low) {
        low -= 1.0;
        high += 1.0;
    }
    const double span = roundNumber(high - low, true);
    // 67 to 142 with 10 ticks wanted: the span 75 rounds up to 100, a ninth of it is about 11.1,
    // and the step becomes 10. The axis then runs from 60 to 150 with 10 ticks.
    const double step = std::max(1.0, roundNumber(span / std::max(wantedTicks - 1, 1), false));
    AxisRange range;
    range.min = std::floor(low / step) * step;
    range.max = std::ceil(high / step) * step;
    range.tickCount = static_cast<int>(std::lround((range.max - range.min) / step)) + 1;
    return range;
}

QList<int> labelledPoints(int pointCount, int stride) {
    QList<int> indices;
    if (pointCount <= 0)
        return indices;
    stride = std::max(stride, 1);
    // The remainder makes the steps end exactly on the newest point: 10 points with stride 4 start
    // at 1 and give 1, 5, 9.
    const int first = (pointCount - 1) % stride;
    indices.reserve((pointCount - 1) / stride + 1);
    for (int i = first; i < pointCount; i += stride)
        indices.append(i);
    return indices;
}

} // namespace tolvi
