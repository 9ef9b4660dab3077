/*
 * Keeps a copy of the last chart set and repaints it whole, through the report's own drawing
 * function.
 */
#include "long_view_chart.h"

#include <QPainter>

namespace tolvi {

LongViewChart::LongViewChart(QWidget* parent)
    : QWidget(parent) {
    setMinimumHeight(fontMetrics().height() * 16);
    // In a layout, Fixed holds the height at sizeHint()'s 20 text lines, above the minimum of 16.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

LongViewChart::~LongViewChart() = default;

void LongViewChart::setChart(const report::ReportChart& chart) {
    chart_ = chart;
    update();
}

QSize LongViewChart::sizeHint() const {
    return {fontMetrics().averageCharWidth() * 48, fontMetrics().height() * 20};
}

void LongViewChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a valid start of the span the widget stays plain white.
    if (chart_.span.first.isValid())
        report::drawReportChart(painter, QRectF(rect()).adjusted(4, 4, -4, -4), chart_, font());
}

} // namespace tolvi
