#pragma once

#include <QChartView>

namespace tolvi {

// The trend chart below the grid. (Placeholder: filled in with the six series.)
class TrendChart final : public QChartView {
    Q_OBJECT

public:
    explicit TrendChart(QWidget* parent = nullptr);
};

} // namespace tolvi
