#pragma once

#include "chart_points.h"

#include <QGraphicsItem>
#include <QList>
#include <QRectF>
#include <array>
#include <optional>

namespace tolvi {

class PressureChart;

// The lines whose points outnumber the plot's pixel columns, drawn as the band they show (see
// columnSpans): a rectangle per pixel column in the series' pen. Drawing thousands of
// crowded points would colour the same pixels many times over; the band colours each once.
// A series drawn here holds no points of its own.
class DenseLines final : public QGraphicsItem {
public:
    explicit DenseLines(PressureChart* chart);

    // Which of the chart's series are drawn here; their bands follow the chart's points.
    void setBanded(std::array<bool, kSeriesCount> banded);
    // To be called with the plot area whenever it moves or resizes.
    void setPlot(const QRectF& plot);

    // Series `index` as its band in the chart's coordinates; empty when it draws its points.
    const QList<ColumnSpan>& band(int index) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    // What the bands were last placed for: they follow the plot and the axes.
    struct Placement {
        QRectF plot;
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    PressureChart* chart_;
    QRectF plot_;
    std::array<bool, kSeriesCount> banded_{};
    mutable std::optional<Placement> placedFor_;
    mutable std::array<QList<ColumnSpan>, kSeriesCount> bands_;
};

} // namespace tolvi
