#pragma once

#include "report/report_chart.h"

#include <QWidget>

namespace tolvi {

// The chart of the months of the last year, drawn as the report draws it: morning and
// evening means, the medicines as bands, the events as numbered marks.
class LongViewChart final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LongViewChart)

public:
    explicit LongViewChart(QWidget* parent = nullptr);
    ~LongViewChart() override;

    void setChart(const report::ReportChart& chart);
    const report::ReportChart& chart() const { return chart_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    report::ReportChart chart_;
};

} // namespace tolvi
