// The trend chart widget: its series, the measure toggles and the date labels with many
// points.
#include "ui/program_font.h"
#include "views/chart_points.h"
#include "views/pressure_chart.h"
#include "views/trend_chart.h"

#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using tolvi::Measure;

// Drives the on-screen trend chart: points are set, measures and reference lines switched and the
// window sized, then the chart is asked for its series, axis, plot area and label rectangles, or
// its pixels are read back. Tests that depend on layout show the view, wait until it is exposed
// and let pending events run before measuring; the others work on a view that is never shown. The
// samples come from readings(), whose values are simple enough to work out the expected limits by
// hand. Measure is declared as a metatype so that it can be a test data column.
Q_DECLARE_METATYPE(tolvi::Measure)

namespace {

// count readings, oldest first, one a day from 2000/01/01; the values move with the index
// so that two persons' points differ.
tolvi::ChartPoints readings(int count, int base) {
    tolvi::ChartPoints points;
    const QDate first(2000, 1, 1);
    for (int i = 0; i < count; ++i) {
        const double x = i;
        // With base 80 the three measures run over 120 to 149, 80 to 99 and 70 to 79, starting
        // again after 30, 20 and 10 days. The averages get the same values, so the limits of a
        // measure are those of its readings.
        const std::array<double, 3> values{double(base + 40 + i % 30), double(base + i % 20),
                                           double(base - 10 + i % 10)};
        for (int m = 0; m < 3; ++m) {
            points.series[static_cast<std::size_t>(m)].append({x, values[std::size_t(m)]});
            points.series[static_cast<std::size_t>(m + 3)].append({x, values[std::size_t(m)]});
        }
        points.labels.append(first.addDays(i).toString(u"MM/dd"_s));
    }
    return points;
}

// The texts the chart shows (title, axis labels), in no particular order.
QStringList visibleTexts(const QGraphicsItem& chart) {
    QStringList texts;
    QList<QGraphicsItem*> items = chart.childItems();
    // Walks the item tree level by level with a queue: each item taken from the front adds its
    // children at the back, so nested labels are reached too. The chart item itself is not looked
    // at.
    while (!items.isEmpty()) {
        const QGraphicsItem* item = items.takeFirst();
        items << item->childItems();
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text != nullptr && text->isVisible() && !text->toPlainText().isEmpty())
            texts << text->toPlainText();
    }
    return texts;
}

// Pixels of the colour in the plot area of the view as it is on screen.
int pixelsInPlot(tolvi::TrendChart& view, const QColor& colour) {
    const QImage image = view.viewport()->grab().toImage();
    // The plot area is in chart coordinates but is used here as image pixels, so the chart must
    // sit at the view's top left corner, unscrolled, with one image pixel per unit. Trimming a
    // pixel on each side keeps the plot's edge out of the count.
    const QRect plot = view.pressureChart()->plotArea().toRect().adjusted(1, 1, -1, -1);
    int count = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

} // namespace

class TestChartView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void seriesLookAsTheLegendNamesThem_data();
    void seriesLookAsTheLegendNamesThem();
    void toggleHidesAndShowsAMeasure_data();
    void toggleHidesAndShowsAMeasure();
    void valueAxisFitsTheShownMeasures();
    void manyPointsGetLegibleDateLabels_data();
    void manyPointsGetLegibleDateLabels();
    void lonePointShowsAsAMarker_data();
    void lonePointShowsAsAMarker();
    void referenceLabelsStandClearOfTheData_data();
    void referenceLabelsStandClearOfTheData();
    void viewNeverCutsTheChart();
};

void TestChartView::initTestCase() {
    tolvi::substituteProgramFonts();
}

void TestChartView::seriesLookAsTheLegendNamesThem_data() {
    // The index is the position in the chart: readings at 0 to 2, averages at 3 to 5 in the same
    // order. A measure and its average share a colour, so the width, 1 or 2, is what tells them
    // apart.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width");

    QTest::newRow("systolic") << 0 << u"最高血圧"_s << QColor(255, 0, 0) << 1;
    QTest::newRow("diastolic") << 1 << u"最低血圧"_s << QColor(0, 0, 255) << 1;
    QTest::newRow("pulse") << 2 << u"脈拍数"_s << QColor(0, 128, 0) << 1;
    QTest::newRow("systolic average") << 3 << u"最高血圧(移動平均)"_s << QColor(255, 0, 0) << 2;
    QTest::newRow("diastolic average") << 4 << u"最低血圧(移動平均)"_s << QColor(0, 0, 255) << 2;
    QTest::newRow("pulse average") << 5 << u"脈拍数(移動平均)"_s << QColor(0, 128, 0) << 2;
}

void TestChartView::seriesLookAsTheLegendNamesThem() {
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QColor, colour);
    QFETCH(int, width);

    tolvi::TrendChart view;
    const tolvi::PressureChart* chart = view.pressureChart();
    QCOMPARE(chart->title(), u"血圧グラフ"_s);
    QVERIFY(chart->legend()->isVisible());
    QCOMPARE(chart->legend()->font().pixelSize(), 12);
    // family() gives the name the font was asked for, not the font found on the machine, so this
    // holds even where a substitute is drawn.
    QCOMPARE(chart->legend()->font().family(), u"ＭＳ Ｐ明朝"_s);
    QCOMPARE(chart->valueAxis()->labelsFont().pixelSize(), 12);
    QCOMPARE(chart->animationOptions(), QChart::NoAnimation);
    QCOMPARE(view.rubberBand(), QChartView::NoRubberBand);

    const QLineSeries* line = chart->series(index);
    QCOMPARE(line->name(), title);
    QCOMPARE(line->pen().color(), colour);
    QCOMPARE(line->pen().width(), width);
    QVERIFY(line->isVisible());
}

void TestChartView::toggleHidesAndShowsAMeasure_data() {
    QTest::addColumn<Measure>("measure");
    QTest::addColumn<QColor>("downColour");

    QTest::newRow("最高血圧") << Measure::Systolic << QColor(255, 0, 0);
    QTest::newRow("最低血圧") << Measure::Diastolic << QColor(0, 0, 255);
    QTest::newRow("脈拍数") << Measure::Pulse << QColor(0, 128, 0);
}

void TestChartView::toggleHidesAndShowsAMeasure() {
    QFETCH(Measure, measure);
    QFETCH(QColor, downColour);

    tolvi::TrendChart view;
    // Declared after the view although it is its child: it is destroyed first and takes itself off
    // the view, which would otherwise delete an object on the stack.
    QToolButton toggle(&view);
    toggle.setCheckable(true);
    toggle.setChecked(true);
    QObject::connect(&toggle, &QToolButton::clicked, &view,
                     [&] { view.followMeasureToggle(measure, toggle); });
    // setChecked() does not emit clicked, so the view is told the starting state once by hand.
    // Later clicks arrive through the connection, after the button's checked state has changed.
    view.followMeasureToggle(measure, toggle);
    view.setPoints(readings(10, 80));
    const tolvi::PressureChart* chart = view.pressureChart();
    const QLineSeries* thin = chart->series(tolvi::readingSeries(measure));
    const QLineSeries* thick = chart->series(tolvi::averageSeries(measure));
    QCOMPARE(toggle.palette().color(QPalette::ButtonText), downColour);

    QTest::mouseClick(&toggle, Qt::LeftButton);
    QVERIFY(!toggle.isChecked());
    QVERIFY(!thin->isVisible());
    QVERIFY(!thick->isVisible());
    QCOMPARE(toggle.palette().color(QPalette::ButtonText), QColor(0, 0, 0));
    int shown = 0;
    for (int i = 0; i < tolvi::kSeriesCount; ++i)
        shown += chart->series(i)->isVisible() ? 1 : 0;
    QCOMPARE(shown, 4);

    // Another person: the measure stays hidden but takes the new points.
    const tolvi::ChartPoints other = readings(7, 100);
    view.setPoints(other);
    QVERIFY(!thin->isVisible());
    QVERIFY(!thick->isVisible());

    QTest::mouseClick(&toggle, Qt::LeftButton);
    QVERIFY(thin->isVisible());
    QVERIFY(thick->isVisible());
    QCOMPARE(toggle.palette().color(QPalette::ButtonText), downColour);
    // The points set while the measure was hidden must be there: 7 readings from base 100, not the
    // 10 from base 80.
    QCOMPARE(thin->points(), other.series[static_cast<std::size_t>(tolvi::readingSeries(measure))]);
}

void TestChartView::valueAxisFitsTheShownMeasures() {
    tolvi::TrendChart view;
    tolvi::ChartPoints points = readings(20, 80);
    view.setPoints(points);
    const QValueAxis* axis = view.pressureChart()->valueAxis();
    // 20 readings from base 80 reach 80 + 40 + 19 = 139 in the first measure and go down to 70 in
    // the third.
    QVERIFY(axis->max() >= 80 + 40 + 19);
    QVERIFY(axis->min() <= 80 - 10);

    view.pressureChart()->setMeasureShown(Measure::Systolic, false);
    view.pressureChart()->setMeasureShown(Measure::Pulse, false);
    // Only the 80 to 99 of the middle measure are left, so the axis must come in from both ends,
    // below 120 and above 70, without setPoints() being called again.
    QVERIFY(axis->max() < 80 + 40);
    QVERIFY(axis->max() >= 80 + 19);
    QVERIFY(axis->min() > 80 - 10);
}

void TestChartView::manyPointsGetLegibleDateLabels_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");

    QTest::newRow("a few readings") << 12 << 900;
    QTest::newRow("a few hundred") << 300 << 900;
    // The plot has at most 900 columns here, so 4000 readings exceed two per column and use the
    // band, while the 12 and 300 above keep their points.
    QTest::newRow("years of readings") << 4000 << 900;
    QTest::newRow("years of readings in a small window") << 4000 << 350;
}

void TestChartView::manyPointsGetLegibleDateLabels() {
    QFETCH(int, count);
    QFETCH(int, width);

    tolvi::TrendChart view;
    view.resize(width, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setPoints(readings(count, 80));
    QCoreApplication::processEvents();

    const tolvi::PressureChart* chart = view.pressureChart();
    // The chart keeps every point. Lines with more points than the plot has columns for are
    // drawn as their band, a span per column, with the same lowest and highest values.
    const int columns = int(std::ceil(chart->plotArea().width()));
    auto lowest = [](const QList<QPointF>& ps) {
        return std::min_element(ps.begin(), ps.end(), [](auto a, auto b) { return a.y() < b.y(); })
            ->y();
    };
    auto highest = [](const QList<QPointF>& ps) {
        return std::max_element(ps.begin(), ps.end(), [](auto a, auto b) { return a.y() < b.y(); })
            ->y();
    };
    for (int i = 0; i < tolvi::kSeriesCount; ++i) {
        const QList<QPointF>& all = chart->points().series[std::size_t(i)];
        const QList<tolvi::ColumnSpan>& band = chart->bandOf(i);
        QCOMPARE(all.size(), count);
        // A column's span carries two values, its lowest and its highest, so up to two points per
        // column are kept as a line. For a plot of 800 columns the limit is 1600.
        if (count <= 2 * columns) {
            QVERIFY(band.isEmpty());
            QCOMPARE(chart->series(i)->points(), all);
            continue;
        }
        QVERIFY(chart->series(i)->points().isEmpty());
        // The one extra span is for the right edge: in a plot 800 pixels wide the positions run
        // from 0 to 800, which can touch 801 whole columns.
        QVERIFY(band.size() <= columns + 1);
        // In pixels, y grows downwards: the band's top is the highest value.
        const double top = std::min_element(band.begin(), band.end(), [](auto a, auto b) {
                               return a.low < b.low;
                           })->low;
        const double bottom = std::max_element(band.begin(), band.end(), [](auto a, auto b) {
                                  return a.high < b.high;
                              })->high;
        // QChart::mapToPosition() is not a const method, so the const pointer above will not do.
        // Only the height of the result is used, which makes the x of 0 passed to it arbitrary.
        tolvi::PressureChart* c = view.pressureChart();
        auto pixelY = [c, i](double value) {
            return c->mapToPosition(QPointF(0, value), c->series(i)).y();
        };
        QVERIFY(std::abs(top - pixelY(highest(all))) < 0.01);
        QVERIFY(std::abs(bottom - pixelY(lowest(all))) < 0.01);
    }

    const QList<int> shown = chart->labelledPoints();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last(), count - 1);
    const QRectF plot = chart->plotArea();
    // There is one gap fewer than there are points: 12 points over 880 pixels lie 80 apart. The
    // rows have at least 12 readings, so the divisor is not zero.
    const double spacing = plot.width() / (count - 1);
    const double labelWidth =
        QFontMetricsF(tolvi::PressureChart::labelFont()).horizontalAdvance(u"12/31"_s);
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY2((shown[i] - shown[i - 1]) * spacing > labelWidth, "date labels overlap");
    // Legible is also not too sparse: at least a label for every five label widths.
    QVERIFY(shown.size() >= std::min(count, int(plot.width() / (5 * labelWidth))));
}

void TestChartView::lonePointShowsAsAMarker_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("markers");

    QTest::newRow("one reading") << 1 << true;
    QTest::newRow("two readings") << 2 << false;
    QTest::newRow("no reading") << 0 << false;
}

// A line needs two points: a person's only reading is drawn as a dot in each shown measure's
// colour, and the dots go once a second reading gives the lines something to join.
void TestChartView::lonePointShowsAsAMarker() {
    QFETCH(int, count);
    QFETCH(bool, markers);

    tolvi::TrendChart view;
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setPoints(readings(count, 80));
    view.pressureChart()->setMeasureShown(Measure::Pulse, false);
    QCoreApplication::processEvents();

    const tolvi::PressureChart* chart = view.pressureChart();
    for (int i = 0; i < tolvi::kSeriesCount; ++i)
        QCOMPARE(chart->series(i)->pointsVisible(), markers);
    // The hidden pulse draws nothing, its dot included.
    QCOMPARE(pixelsInPlot(view, QColor(0, 128, 0)), 0);
    for (const QColor& colour : {QColor(255, 0, 0), QColor(0, 0, 255)}) {
        // Blended edge pixels are not counted, so a dot needs at least 9 pure ones, as many as a 3
        // by 3 block.
        const int drawn = pixelsInPlot(view, colour);
        if (count == 0)
            QCOMPARE(drawn, 0);
        else
            QVERIFY2(drawn >= 9, qPrintable(u"%1 pixels of %2"_s.arg(drawn).arg(colour.name())));
    }
}

void TestChartView::referenceLabelsStandClearOfTheData_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("base");

    // From base 80, the 40 readings lie between 70 and 149 and so cross all four lines, at 75, 85,
    // 125 and 135.
    QTest::newRow("readings across the lines") << QSize(700, 320) << 80;
    QTest::newRow("small chart, labels crowd") << QSize(300, 290) << 80;
    // Here the readings run from 190 to 269, so the axis has to stretch down to 75 and the four
    // lines end up close together near the bottom.
    QTest::newRow("readings far above the lines") << QSize(700, 320) << 200;
}

// The values of the reference lines are written right of the plot area, where no line of
// readings passes, each whole inside the chart and none over another.
void TestChartView::referenceLabelsStandClearOfTheData() {
    QFETCH(QSize, size);
    QFETCH(int, base);

    tolvi::TrendChart view;
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    tolvi::PressureChart* chart = view.pressureChart();
    QVERIFY(chart->referenceLabelRects().isEmpty());
    chart->setReferenceLinesShown(true);
    view.setPoints(readings(40, base));
    QCoreApplication::processEvents();

    const QRectF plot = chart->plotArea();
    const QList<QRectF> labels = chart->referenceLabelRects();
    QCOMPARE(labels.size(), 4);
    // Where the lines of readings pass: between their outermost points, inside the plot.
    QPolygonF linePoints;
    // This reads the series' own points, which works because 40 readings are too few for the band;
    // with a band the series would be empty and the bounds with them.
    for (int i = 0; i < tolvi::kSeriesCount; ++i)
        for (const QPointF& point : chart->series(i)->points())
            linePoints << chart->mapToPosition(point, chart->series(i));
    const QRectF seriesBounds = linePoints.boundingRect();
    QVERIFY(plot.adjusted(-1, -1, 1, 1).contains(seriesBounds));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QRectF& label = labels[i];
        QVERIFY2(label.left() >= plot.right(), "a value is written over the plot");
        QVERIFY(!label.intersects(seriesBounds));
        QVERIFY2(chart->rect().contains(label), "a value is cut off at the chart's edge");
        QVERIFY(label.width() >= QFontMetricsF(chart->font()).averageCharWidth());
        for (qsizetype j = i + 1; j < labels.size(); ++j)
            QVERIFY2(!label.intersects(labels[j]), "two values cover each other");
    }
    // Each value stays level with its line where there is room: 135 above 125 above 85 above
    // 75, the dashed threshold first.
    QVERIFY(labels[0].center().y() < labels[2].center().y());
    // The list is ordered 135, 85, 125, 75, so from top to bottom the indexes are 0, 2, 1, 3. A
    // smaller y is higher up.
    QVERIFY(labels[2].center().y() < labels[1].center().y());
    QVERIFY(labels[1].center().y() < labels[3].center().y());

    chart->setReferenceLinesShown(false);
    QCoreApplication::processEvents();
    QVERIFY(chart->referenceLabelRects().isEmpty());
    // The earlier plot is a copy from when the lines were on; a right edge further out now shows
    // that the strip for the values was given back.
    QVERIFY(chart->plotArea().right() > plot.right());
}

// However small the window makes the view, it keeps the room the chart needs, and the
// chart laid out at that size keeps its axes and date labels inside the view.
void TestChartView::viewNeverCutsTheChart() {
    tolvi::TrendChart view;
    QToolButton toggle(&view);
    toggle.setText(u"脈拍数"_s);
    // The button's right edge is at 130 + 60 = 190, the least width the view must keep so as not
    // to cut it.
    toggle.setGeometry(130, 0, 60, 22);
    view.setPoints(readings(30, 80));
    view.pressureChart()->setReferenceLinesShown(true);
    const QSize smallest = view.minimumSize();
    QVERIFY(smallest.width() >= 190);
    view.resize(smallest);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();

    const tolvi::PressureChart* chart = view.pressureChart();
    const QRectF inView = QRectF(view.viewport()->rect());
    QVERIFY2(inView.contains(chart->geometry()), "the chart spills past the view");
    QVERIFY(inView.contains(chart->plotArea()));
    QVERIFY(chart->plotArea().width() >= 100);
    QVERIFY(chart->plotArea().height() >= 60);
    for (const QRectF& label : chart->referenceLabelRects())
        QVERIFY(inView.contains(label));
    // The value axis keeps readable labels: fewer of them, none cut to "...".
    const QStringList texts = visibleTexts(*chart);
    QVERIFY2(!texts.contains(u"..."_s), qPrintable(texts.join(u' ')));
    // toInt() gives 0 for text that is not a whole number, so the title and dates like 01/05 are
    // left out and only plain values above zero count.
    int numbers = 0;
    for (const QString& text : texts)
        numbers += text.toInt() > 0 ? 1 : 0;
    QVERIFY2(numbers >= 2, qPrintable(texts.join(u' ')));
    QVERIFY(!chart->labelledPoints().isEmpty());
}

QTEST_MAIN(TestChartView)
#include "test_chart_view.moc"
