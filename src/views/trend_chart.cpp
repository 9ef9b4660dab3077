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
    // The chart's own minimum leaves no room for the plot: the lines, with the axes and the
    // date labels around them, need this much more. The view takes its minimum size from
    // the chart's, so a window never squeezes the chart past its frame.
    constexpr QSizeF kSmallestPlot(160, 100);
    chart_->setMinimumSize(chart_->effectiveSizeHint(Qt::MinimumSize) + kSmallestPlot);
    setMinimumSize(chart_->minimumSize().toSize() + QSize(2 * frameWidth(), 2 * frameWidth()));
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
