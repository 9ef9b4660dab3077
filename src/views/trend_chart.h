#pragma once

#include "chart_points.h"

#include <QChartView>

class QToolButton;

namespace tolvi {

class PressureChart;

// The trend chart below the grid: shows a PressureChart, without zooming or animation. A
// screen reader finds it as a chart named 「血圧グラフ」 with its measure toggles inside and a
// description of what it shows; while it has the keyboard focus a frame marks it.
class TrendChart final : public QChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrendChart)

public:
    explicit TrendChart(QWidget* parent = nullptr);
    ~TrendChart() override;

    PressureChart* pressureChart() const { return chart_; }

    void setPoints(ChartPoints points);
    // The person whose readings the chart shows, for its description.
    void setPerson(const QString& name);

    // Shows a measure's two lines while its toggle is down and hides them while it is up;
    // the caption takes the measure's colour when down and black when up.
    void followMeasureToggle(Measure measure, QToolButton& toggle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TrendChart(PressureChart* chart, QWidget* parent);
    void describe();

    PressureChart* chart_ = nullptr;
    QString person_;
};

// What the chart shows, in words: the person, the period and the newest reading.
// 「山田はな子さんの血圧。2026/12/01 から 2026/12/14 まで 28 回の測定。最新は 2026/12/14 夜、
// 最高血圧 144、最低血圧 85、脈拍数 72。」
QString chartDescription(const QString& person, const ChartPoints& points);

} // namespace tolvi
