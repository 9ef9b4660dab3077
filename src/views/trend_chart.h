#pragma once

#include "chart_points.h"

#include <QChartView>

class QToolButton;

namespace tolvi {

class PressureChart;

// The trend chart below the grid: shows a PressureChart, without zooming or animation.
class TrendChart final : public QChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrendChart)

public:
    explicit TrendChart(QWidget* parent = nullptr);
    ~TrendChart() override;

    PressureChart* pressureChart() const { return chart_; }

    void setPoints(ChartPoints points);

    // Shows a measure's two lines while its toggle is down and hides them while it is up;
    // the caption takes the measure's colour when down and black when up.
    void followMeasureToggle(Measure measure, QToolButton& toggle);

private:
    TrendChart(PressureChart* chart, QWidget* parent);

    PressureChart* chart_ = nullptr;
};

} // namespace tolvi
