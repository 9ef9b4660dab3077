#include "trend_chart.h"

#include "pressure_chart.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QToolButton>

namespace tolvi {
namespace {

class ChartTexts {
    Q_DECLARE_TR_FUNCTIONS(ChartTexts)
};

// The chart as a screen reader meets it: a chart, whose children are the widgets on it (the
// measure toggles) as well as the view's own parts. A scroll area's own interface would name
// only its viewport and scroll bars.
class TrendChartAccessible final : public QAccessibleWidget {
public:
    explicit TrendChartAccessible(QWidget* chart)
        : QAccessibleWidget(chart, QAccessible::Chart) {}
};

QAccessibleInterface* trendChartAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("tolvi::TrendChart") && object->isWidgetType())
        return new TrendChartAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// The newest reading of a measure: its point at the last index, when it was measured.
std::optional<int> newestValue(const ChartPoints& points, Measure measure) {
    const QList<QPointF>& line = points.series[static_cast<std::size_t>(readingSeries(measure))];
    if (line.isEmpty() || int(line.last().x()) != points.count() - 1)
        return std::nullopt;
    return int(line.last().y());
}

} // namespace

QString chartDescription(const QString& person, const ChartPoints& points) {
    QString text = person.isEmpty() ? ChartTexts::tr("血圧グラフ。")
                                    : ChartTexts::tr("%1さんの血圧。").arg(person);
    if (points.count() == 0)
        return text + ChartTexts::tr("測定はありません。");
    const QString first = points.days.value(0).toString(kDateFormat);
    const QString last = points.days.value(points.count() - 1).toString(kDateFormat);
    text += ChartTexts::tr("%1 から %2 まで %3 回の測定。", nullptr, points.count())
                .arg(first, last, QLocale().toString(points.count()));
    QStringList values;
    const std::pair<Measure, QString> measures[] = {
        {Measure::Systolic, ChartTexts::tr("最高血圧 %1")},
        {Measure::Diastolic, ChartTexts::tr("最低血圧 %1")},
        {Measure::Pulse, ChartTexts::tr("脈拍数 %1")}};
    for (const auto& [measure, format] : measures)
        if (const std::optional<int> value = newestValue(points, measure))
            values << format.arg(*value);
    const QString when = (last + u' ' + points.timesOfDay.value(points.count() - 1)).trimmed();
    // A newest reading whose measures are all empty is named by its time alone.
    if (values.isEmpty())
        return text + ChartTexts::tr("最新は %1、測定値はありません。").arg(when);
    return text + ChartTexts::tr("最新は %1、%2。").arg(when, values.join(ChartTexts::tr("、")));
}

TrendChart::TrendChart(QWidget* parent)
    : TrendChart(new PressureChart, parent) {}

// The view owns the chart it is constructed with; setChart() would leave a default chart
// of the view's own behind.
TrendChart::TrendChart(PressureChart* chart, QWidget* parent)
    : QChartView(chart, parent)
    , chart_(chart) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(trendChartAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setRubberBand(QChartView::NoRubberBand);
    // The chart's own minimum leaves no room for the plot: the lines, with the axes and the
    // date labels around them, need this much more. The view takes its minimum size from
    // the chart's, so a window never squeezes the chart past its frame.
    constexpr QSizeF kSmallestPlot(160, 70);
    chart_->setMinimumSize(chart_->effectiveSizeHint(Qt::MinimumSize) + kSmallestPlot);
    setMinimumSize(chart_->minimumSize().toSize() + QSize(2 * frameWidth(), 2 * frameWidth()));
    setRenderHint(QPainter::Antialiasing, false);
    // A change of the axes moves the value labels, the grid and every line at once, often
    // from within the chart's own layout pass; repainting only the areas the scene reports
    // left old labels and grid lines on screen after a resize. The whole chart is drawn
    // each time instead.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setAccessibleName(ChartTexts::tr("血圧グラフ"));
    // The view takes the focus through its viewport, which a screen reader names alike.
    viewport()->setAccessibleName(accessibleName());
    describe();
}

TrendChart::~TrendChart() = default;

void TrendChart::setPoints(ChartPoints points) {
    chart_->setPoints(std::move(points));
    describe();
}

void TrendChart::setPerson(const QString& name) {
    person_ = name;
    describe();
}

void TrendChart::describe() {
    setAccessibleDescription(chartDescription(person_, chart_->points()));
}

void TrendChart::followMeasureToggle(Measure measure, QToolButton& toggle) {
    const bool down = toggle.isChecked();
    chart_->setMeasureShown(measure, down);
    QPalette palette = toggle.palette();
    palette.setColor(QPalette::ButtonText, down ? measureColour(measure) : QColor(0, 0, 0));
    toggle.setPalette(palette);
}

void TrendChart::paintEvent(QPaintEvent* event) {
    QChartView::paintEvent(event);
    if (!hasFocus())
        return;
    // The keyboard's place: a frame in the highlight colour just inside the view.
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
}

void TrendChart::focusInEvent(QFocusEvent* event) {
    QChartView::focusInEvent(event);
    viewport()->update();
}

void TrendChart::focusOutEvent(QFocusEvent* event) {
    QChartView::focusOutEvent(event);
    viewport()->update();
}

} // namespace tolvi
