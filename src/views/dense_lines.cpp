#include "dense_lines.h"

#include "pressure_chart.h"

#include <QLineSeries>
#include <QPainter>
#include <QTransform>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvi {

DenseLines::DenseLines(PressureChart* chart)
    : QGraphicsItem(chart)
    , chart_(chart) {}

void DenseLines::setBanded(std::array<bool, kSeriesCount> banded) {
    banded_ = banded;
    placedFor_.reset();
    update();
}

void DenseLines::setPlot(const QRectF& plot) {
    if (plot == plot_)
        return;
    prepareGeometryChange();
    plot_ = plot;
    update();
}

const QList<ColumnSpan>& DenseLines::band(int index) const {
    const QRectF plot = chart_->plotArea();
    const QValueAxis* xAxis = chart_->indexAxis();
    const QValueAxis* yAxis = chart_->valueAxis();
    const Placement placement{plot, xAxis->min(), xAxis->max(), yAxis->min(), yAxis->max()};
    if (placement != placedFor_) {
        placedFor_ = placement;
        const double xSpan = xAxis->max() - xAxis->min();
        const double ySpan = yAxis->max() - yAxis->min();
        // x and y of a point to the plot's pixels, y growing downwards.
        QTransform toPixels;
        if (xSpan > 0 && ySpan > 0)
            toPixels = QTransform(plot.width() / xSpan, 0, 0, -plot.height() / ySpan,
                                  plot.left() - xAxis->min() * plot.width() / xSpan,
                                  plot.bottom() + yAxis->min() * plot.height() / ySpan);
        for (int i = 0; i < kSeriesCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            bands_[at] = banded_[at] && xSpan > 0 && ySpan > 0
                             ? columnSpans(chart_->points().series[at], toPixels)
                             : QList<ColumnSpan>();
        }
    }
    return bands_[static_cast<std::size_t>(index)];
}

QRectF DenseLines::boundingRect() const {
    return plot_.adjusted(-2, -2, 2, 2);
}

void DenseLines::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setClipRect(boundingRect());
    painter->setPen(Qt::NoPen);
    // Whole pixels, which the painter fills fastest and, unblended, without seams between
    // neighbouring columns on any device: a line of a pen `width` wide covers as many pixels
    // across. Each pixel is filled once, in the colour of the last line over it.
    painter->setRenderHint(QPainter::Antialiasing, false);
    std::vector<QList<QRect>> layers(kSeriesCount);
    const double lowestRow = plot_.top() - 4;
    const double highestRow = plot_.bottom() + 4;
    for (int i = 0; i < kSeriesCount; ++i) {
        const QLineSeries* line = chart_->series(i);
        if (!banded_[static_cast<std::size_t>(i)] || !line->isVisible())
            continue;
        const int width = std::max(line->pen().width(), 1);
        const int before = (width - 1) / 2;
        QList<QRect>& rects = layers[static_cast<std::size_t>(i)];
        for (const ColumnSpan& span : band(i)) {
            // Within the clip anyway; kept there so that no value turns into a pixel row past
            // what an int holds.
            const int top =
                static_cast<int>(std::floor(std::clamp(span.low, lowestRow, highestRow))) - before;
            const int bottom =
                static_cast<int>(std::floor(std::clamp(span.high, lowestRow, highestRow))) -
                before + width;
            rects.append(QRect(span.column - before, top, width, bottom - top));
        }
    }
    const std::vector<QList<QRect>> parts = uncoveredParts(layers);
    for (int i = 0; i < kSeriesCount; ++i) {
        const QList<QRect>& rects = parts[static_cast<std::size_t>(i)];
        if (rects.isEmpty())
            continue;
        painter->setBrush(chart_->series(i)->pen().color());
        painter->drawRects(rects.constData(), static_cast<int>(rects.size()));
    }
    painter->restore();
}

} // namespace tolvi
