// The chart's points and date labels, computed from grid cells without a window.
#include "views/chart_points.h"
#include "views/grid_cell_store.h"
#include "views/grid_fill.h"
#include "views/trend_chart.h"

#include <QHash>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using tolvi::ChartPoints;

// Registers the type that Layers names further down, so that it can be a column of the layer
// test's data table. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<QList<QRect>>)

namespace {

// Grid rows as the grid shows them, newest first; each row is
// "date,systolic,diastolic,pulse,avgSystolic,avgDiastolic,avgPulse" (averages may be empty).
using GridRows = QStringList;

// Stands in for the grid with texts held in a hash by column and row. It fills column 1 with the
// date and columns 3 to 8 with the six numbers; a cell it was not given, such as one in column 2,
// reads as empty text.
class GridCells {
public:
    // List index 0 becomes grid row 1, the newest reading, since the data rows start below row 0.
    // A line with too few fields gives empty cells, because value() returns an empty string past
    // the end.
    explicit GridCells(const GridRows& rows) {
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList fields = rows[i].split(u',');
            const int row = i + 1;
            cells_.insert({1, row}, fields.value(0));
            // Fields 1 to 3, the readings, go to columns 3 to 5, and fields 4 to 6, the averages,
            // to columns 6 to 8. The average pulse, for example, is field 6 and lands in column 8.
            for (int k = 1; k <= 6; ++k)
                cells_.insert({k + 2, row}, fields.value(k));
        }
    }
    tolvi::CellReader reader() const {
        // The function keeps a pointer to this object and copies no cells, so the GridCells must
        // outlive the reader it hands out.
        return [this](int column, int row) {
            // A missing key gives an empty string, which is what lets a test scan past the last
            // filled row.
            return cells_.value({column, row});
        };
    }

private:
    QHash<QPair<int, int>, QString> cells_;
};

// Joins the y values alone. A point at the wrong x would go unnoticed here, so tests that care
// about gaps use valuesAtEachX instead.
QString yValues(const QList<QPointF>& points) {
    QStringList values;
    for (const QPointF& p : points)
        values.append(QString::number(p.y()));
    return values.join(u' ');
}

// A line's y values at x = 0, 1, ... count - 1, "-" where it has no point; any point
// elsewhere or out of order shows as "?".
QString valuesAtEachX(const QList<QPointF>& points, int count) {
    QStringList values;
    qsizetype next = 0;
    for (int x = 0; x < count; ++x) {
        // The next point is used up only when its x is the one expected. A line holding just the
        // point (1, 121) with a count of 2 gives "- 121".
        if (next < points.size() && points[next].x() == x)
            values.append(QString::number(points[next++].y()));
        else
            values.append(u"-"_s);
    }
    // A misplaced point is not stepped over, so it holds back those after it. They show as "-" and
    // one "?" at the end marks that points were left.
    if (next != points.size())
        values.append(u"?"_s);
    return values.join(u' ');
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each table row. The names must stay paired: a test that fetches columns fails without its data
// slot.
class TestChartPoints : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pointsFromGrid_data();
    void pointsFromGrid();
    void pointsFromFilledRows();
    void cellThatIsNotANumberIsAnError();
    void labelsAreEvenlySpacedAndDoNotTouch_data();
    void labelsAreEvenlySpacedAndDoNotTouch();
    void valueAxisEndsOnRoundTicks_data();
    void valueAxisEndsOnRoundTicks();
    void crowdedColumnsKeepTheirExtremes_data();
    void crowdedColumnsKeepTheirExtremes();
    void yearsOfReadingsFitThePlotWithEveryExtreme();
    void crowdedColumnsBecomeBands_data();
    void crowdedColumnsBecomeBands();
    void yearsOfReadingsBecomeAnUnbrokenBandWithEveryExtreme();
    void laterLayersHideWhatTheyCover_data();
    void laterLayersHideWhatTheyCover();
    void descriptionNamesTheNewestReading_data();
    void descriptionNamesTheNewestReading();
};

// Input rows run newest first, as in the grid, while the expected labels and values run oldest
// first, as on the chart from left to right. Reversing one side without the other breaks the
// table.
void TestChartPoints::pointsFromGrid_data() {
    QTest::addColumn<GridRows>("rows");
    QTest::addColumn<int>("rowsScanned");
    QTest::addColumn<QString>("labels");
    // Thin lines: systolic, diastolic, pulse; thick lines: the same three.
    QTest::addColumn<QStringList>("series");

    // One row is scanned although none is filled, so row 1 reads as empty texts and must give
    // neither a label nor a point.
    QTest::newRow("no rows: every series empty")
        << GridRows{} << 1 << QString() << QStringList{{}, {}, {}, {}, {}, {}};

    QTest::newRow("one row: thick lines lie on the thin ones")
        << GridRows{u"2008/01/05,120,80,70,,,"_s} << 1 << u"01/05"_s
        << QStringList{u"120"_s, u"80"_s, u"70"_s, u"120"_s, u"80"_s, u"70"_s};

    QTest::newRow("four rows: oldest on the left, thick on thin")
        << GridRows{u"2008/01/08,123,83,73,,,"_s, u"2008/01/07,122,82,72,,,"_s,
                    u"2008/01/06,121,81,71,,,"_s, u"2008/01/05,120,80,70,,,"_s}
        << 4 << u"01/05 01/06 01/07 01/08"_s
        << QStringList{u"120 121 122 123"_s, u"80 81 82 83"_s, u"70 71 72 73"_s,
                       u"120 121 122 123"_s, u"80 81 82 83"_s, u"70 71 72 73"_s};

    // Only the newest row carries averages, so the thick lines follow the readings up to x = 3 and
    // end on 124, 81 and 68. The averages are typed in here, not computed: the systolic readings
    // sum to 623, and 623 / 5 = 124.6 stands as 124.
    QTest::newRow("five rows: the newest thick point is the average")
        << GridRows{u"2008/01/09,120,80,70,124,81,68"_s, u"2008/01/08,125,81,66,,,"_s,
                    u"2008/01/07,130,82,67,,,"_s, u"2008/01/06,118,83,68,,,"_s,
                    u"2008/01/05,130,79,69,,,"_s}
        << 5 << u"01/05 01/06 01/07 01/08 01/09"_s
        << QStringList{u"130 118 130 125 120"_s, u"79 83 82 81 80"_s, u"69 68 67 66 70"_s,
                       u"130 118 130 125 124"_s, u"79 83 82 81 81"_s, u"69 68 67 66 68"_s};

    QTest::newRow("months without readings take no room")
        << GridRows{u"2008/03/10,130,85,75,,,"_s, u"2008/01/05,120,80,70,,,"_s} << 2
        << u"01/05 03/10"_s
        << QStringList{u"120 130"_s, u"80 85"_s, u"70 75"_s, u"120 130"_s, u"80 85"_s, u"70 75"_s};

    // The grid shows a day's evening reading above its morning one.
    QTest::newRow("morning left of evening on one day")
        << GridRows{u"2008/03/10,140,90,80,,,"_s, u"2008/03/10,120,80,70,,,"_s} << 2
        << u"03/10 03/10"_s
        << QStringList{u"120 140"_s, u"80 90"_s, u"70 80"_s, u"120 140"_s, u"80 90"_s, u"70 80"_s};

    // Six rows are scanned and one is filled. The five blank ones must not add labels or shift the
    // single point away from x = 0.
    QTest::newRow("rows beyond the shown ones give nothing")
        << GridRows{u"2008/01/05,120,80,70,,,"_s} << 6 << u"01/05"_s
        << QStringList{u"120"_s, u"80"_s, u"70"_s, u"120"_s, u"80"_s, u"70"_s};

    // A measure not measured keeps its row's place for the others; its lines skip that x.
    QTest::newRow("a row without a systolic reading keeps its diastolic and pulse")
        << GridRows{u"2008/01/06,121,81,71,,,"_s, u"2008/01/05,,80,70,,,"_s} << 2
        << u"01/05 01/06"_s
        << QStringList{u"- 121"_s, u"80 81"_s, u"70 71"_s, u"- 121"_s, u"80 81"_s, u"70 71"_s};

    // The row holding only a date still takes x = 1, so the reading after it stays at x = 2 and
    // the six lines share one gap.
    QTest::newRow("a reading with no measure keeps its date and gives no point")
        << GridRows{u"2008/01/07,122,82,72,,,"_s, u"2008/01/06,,,,,,"_s,
                    u"2008/01/05,120,80,70,,,"_s}
        << 3 << u"01/05 01/06 01/07"_s << QStringList{u"120 - 122"_s, u"80 - 82"_s, u"70 - 72"_s,
                                                      u"120 - 122"_s, u"80 - 82"_s, u"70 - 72"_s};

    // Once there is a systolic average, an empty average of another measure falls back to that
    // measure's own reading: 118 is used for systolic, but 80 and 70 for the rest.
    QTest::newRow("systolic average with empty diastolic and pulse averages")
        << GridRows{u"2008/01/05,120,80,70,118,,"_s} << 1 << u"01/05"_s
        << QStringList{u"120"_s, u"80"_s, u"70"_s, u"118"_s, u"80"_s, u"70"_s};

    // The systolic average decides for the whole row. With it empty, the averages 79 and 69 are
    // ignored and the thick lines take the readings 80 and 70. The systolic reading 0 counts as a
    // value, not as a missing one.
    QTest::newRow("no systolic average: readings for all thick lines")
        << GridRows{u"2008/01/05,0,80,70,,79,69"_s} << 1 << u"01/05"_s
        << QStringList{u"0"_s, u"80"_s, u"70"_s, u"0"_s, u"80"_s, u"70"_s};

    QTest::newRow("signed numbers")
        << GridRows{u"2008/01/05,-5,+7,0,,,"_s} << 1 << u"01/05"_s
        << QStringList{u"-5"_s, u"7"_s, u"0"_s, u"-5"_s, u"7"_s, u"0"_s};

    // A label is the date text from its sixth character on: "2008/1" gives "1" and "2008" gives
    // nothing. The older row comes first, so joining the empty label and "1" with a space gives "
    // 1".
    QTest::newRow("short date texts give what they have from the sixth character")
        << GridRows{u"2008/1,120,80,70,,,"_s, u"2008,121,81,71,,,"_s} << 2 << u" 1"_s
        << QStringList{u"121 120"_s, u"81 80"_s, u"71 70"_s, u"121 120"_s, u"81 80"_s, u"71 70"_s};
}

void TestChartPoints::pointsFromGrid() {
    QFETCH(GridRows, rows);
    QFETCH(int, rowsScanned);
    QFETCH(QString, labels);
    QFETCH(QStringList, series);

    // A named variable, because the readers taken from it below refer back to it.
    const GridCells cells(rows);
    const ChartPoints points = tolvi::chartPointsFromCells(cells.reader(), rowsScanned);

    QCOMPARE(points.labels.join(u' '), labels);
    for (int s = 0; s < tolvi::kSeriesCount; ++s) {
        const QList<QPointF>& line = points.series[static_cast<std::size_t>(s)];
        // The line is laid out over points.count() places rather than over its own length, so a
        // reading missing at either end shows as "-" too.
        QCOMPARE(valuesAtEachX(line, points.count()), series[s]);
    }

    // The same texts in the grid's own cell store give the same points.
    tolvi::GridCellStore store;
    const tolvi::CellReader reader = cells.reader();
    for (int row = 1; row <= rows.size(); ++row) {
        // Copies the columns of the store including those the test rows leave out, which are
        // written as empty text. Both overloads of chartPointsFromCells thus see the same cells.
        for (int column = 0; column < tolvi::GridCellStore::kColumnCount; ++column)
            store.setCell(column, row, reader(column, row));
    }
    const ChartPoints fromStore = tolvi::chartPointsFromCells(store, rowsScanned);
    QCOMPARE(fromStore.labels, points.labels);
    QCOMPARE(fromStore.series, points.series);
}

// Compares two ways into the same rows: the overload that takes the store itself, and the one that
// is given only cell texts. A difference between stored values and their texts would show up here.
void TestChartPoints::pointsFromFilledRows() {
    // Rows the program fills keep numbers and days; the points and labels are the ones
    // their texts give.
    const std::vector<tolvi::Measurement> newestFirst{
        {u"山田"_s, QDate(2024, 2, 9), tolvi::TimeOfDay::Evening, 131, 85, 66, u"a"_s},
        {u"山田"_s, QDate(987, 12, 31), tolvi::TimeOfDay::Morning, 120, 80, 70, QString()}};
    tolvi::GridCellStore store;
    const int n = tolvi::fillGridRows(store, newestFirst, tolvi::TimeOfDayFilter::Both);
    // The averages are written into the store before either set of points is taken, so both calls
    // read the same finished rows.
    tolvi::computeMovingAverages(store, n, 1);
    const ChartPoints typed = tolvi::chartPointsFromCells(store, n);
    const ChartPoints asText = tolvi::chartPointsFromCells(
        [&store](int column, int row) { return store.cell(column, row); }, n);
    QCOMPARE(typed.labels, (QStringList{u"12/31"_s, u"02/09"_s}));
    QCOMPARE(asText.labels, typed.labels);
    QCOMPARE(typed.series, asText.series);
    // With just two rows the thick systolic line still shows the readings themselves, the older
    // 120 and then 131.
    QCOMPARE(yValues(typed.series[tolvi::averageSeries(tolvi::Measure::Systolic)]), u"120 131"_s);
}

// An empty cell leaves a gap in its line, but text that is no number has to throw, so that a
// damaged value is not drawn as a missing one.
void TestChartPoints::cellThatIsNotANumberIsAnError() {
    const GridCells cells({u"2008/01/05,120,abc,70,,,"_s});
    QVERIFY_THROWS_EXCEPTION(tolvi::GridValueError, tolvi::chartPointsFromCells(cells.reader(), 1));
}

void TestChartPoints::labelsAreEvenlySpacedAndDoNotTouch_data() {
    QTest::addColumn<int>("pointCount");
    QTest::addColumn<double>("plotWidth");
    QTest::addColumn<double>("labelWidth");
    QTest::addColumn<int>("expectedLabels");

    QTest::newRow("no points") << 0 << 600.0 << 40.0 << 0;
    QTest::newRow("one point") << 1 << 600.0 << 40.0 << 1;
    QTest::newRow("few points: all labelled") << 10 << 600.0 << 40.0 << 10;
    QTest::newRow("just fits") << 16 << 600.0 << 40.0 << 16;
    // 17 points over 600 are 37.5 apart, less than the label width of 40, so the stride becomes 2.
    // Labels at 16, 14 and so on down to 0 make 9. With 16 points the spacing is exactly 40 and
    // each point keeps its label.
    QTest::newRow("one too many to label all") << 17 << 600.0 << 40.0 << 9;
    // The spacing is 1200 / 4999, about 0.24, so a stride of 167 is the first to reach 40.
    // Counting back from point 4999 gives 30 labels.
    QTest::newRow("years of readings") << 5000 << 1200.0 << 40.0 << 30;
    QTest::newRow("narrow chart") << 3000 << 150.0 << 40.0 << 4;
    // With no width there is no spacing to work from, and the expected result falls back to one
    // label, on the newest point.
    QTest::newRow("not laid out yet: the newest only") << 300 << 0.0 << 40.0 << 1;
}

void TestChartPoints::labelsAreEvenlySpacedAndDoNotTouch() {
    QFETCH(int, pointCount);
    QFETCH(double, plotWidth);
    QFETCH(double, labelWidth);
    QFETCH(int, expectedLabels);

    const int stride = tolvi::labelStride(pointCount, plotWidth, labelWidth);
    const QList<int> shown = tolvi::labelledPoints(pointCount, stride);

    QCOMPARE(shown.size(), expectedLabels);
    // Leaves before last() and first(), which must not be called on an empty list.
    if (shown.isEmpty())
        return;
    // The labels are anchored at the newest point and counted back from it, so what is left over
    // falls at the old end and the first label need not be on point 0.
    QCOMPARE(shown.last(), pointCount - 1);
    QVERIFY(shown.first() >= 0);
    for (int i = 1; i < shown.size(); ++i)
        QCOMPARE(shown[i] - shown[i - 1], stride);
    // One point has no neighbour, and its spacing would divide by zero; a width of 0 has no
    // spacing to compare with.
    if (pointCount >= 2 && plotWidth > 0) {
        const double spacing = plotWidth / (pointCount - 1);
        QVERIFY2(stride * spacing >= labelWidth, "neighbouring labels overlap");
        // The next smaller stride has to be too tight, which pins the stride to the smallest that
        // fits. For 17 points a stride of 2 gives 75, while 1 gives 37.5, below 40.
        QVERIFY2(stride == 1 || (stride - 1) * spacing < labelWidth,
                 "labels are sparser than they need to be");
    }
}

void TestChartPoints::valueAxisEndsOnRoundTicks_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("ticks");

    // 58 and 181 widen to the nearest multiples of 50, and 50, 100, 150, 200 make 4 ticks.
    QTest::newRow("pulse to systolic") << 58.0 << 181.0 << 50.0 << 200.0 << 4;
    // Equal ends would give an axis without height, so it is widened by 1 on both sides.
    QTest::newRow("one value") << 120.0 << 120.0 << 119.0 << 121.0 << 3;
    QTest::newRow("a narrow band keeps whole steps") << 120.0 << 122.0 << 120.0 << 122.0 << 3;
    QTest::newRow("zero and below") << -5.0 << 0.0 << -5.0 << 0.0 << 6;
    QTest::newRow("a wide spread") << 0.0 << 1234.0 << 0.0 << 1500.0 << 4;
}

void TestChartPoints::valueAxisEndsOnRoundTicks() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, ticks);

    // The last argument is 6, and no row of the table expects more ticks than that; the one from
    // -5 to 0 uses all 6 with a step of 1.
    const tolvi::AxisRange range = tolvi::roundAxisRange(low, high, 6);
    QCOMPARE(range.min, min);
    QCOMPARE(range.max, max);
    QCOMPARE(range.tickCount, ticks);
}

namespace {

// Uses the list index as x, so the number before the colon in the expected texts tells which input
// point was kept.
QList<QPointF> indexedPoints(const QList<int>& ys) {
    QList<QPointF> points;
    for (int i = 0; i < ys.size(); ++i)
        points.append(QPointF(i, ys[i]));
    return points;
}

QString xyValues(const QList<QPointF>& points) {
    QStringList values;
    for (const QPointF& p : points)
        values.append(u"%1:%2"_s.arg(p.x()).arg(p.y()));
    return values.join(u' ');
}

// Writes a span as "column:low-high"; "1:5-10" is column 1 covering 5 to 10.
QString spanValues(const QList<tolvi::ColumnSpan>& spans) {
    QStringList values;
    for (const tolvi::ColumnSpan& span : spans)
        values.append(u"%1:%2-%3"_s.arg(span.column).arg(span.low).arg(span.high));
    return values.join(u' ');
}

} // namespace

void TestChartPoints::crowdedColumnsKeepTheirExtremes_data() {
    QTest::addColumn<QList<int>>("ys");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("kept");

    QTest::newRow("fewer points than columns are all kept")
        << QList<int>{5, 9, 1, 7, 5} << 10 << u"0:5 1:9 2:1 3:7 4:5"_s;
    // A column count of 0 must not lose points or divide by zero; the line comes back unthinned.
    QTest::newRow("a plot not laid out yet gets every point")
        << QList<int>{5, 9, 1, 7, 5} << 0 << u"0:5 1:9 2:1 3:7 4:5"_s;
    // The 12 points split into 0 to 5 and 6 to 11. The first half keeps its low 0:5 and high 3:9,
    // the second its high 6:5 and low 8:1, and the very last point 11:5 is added. Among equal
    // values the earliest is kept.
    QTest::newRow("a peak and a dip in crowded columns stay, in order")
        << QList<int>{5, 5, 5, 9, 5, 5, 5, 5, 1, 5, 5, 5} << 2 << u"0:5 3:9 6:5 8:1 11:5"_s;
    // Within a column the kept points follow x, not low before high or the reverse. Here the dip
    // at 1 precedes the peak at 4, and point 0 stays only because it starts the line.
    QTest::newRow("a dip before a peak keeps its order")
        << QList<int>{5, 2, 5, 5, 8, 5, 5, 5, 5, 5, 5, 5} << 2 << u"0:5 1:2 4:8 6:5 11:5"_s;
    // In a flat column the lowest and highest are the same point, which is kept once: 0:7 and 5:7,
    // followed by the end point 9:7.
    QTest::newRow("a flat line keeps its first and last point")
        << QList<int>{7, 7, 7, 7, 7, 7, 7, 7, 7, 7} << 2 << u"0:7 5:7 9:7"_s;
}

void TestChartPoints::crowdedColumnsKeepTheirExtremes() {
    QFETCH(QList<int>, ys);
    QFETCH(int, columns);
    QFETCH(QString, kept);

    QCOMPARE(xyValues(tolvi::pointsForColumns(indexedPoints(ys), columns)), kept);
}

void TestChartPoints::yearsOfReadingsFitThePlotWithEveryExtreme() {
    QList<int> ys;
    // The base values cycle through 110 to 150. One spike at 6543 (110 + 27 + 90 = 227) and one
    // dip at 77 (110 + 20 - 60 = 70) stand far outside, so dropping either is sure to show.
    for (int i = 0; i < 10'000; ++i)
        ys.append(110 + (i * 37) % 41 + (i == 6'543 ? 90 : 0) - (i == 77 ? 60 : 0));
    const QList<QPointF> all = indexedPoints(ys);
    constexpr int kColumns = 350;
    const QList<QPointF> kept = tolvi::pointsForColumns(all, kColumns);

    // At most a low and a high for each column, plus the first and last point of the line: 702
    // points for 350 columns.
    QVERIFY(kept.size() <= 2 * kColumns + 2);
    QCOMPARE(kept.constFirst(), all.constFirst());
    QCOMPARE(kept.constLast(), all.constLast());
    // Every pixel column shows the same lowest and highest value as with all points.
    auto extremesPerColumn = [](const QList<QPointF>& points) {
        QHash<int, QPair<double, double>> extremes;
        for (const QPointF& p : points) {
            // The last point, x = 9999, would compute to column 350, one past the end, so it is
            // put into column 349.
            const int column = std::min(kColumns - 1, int(p.x() / 9'999.0 * kColumns));
            auto it = extremes.find(column);
            if (it == extremes.end())
                extremes.insert(column, {p.y(), p.y()});
            else
                *it = {std::min(it->first, p.y()), std::max(it->second, p.y())};
        }
        return extremes;
    };
    QCOMPARE(extremesPerColumn(kept), extremesPerColumn(all));
}

void TestChartPoints::crowdedColumnsBecomeBands_data() {
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QTransform>("toPixels");
    QTest::addColumn<QString>("spans");

    QTest::newRow("points in one column")
        << QList<QPointF>{{0.2, 5}, {0.5, 9}, {0.9, 1}} << QTransform() << u"0:1-9"_s;
    // The line between the points crosses x = 1 at y = 5. Both columns reach that value, so their
    // bands meet without a gap.
    QTest::newRow("a step across an edge reaches the crossing in both columns")
        << QList<QPointF>{{0.5, 0}, {1.5, 10}} << QTransform() << u"0:0-5 1:5-10"_s;
    // Columns 1 and 2 hold no point of their own. Their spans come from the crossings at x = 1, 2
    // and 3, where y is 5, 15 and 25.
    QTest::newRow("a step over several columns reaches each")
        << QList<QPointF>{{0.5, 0}, {3.5, 30}} << QTransform() << u"0:0-5 1:5-15 2:15-25 3:25-30"_s;
    QTest::newRow("crowded columns keep their peak and dip")
        << QList<QPointF>{{0.1, 5}, {0.3, 9}, {0.6, 5}, {0.9, 5}, {1.1, 5}, {1.4, 1}, {1.8, 5}}
        << QTransform() << u"0:5-9 1:1-5"_s;
    // The transform maps x to 0.2x + 0.5 and y to 200 - y, so the points land at (0.5, 100) and
    // (2.5, 150). The slope of 25 a pixel gives 112.5 and 137.5 at the edges. Low is the smaller
    // pixel value, the upper end on screen.
    QTest::newRow("values placed in pixels, y downwards")
        << QList<QPointF>{{0, 100}, {10, 50}} << QTransform(0.2, 0, 0, -1, 0.5, 200)
        << u"0:100-112.5 1:112.5-137.5 2:137.5-150"_s;
    QTest::newRow("no points") << QList<QPointF>{} << QTransform() << QString();
}

void TestChartPoints::crowdedColumnsBecomeBands() {
    QFETCH(QList<QPointF>, points);
    QFETCH(QTransform, toPixels);
    QFETCH(QString, spans);

    QCOMPARE(spanValues(tolvi::columnSpans(points, toPixels)), spans);
}

void TestChartPoints::yearsOfReadingsBecomeAnUnbrokenBandWithEveryExtreme() {
    QList<int> ys;
    for (int i = 0; i < 10'000; ++i)
        ys.append(110 + (i * 37) % 41 + (i == 6'543 ? 90 : 0) - (i == 77 ? 60 : 0));
    constexpr int kColumns = 350;
    // The scale puts the last point at x = 349.5, inside column 349. Scaling by the full 350 would
    // place it on the edge of a further column and break the count below.
    const QList<tolvi::ColumnSpan> spans =
        tolvi::columnSpans(indexedPoints(ys), QTransform::fromScale((kColumns - 0.5) / 9'999.0, 1));

    QCOMPARE(spans.size(), kColumns);
    double lowest = spans.constFirst().low;
    double highest = spans.constFirst().high;
    for (qsizetype c = 1; c < spans.size(); ++c) {
        QCOMPARE(spans[c].column, spans[c - 1].column + 1);
        // Neighbouring spans must overlap or at least touch, checked from both sides because the
        // line may rise or fall between them.
        QVERIFY2(spans[c].low <= spans[c - 1].high && spans[c - 1].low <= spans[c].high,
                 "neighbouring columns leave a gap in the band");
        lowest = std::min(lowest, spans[c].low);
        highest = std::max(highest, spans[c].high);
    }
    // The dip at index 77 comes to 70 and the spike at 6543 to 227. The remainder is taken before
    // the sum, so these follow the formula that built the values.
    QCOMPARE(lowest, 110.0 - 60 + 77 * 37 % 41);
    QCOMPARE(highest, 110.0 + 90 + 6'543 * 37 % 41);
}

using Layers = std::vector<QList<QRect>>;

// Which layer colours each pixel: filled one over the other in order, the last one over it.
QHash<QPoint, int> paintedBy(const Layers& layers) {
    QHash<QPoint, int> painted;
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        for (const QRect& rect : layers[layer]) {
            // right() and bottom() are the last pixels inside a QRect, so the loops include them.
            // Writing to the same key again replaces the earlier layer, as painting over it would.
            for (int x = rect.left(); x <= rect.right(); ++x)
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    painted[QPoint(x, y)] = int(layer);
        }
    }
    return painted;
}

void TestChartPoints::laterLayersHideWhatTheyCover_data() {
    QTest::addColumn<Layers>("layers");
    QTest::addColumn<int>("pixelsFilled");

    QTest::newRow("nothing") << Layers{{}, {}} << 0;
    QTest::newRow("apart") << Layers{{QRect(0, 0, 1, 3)}, {QRect(1, 0, 1, 3)}} << 6;
    QTest::newRow("a later one inside an earlier one")
        << Layers{{QRect(0, 0, 1, 10)}, {QRect(0, 4, 1, 2)}} << 10;
    QTest::newRow("an earlier one inside a later one")
        << Layers{{QRect(0, 4, 1, 2)}, {QRect(0, 0, 1, 10)}} << 10;
    // The first layer covers 10 + 10 pixels less 3 shared in column 1, which is 17. The later
    // rectangle adds 6 less the 1 it shares in column 2, making 22. This covers overlap within a
    // layer as well as between layers.
    QTest::newRow("wide rectangles overlapping their neighbours")
        << Layers{{QRect(0, 0, 2, 5), QRect(1, 2, 2, 5)}, {QRect(2, 0, 2, 3)}} << 22;
    // The last layer takes rows 5 to 14. That leaves rows 3 and 4 to the middle one and rows 0 to
    // 2 and 15 to 19 to the first: 10 + 2 + 8 = 20.
    QTest::newRow("three layers over one column")
        << Layers{{QRect(5, 0, 1, 20)}, {QRect(5, 3, 1, 4)}, {QRect(5, 5, 1, 10)}} << 20;
    QTest::newRow("a layer left empty")
        << Layers{{QRect(0, 0, 3, 3)}, {}, {QRect(1, 1, 1, 1)}} << 9;
}

void TestChartPoints::laterLayersHideWhatTheyCover() {
    QFETCH(Layers, layers);
    QFETCH(int, pixelsFilled);

    const Layers parts = tolvi::uncoveredParts(layers);
    // A layer that is empty or wholly hidden still keeps its place, since a layer's index is what
    // links its parts to it.
    QCOMPARE(parts.size(), layers.size());
    // Equal pictures alone would also hold for the untouched input; the pixel count below is what
    // proves that hidden parts were removed.
    QCOMPARE(paintedBy(parts), paintedBy(layers));
    int filled = 0;
    for (const QList<QRect>& layer : parts)
        for (const QRect& rect : layer) {
            // Parts are one pixel wide, so the heights can be added up as an area.
            QCOMPARE(rect.width(), 1);
            filled += rect.height();
        }
    QCOMPARE(filled, pixelsFilled); // each pixel once
}

// Runs the slots without creating an application object, so tests added here must not need widgets
// or anything else that relies on one.
QTEST_APPLESS_MAIN(TestChartPoints)
// What a screen reader hears of the chart: the person, the period and the newest reading,
// whose empty measures are left out, and a newest reading with none at all said so.
void TestChartPoints::descriptionNamesTheNewestReading_data() {
    // An empty optional stands for a reading whose systolic value was not measured, which 0 could
    // not express.
    QTest::addColumn<std::optional<int>>("newestSystolic");
    QTest::addColumn<QString>("expected");
    QTest::newRow("measured") << std::optional<int>(128)
                              << u"母さんの血圧。2008/01/04 から 2008/01/05 まで 2 回の測定。"
                                 "最新は 2008/01/05 朝、最高血圧 128。"_s;
    QTest::newRow("not measured") << std::optional<int>()
                                  << u"母さんの血圧。2008/01/04 から 2008/01/05 まで 2 回の測定。"
                                     "最新は 2008/01/05 朝、測定値はありません。"_s;
}

void TestChartPoints::descriptionNamesTheNewestReading() {
    QFETCH(std::optional<int>, newestSystolic);
    QFETCH(QString, expected);
    tolvi::ChartPoints points;
    // Labels, days and times of day run in parallel: index 1 is the newest reading in all three,
    // and a point belongs to it by having x = 1.
    points.labels = {u"01/04"_s, u"01/05"_s};
    points.days = {QDate(2008, 1, 4), QDate(2008, 1, 5)};
    points.timesOfDay = {u"夜"_s, u"朝"_s};
    QList<QPointF>& systolic =
        points.series[std::size_t(tolvi::readingSeries(tolvi::Measure::Systolic))];
    systolic.append(QPointF(0, 131));
    // Without a value no point is added, so the line's last point is the older 131 at x = 0. The
    // description has to go by x and must not report 131 as the newest. The other measures have no
    // points and stay out of the text.
    if (newestSystolic)
        systolic.append(QPointF(1, *newestSystolic));
    QCOMPARE(tolvi::chartDescription(u"母"_s, points), expected);
}

#include "test_chart_points.moc"
