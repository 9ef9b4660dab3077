#include "trend_chart.h"

namespace tolvi {

TrendChart::TrendChart(QWidget* parent)
    : QChartView(parent)
{
}

} // namespace tolvi
