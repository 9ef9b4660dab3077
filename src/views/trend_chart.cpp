#include "trend_chart.h"

#include "pressure_chart.h"

#include <QPalette>
#include <QToolButton>

namespace tolvi {

TrendChart::TrendChart(QWidget* parent)
    : TrendChart(new PressureChart, parent) {}

// The view owns the chart it is constructed with; setChart() would leave a default chart
// of the view's own behind.
TrendChart::TrendChart(PressureChart* chart, QWidget* parent)
    : QChartView(chart, parent)
    , chart_(chart) {
    setRubberBand(QChartView::NoRubberBand);
    setRenderHint(QPainter::Antialiasing, false);
}

TrendChart::~TrendChart() = default;

void TrendChart::setPoints(ChartPoints points) {
    chart_->setPoints(std::move(points));
}

void TrendChart::followMeasureToggle(Measure measure, QToolButton& toggle) {
    const bool down = toggle.isChecked();
    chart_->setMeasureShown(measure, down);
    QPalette palette = toggle.palette();
    palette.setColor(QPalette::ButtonText, down ? measureColour(measure) : QColor(0, 0, 0));
    toggle.setPalette(palette);
}

} // namespace tolvi
