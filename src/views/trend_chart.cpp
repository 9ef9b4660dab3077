#include "trend_chart.h"

#include "pressure_chart.h"

#include <QAbstractButton>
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

QSize TrendChart::minimumSizeHint() const {
    // The chart's own minimum leaves no room for the plot itself: the lines, with the axes
    // and the date labels around them, need this much more.
    constexpr QSize kSmallestPlot(160, 100);
    const QSize chart = chart_->effectiveSizeHint(Qt::MinimumSize).toSize() + kSmallestPlot;
    const int frame = 2 * frameWidth();
    QSize room = chart + QSize(frame, frame);
    for (const QObject* child : children()) {
        const auto* control = qobject_cast<const QAbstractButton*>(child);
        if (control != nullptr && !control->isHidden())
            room = room.expandedTo(QSize(control->geometry().right() + 1 + frame,
                                         control->geometry().bottom() + 1 + frame));
    }
    return room.expandedTo(QChartView::minimumSizeHint());
}

void TrendChart::followMeasureToggle(Measure measure, QToolButton& toggle) {
    const bool down = toggle.isChecked();
    chart_->setMeasureShown(measure, down);
    QPalette palette = toggle.palette();
    palette.setColor(QPalette::ButtonText, down ? measureColour(measure) : QColor(0, 0, 0));
    toggle.setPalette(palette);
}

} // namespace tolvi
