// Printing the chart: one landscape page showing the chart, the printer's orientation left
// as it was, and failures reported.
#include "ui/program_font.h"
#include "views/chart_points.h"
#include "views/chart_printer.h"
#include "views/pressure_chart.h"

#include <QFile>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

using namespace Qt::StringLiterals;
using tolvi::Measure;

// Builds made-up ChartPoints, gives them to a PressureChart and checks the output in one of two
// ways: a PDF from QPrinter is searched as text, or a white QImage is drawn on and its pixels are
// counted by colour. Series m and m + 3 belong to the same measure, a reading line and its average
// line, and x is the index into the labels. Each test makes its own chart, so the font setup in
// initTestCase is all they share. ChartPoints is declared as a metatype so that it can be a column
// of test data.
Q_DECLARE_METATYPE(tolvi::ChartPoints)

namespace {

tolvi::ChartPoints weekOfReadings() {
    tolvi::ChartPoints points;
    // Each row is systolic, diastolic and pulse, in the order of series 0 to 2. The fourth row, x
    // = 3, is the one the gap test removes systolic from.
    const std::array<std::array<int, 3>, 7> days{{{128, 84, 72},
                                                  {135, 88, 70},
                                                  {122, 80, 75},
                                                  {140, 92, 68},
                                                  {131, 86, 71},
                                                  {126, 83, 74},
                                                  {133, 87, 69}}};
    for (std::size_t i = 0; i < days.size(); ++i) {
        for (std::size_t m = 0; m < 3; ++m) {
            points.series[m].append({double(i), double(days[i][m])});
            // The second set lies one below the readings, so the two lines of a measure do not
            // cover each other: day 0 has systolic 128 and 127.
            points.series[m + 3].append({double(i), double(days[i][m] - 1)});
        }
        points.labels.append(u"03/%1"_s.arg(i + 10));
    }
    return points;
}

// Years of readings: more than the printed plot has pixel columns for.
tolvi::ChartPoints yearsOfReadings() {
    tolvi::ChartPoints points;
    for (int i = 0; i < 6'000; ++i) {
        // 37 and 21 share no factor, so the swing takes each value from 0 to 20 once in every 21
        // readings, in a jagged order: 0, 16, 11, ... For i = 1 the row is 141, 88, 70.
        const int swing = (i * 37) % 21;
        const int days[3] = {125 + swing, 80 + swing / 2, 65 + swing / 3};
        for (std::size_t m = 0; m < 3; ++m) {
            points.series[m].append({double(i), double(days[m])});
            points.series[m + 3].append({double(i), double(days[m] - 1)});
        }
        // Labels repeat every 20 readings, from 03/10 to 03/29; the position of a reading comes
        // from its x, not from its label.
        points.labels.append(u"03/%1"_s.arg(i % 20 + 10));
    }
    return points;
}

// Counts exact matches only. A pixel blended with the background by antialiasing is a different
// colour and is left out, so a count of 0 means no pure pixel, not that no paler trace exists.
int pixelsOf(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// Gives an empty array when the file cannot be opened, which the caller's check for the %PDF
// header then turns into a test failure.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// Qt Test runs the private slots as tests, with initTestCase once before them. A slot ending in
// _data is not a test itself: it fills the rows for the slot of the same name, which then runs
// once for each row.
class TestChartPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void printsOneLandscapePageAndRestoresOrientation_data();
    void printsOneLandscapePageAndRestoresOrientation();
    void failedPrintRestoresOrientation();
    void drawingShowsTheShownMeasuresOnly_data();
    void drawingShowsTheShownMeasuresOnly();
    void referenceLinesOnlyWhenSwitchedOn_data();
    void referenceLinesOnlyWhenSwitchedOn();
    void noDefaultPrinterIsAnError();
    void loneReadingIsPrintedAsADot();
    void measureNotMeasuredIsPrintedAsAGap();
};

void TestChartPrint::initTestCase() {
    // Done before any chart exists, so that every test lays out its text with the same font
    // substitutions in place.
    tolvi::substituteProgramFonts();
}

void TestChartPrint::printsOneLandscapePageAndRestoresOrientation_data() {
    QTest::addColumn<QPageLayout::Orientation>("before");
    QTest::newRow("portrait printer") << QPageLayout::Portrait;
    // Starting from landscape as well shows that the earlier setting is put back, rather than
    // portrait being set whatever came before.
    QTest::newRow("landscape printer") << QPageLayout::Landscape;
}

void TestChartPrint::printsOneLandscapePageAndRestoresOrientation() {
    QFETCH(QPageLayout::Orientation, before);

    // The folder and the PDF in it are deleted when the test returns; the copy at the end is the
    // way to keep the page for viewing.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"chart.pdf"_s);
    tolvi::PressureChart chart;
    chart.setPoints(weekOfReadings());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(before);

    tolvi::printChartLandscape(chart, printer, u"Chart1"_s);

    QCOMPARE(printer.pageLayout().orientation(), before);
    QCOMPARE(printer.docName(), u"Chart1"_s);
    const QByteArray bytes = readFile(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    // The lookahead skips /Type /Pages, the node of the page tree, which would otherwise be
    // counted along with the single /Type /Page.
    static const QRegularExpression page(u"/Type\\s*/Page(?!s)"_s);
    QCOMPARE(QString::fromLatin1(bytes).count(page), 1);
    static const QRegularExpression mediaBox(
        u"/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"_s);
    // Latin-1 turns each byte into one character, so binary streams in the PDF cannot upset the
    // search. The two captures are width and height in points: A4 on its side is about 842 by 595.
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(bytes));
    QVERIFY(box.hasMatch());
    QVERIFY2(box.captured(1).toDouble() > box.captured(2).toDouble(), "page is not landscape");
    if (qEnvironmentVariableIsSet("TOLVI_KEEP_CHART_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("TOLVI_KEEP_CHART_PDF"));
}

void TestChartPrint::failedPrintRestoresOrientation() {
    QTemporaryDir dir;
    tolvi::PressureChart chart;
    chart.setPoints(weekOfReadings());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The temporary folder exists but missing/folder inside it is never created, so the output
    // file cannot be opened.
    printer.setOutputFileName(dir.filePath(u"missing/folder/chart.pdf"_s));
    printer.setPageOrientation(QPageLayout::Portrait);

    QVERIFY_THROWS_EXCEPTION(tolvi::PrintError,
                             tolvi::printChartLandscape(chart, printer, u"Chart1"_s));
    // The exception must not skip the step that puts the orientation back, so this is checked
    // after the throw.
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

void TestChartPrint::drawingShowsTheShownMeasuresOnly_data() {
    QTest::addColumn<tolvi::ChartPoints>("points");
    QTest::newRow("a week") << weekOfReadings();
    QTest::newRow("years of readings") << yearsOfReadings();
}

void TestChartPrint::drawingShowsTheShownMeasuresOnly() {
    QFETCH(tolvi::ChartPoints, points);
    tolvi::PressureChart chart;
    chart.setPoints(points);
    // Diastolic is the blue measure. Hiding it must clear blue from the whole page, legend
    // included, since the count below covers every pixel.
    chart.setMeasureShown(Measure::Diastolic, false);
    QImage page(1100, 780, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory; without the fill, leftover pixels could be counted
    // as line colours.
    page.fill(Qt::white);

    tolvi::drawChart(chart, page);

    // Antialiasing blends the edges; every line still has pure pixels along its middle.
    QVERIFY(pixelsOf(page, QColor(255, 0, 0)) > 500);
    QVERIFY(pixelsOf(page, QColor(0, 128, 0)) > 500);
    QCOMPARE(pixelsOf(page, QColor(0, 0, 255)), 0);
    if (qEnvironmentVariableIsSet("TOLVI_KEEP_CHART_PNG"))
        page.save(qEnvironmentVariable("TOLVI_KEEP_CHART_PNG"));
}

// Rows of the image crossed by a line of the colour over at least a quarter of its width;
// antialiasing may spread a line over two rows of paler pixels.
int longLinesOf(const QImage& image, const QColor& colour) {
    int lines = 0;
    for (int y = 0; y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x) {
            // Red or blue blended with white keeps its two other channels equal, so half-covered
            // red (255, 128, 128) still counts, while black, grey and white do not.
            const QColor pixel = image.pixelColor(x, y);
            const bool red =
                pixel.red() > 200 && pixel.green() == pixel.blue() && pixel.green() < 200;
            const bool blue =
                pixel.blue() > 200 && pixel.red() == pixel.green() && pixel.red() < 200;
            // Any colour other than Qt::red is counted as blue.
            count += (colour == Qt::red ? red : blue) ? 1 : 0;
        }
        // On a page 1100 wide a row needs more than 275 such pixels. A zigzag data line crosses a
        // row in short pieces, and a level line fills it.
        lines += count > image.width() / 4 ? 1 : 0;
    }
    return lines;
}

void TestChartPrint::referenceLinesOnlyWhenSwitchedOn_data() {
    QTest::addColumn<bool>("shown");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
}

// Readings well below the thresholds: the value axis grows to show the four lines only
// while they are on, and the printed copy draws them only then, out of the legend.
void TestChartPrint::referenceLinesOnlyWhenSwitchedOn() {
    QFETCH(bool, shown);

    tolvi::PressureChart chart;
    tolvi::ChartPoints points;
    for (int i = 0; i < 10; ++i) {
        // Systolic alternates between 100 and 112 and diastolic runs 60, 65, 70, so the data alone
        // gives the axis no reason to reach 135 and draws no long level line in red or blue.
        const std::array<double, 3> values{100.0 + (i % 2) * 12, 60.0 + (i % 3) * 5, 70.0};
        for (std::size_t m = 0; m < 3; ++m) {
            points.series[m].append({double(i), values[m]});
            points.series[m + 3].append({double(i), values[m]});
        }
        points.labels.append(u"03/%1"_s.arg(i + 10));
    }
    chart.setPoints(points);
    chart.setMeasureShown(Measure::Pulse, false);
    chart.setReferenceLinesShown(shown);
    QImage page(1100, 780, QImage::Format_RGB32);
    page.fill(Qt::white);

    tolvi::drawChart(chart, page);

    // Both sides are bool, so the "off" row also fails if the axis reaches 135 while the lines are
    // hidden.
    QCOMPARE(chart.valueAxis()->max() >= 135, shown);
    QVERIFY(chart.valueAxis()->min() <= 75);
    // PressureChart has a series(index) of its own that hides the inherited one, hence the
    // qualified call. The count stays the same in both rows because the reference lines are not
    // chart series, which would bring legend entries with them.
    QCOMPARE(chart.QChart::series().size(), tolvi::kSeriesCount);
    // Two lines of each colour are expected. The test asks for at least two rows because one line
    // may cover two rows.
    QCOMPARE(longLinesOf(page, Qt::red) >= 2, shown);
    QCOMPARE(longLinesOf(page, Qt::blue) >= 2, shown);
    if (shown && qEnvironmentVariableIsSet("TOLVI_KEEP_CHART_PNG"))
        page.save(qEnvironmentVariable("TOLVI_KEEP_CHART_PNG"));
}

// One reading has no line to draw: the printed chart shows it as a dot of each shown
// measure's colour, beside the legend's own marks that an empty chart has too.
void TestChartPrint::loneReadingIsPrintedAsADot() {
    const auto printed = [](const tolvi::ChartPoints& points) {
        tolvi::PressureChart chart;
        chart.setPoints(points);
        QImage page(1100, 780, QImage::Format_RGB32);
        page.fill(Qt::white);
        tolvi::drawChart(chart, page);
        return page;
    };
    tolvi::ChartPoints one = weekOfReadings();
    // Only x = 0 is left: 128, 84, 72 and the averages 127, 83, 71. The labels are cut to match.
    for (QList<QPointF>& series : one.series)
        series.resize(1);
    one.labels.resize(1);

    const QImage empty = printed({});
    const QImage lone = printed(one);

    // The empty chart's count is the baseline for the legend marks, so the 12 extra pure pixels
    // have to come from the dot.
    for (const QColor& colour : {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0)})
        QVERIFY2(pixelsOf(lone, colour) >= pixelsOf(empty, colour) + 12, qPrintable(colour.name()));
}

// The printed copy breaks a line where the window does: systolic was not measured on the
// week's fourth day, and no red crosses that day's column while blue does.
void TestChartPrint::measureNotMeasuredIsPrintedAsAGap() {
    const QSize size(1100, 780);
    // What of a colour the page shows in the columns around x of the chart laid out at
    // the page's size.
    const auto printedAround = [size](const tolvi::ChartPoints& points, double x) {
        QGraphicsScene scene;
        // The scene takes ownership in addItem and deletes the chart with itself, so the chart is
        // created with new and not on the stack.
        auto* chart = new tolvi::PressureChart;
        scene.addItem(chart);
        chart->setPoints(points);
        chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
        // Runs the layout now instead of at the next event, so that plotArea and mapToPosition
        // below already fit the new geometry.
        chart->layout()->activate();
        QImage page(size, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            painter.setRenderHint(QPainter::Antialiasing);
            // Target and chart have the same size and origin, so one chart unit is one pixel and
            // mapped positions can be used as image columns.
            tolvi::renderChart(*chart, painter, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size));
        }
        const int column = int(std::lround(chart->mapToPosition(QPointF(x, 0)).x()));
        const QRect plot = chart->plotArea().toRect();
        std::pair<int, int> redAndBlue;
        // Five columns allow for rounding and line width, and staying inside the plot keeps the
        // legend's colours out of the count. Paler pixels count too, so a result of 0 rules out
        // even a blended edge.
        for (int c = column - 2; c <= column + 2; ++c)
            for (int y = plot.top(); y <= plot.bottom(); ++y) {
                const QColor pixel = page.pixelColor(c, y);
                redAndBlue.first +=
                    pixel.red() > 200 && pixel.green() == pixel.blue() && pixel.green() < 200;
                redAndBlue.second +=
                    pixel.blue() > 200 && pixel.red() == pixel.green() && pixel.red() < 200;
            }
        return redAndBlue;
    };
    tolvi::ChartPoints gap = weekOfReadings();
    // Takes x = 3 out of the systolic reading and average, so x = 2 is followed by x = 4. The
    // labels keep all seven days, so the day keeps its column.
    for (const int index : {0, 3})
        gap.series[std::size_t(index)].removeAt(3);

    const auto [redWhole, blueWhole] = printedAround(weekOfReadings(), 3);
    const auto [red, blue] = printedAround(gap, 3);
    // Shows that red does cross these columns when nothing is missing; without it, looking in the
    // wrong place would also give 0.
    QVERIFY(redWhole > 0);
    QCOMPARE(red, 0);
    QVERIFY(blue > 0 && blueWhole > 0);
}

void TestChartPrint::noDefaultPrinterIsAnError() {
    // With a default printer the call below would start a real print job, so the test is skipped
    // there.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    tolvi::PressureChart chart;
    try {
        tolvi::printChartOnDefaultPrinter(chart, u"Chart1"_s);
        QFAIL("printing without a printer reported success");
    } catch (const tolvi::PrintError& e) {
        // The text is decoded as UTF-8 and must mention the printer, so an unrelated PrintError
        // does not pass.
        QVERIFY(QString::fromUtf8(e.what()).contains(u"プリンタ"_s));
    }
}

// Supplies main() with the application object that charts and fonts need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestChartPrint)
#include "test_chart_print.moc"
