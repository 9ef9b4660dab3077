// The trend chart in the main window: it follows the person and the time-of-day filter, its
// measure toggles, and printing from the file menu.
#include "app/main_window.h"
#include "children.h"
#include "main_window_fixture.h"
#include "modal_watcher.h"
#include "sqlite_shell.h"
#include "translation/language.h"
#include "views/measurement_grid.h"
#include "views/pressure_chart.h"
#include "views/trend_chart.h"

#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QPrinterInfo>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

using tolvi::MainWindow;
using tolvi::test::child;
using namespace Qt::StringLiterals;
using tolvi::test::ModalWatcher;

namespace {

// Six days of a morning (systolic 120 + day) and an evening (140 + day) reading of 山田, and
// two readings of 阿部.
QStringList sixDays() {
    // The fields of a line are name, date, time-of-day code, systolic, diastolic, pulse and
    // comment; code 1 is a morning reading and 9 an evening one. Day 3, for example, gives 123 for
    // the morning of 2024/02/03 and 143 for its evening.
    QStringList lines;
    for (int day = 1; day <= 6; ++day) {
        lines.append(
            u"山田|2024/02/%1|1|%2|80|70|"_s.arg(day, 2, 10, QLatin1Char('0')).arg(120 + day));
        lines.append(
            u"山田|2024/02/%1|9|%2|90|75|"_s.arg(day, 2, 10, QLatin1Char('0')).arg(140 + day));
    }
    lines.append(u"阿部|2024/03/01|1|150|95|65|"_s);
    lines.append(u"阿部|2024/03/02|1|152|97|66|"_s);
    return lines;
}

// Every value label the chart shows left of its plot must be the value at its own height,
// each label once, evenly spaced from the axis's minimum to its maximum. Empty when they are.
QString wrongValueLabels(const tolvi::PressureChart& chart) {
    const QRectF plot = chart.plotArea();
    const double low = chart.valueAxis()->min();
    const double span = chart.valueAxis()->max() - low;
    QList<std::pair<double, QString>> labels;
    for (const QGraphicsItem* item : chart.scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        const QRectF box = text->sceneBoundingRect();
        if (box.right() > plot.left() + 1 || box.center().y() < plot.top() - box.height() ||
            box.center().y() > plot.bottom() + box.height())
            continue;
        labels.append({box.center().y(), text->toPlainText()});
    }
    std::sort(labels.begin(), labels.end());
    QStringList wrong;
    const double step = chart.valueAxis()->tickInterval();
    const qsizetype ticks = qsizetype(std::lround(span / step)) + 1;
    if (labels.size() != ticks)
        wrong << u"%1 labels for %2 ticks"_s.arg(labels.size()).arg(ticks);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const double at = low + (plot.bottom() - labels[i].first) / plot.height() * span;
        const double expected = chart.valueAxis()->max() - double(i) * step;
        bool number = false;
        const int shown = labels[i].second.toInt(&number);
        // A label stands for a whole value: a tick between two whole values would be cut.
        if (!number || std::abs(shown - at) > step / 4 || std::abs(shown - expected) > 1e-9)
            wrong << u"%1 at %2"_s.arg(labels[i].second).arg(at, 0, 'f', 1);
    }
    return wrong.join(u", "_s);
}

// Pixels of the value axis's band (left of the plot, the height of the plot) that the
// window shows otherwise than the chart drawn afresh: labels or grid lines of an earlier
// layout left on screen. The window may still be drawing: what differs is looked at again
// for half a second.
int staleAxisPixels(QWidget& window, tolvi::TrendChart& view) {
    const auto differing = [&window, &view] {
        const QPoint at = view.viewport()->mapTo(&window, QPoint(0, 0));
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(window.winId(), at.x(), at.y(),
                                              view.viewport()->width(), view.viewport()->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage fresh =
            view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRectF plot = view.pressureChart()->plotArea();
        const QRect band =
            QRect(0, int(plot.top()) - 10, int(plot.left()), int(plot.height()) + 20) &
            shown.rect() & fresh.rect();
        int count = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                count += shown.pixel(x, y) != fresh.pixel(x, y) ? 1 : 0;
        return count;
    };
    int count = differing();
    for (int wait = 0; count > 0 && wait < 50; ++wait) {
        QTest::qWait(10);
        count = differing();
    }
    return count;
}

// Joins the y values with blanks, so that one comparison covers the number, order and value of the
// points. A whole double prints without decimals, 129.0 as "129", so an average that kept its
// fraction would show as a mismatch.
QString yValues(const QLineSeries* series) {
    QStringList values;
    for (const QPointF& p : series->points())
        values.append(QString::number(p.y()));
    return values.join(u' ');
}

// A line's stretches as drawn, each its y values, "|" where the line breaks.
QString lineText(const tolvi::PressureChart& chart, int index) {
    QStringList stretches;
    for (const QLineSeries* segment : chart.segments(index))
        if (segment->count() > 0)
            stretches << yValues(segment);
    return stretches.join(u" | "_s);
}

struct Window : tolvi::test::MainWindowFixture {
    Window()
        : MainWindowFixture(sixDays(), OpenLater) {
        open();
    }
    const tolvi::PressureChart& chart() const {
        return *child<tolvi::TrendChart>(*mainWindow, "chart")->pressureChart();
    }

    ModalWatcher watcher;
};

} // namespace

Q_DECLARE_METATYPE(tolvi::Language)

class TestChartWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chartFollowsTheFilter_data();
    void chartFollowsTheFilter();
    void hiddenMeasureStaysHiddenForAnotherPerson();
    void printingWithoutAPrinterReachesTheExceptionBox();
    void measureNotMeasuredShowsBlankAndLeavesItsPointOut();
    void measureNotMeasuredBreaksOnlyItsOwnLines();
    void valueLabelsStayTrueThroughAnySequenceOfActions_data();
    void valueLabelsStayTrueThroughAnySequenceOfActions();
    void smallestWindowShowsEveryButtonAndTheChart_data();
    void smallestWindowShowsEveryButtonAndTheChart();
};

void TestChartWindow::chartFollowsTheFilter_data() {
    // An index into the buttons array of the test, whose slot 0 is a null filler; a row must
    // therefore use 1, 2 or 3.
    QTest::addColumn<int>("filterButton");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("systolic");
    QTest::addColumn<QString>("systolicAverage");

    QTest::newRow("朝、夜表示: morning left of evening")
        << 3 << u"02/01 02/01 02/02 02/02 02/03 02/03 02/04 02/04 02/05 02/05 02/06 02/06"_s
        << u"121 141 122 142 123 143 124 144 125 145 126 146"_s
        // Averages from the fifth reading on: (121+141+122+142+123)/5 = 129, ...
        << u"121 141 122 142 129 134 130 135 131 136 132 137"_s;
    // The first four points have fewer than five readings up to them and repeat the reading
    // itself. The fifth is (121+122+123+124+125)/5 = 123, the sixth (122+123+124+125+126)/5 = 124.
    QTest::newRow("朝のみ表示: morning readings and morning averages")
        << 1 << u"02/01 02/02 02/03 02/04 02/05 02/06"_s << u"121 122 123 124 125 126"_s
        << u"121 122 123 124 123 124"_s;
    QTest::newRow("夜のみ表示") << 2 << u"02/01 02/02 02/03 02/04 02/05 02/06"_s
                                << u"141 142 143 144 145 146"_s << u"141 142 143 144 143 144"_s;
}

void TestChartWindow::chartFollowsTheFilter() {
    QFETCH(int, filterButton);
    QFETCH(QString, labels);
    QFETCH(QString, systolic);
    QFETCH(QString, systolicAverage);

    Window w;
    QCOMPARE(w.mainWindow->currentName(), u"山田"_s);
    QToolButton* buttons[] = {nullptr, child<QToolButton>(*w.mainWindow, "morningOnlyButton"),
                              child<QToolButton>(*w.mainWindow, "eveningOnlyButton"),
                              child<QToolButton>(*w.mainWindow, "bothTimesButton")};
    QTest::mouseClick(buttons[filterButton], Qt::LeftButton);

    QCOMPARE(w.chart().points().labels.join(u' '), labels);
    // Series 0 holds the systolic readings, series 3 their moving average.
    QCOMPARE(yValues(w.chart().series(0)), systolic);
    QCOMPARE(yValues(w.chart().series(3)), systolicAverage);
    QCOMPARE(w.watcher.seen.size(), 0);
}

void TestChartWindow::hiddenMeasureStaysHiddenForAnotherPerson() {
    Window w;
    MainWindow& mainWindow = *w.mainWindow;
    // Both pointers are taken before the person changes and used afterwards, so the test also
    // needs the chart to keep its series objects and replace only their points.
    const QLineSeries* thin = w.chart().series(0);
    const QLineSeries* thick = w.chart().series(3);

    QTest::mouseClick(child<QToolButton>(mainWindow, "systolicToggle"), Qt::LeftButton);
    QVERIFY(!thin->isVisible());
    QVERIFY(!thick->isVisible());
    QVERIFY(w.chart().series(1)->isVisible());
    // The toggle's caption is black while its measure is hidden and red while it shows.
    QCOMPARE(
        child<QToolButton>(mainWindow, "systolicToggle")->palette().color(QPalette::ButtonText),
        QColor(0, 0, 0));

    // The user chooses 阿部 in the list.
    child<QListWidget>(mainWindow, "personList")
        ->setCurrentRow(child<QListWidget>(mainWindow, "personList")
                            ->row(child<QListWidget>(mainWindow, "personList")
                                      ->findItems(u"阿部"_s, Qt::MatchExactly)
                                      .first()));
    QCOMPARE(mainWindow.currentName(), u"阿部"_s);
    QVERIFY(!thin->isVisible());
    QVERIFY(!thick->isVisible());

    QTest::mouseClick(child<QToolButton>(mainWindow, "systolicToggle"), Qt::LeftButton);
    QVERIFY(thin->isVisible());
    QVERIFY(thick->isVisible());
    // The points are those of 阿部, so the change of person reached the series although they were
    // hidden when it happened.
    QCOMPARE(yValues(thin), u"150 152"_s);
    QCOMPARE(
        child<QToolButton>(mainWindow, "systolicToggle")->palette().color(QPalette::ButtonText),
        QColor(255, 0, 0));
    QCOMPARE(w.watcher.seen.size(), 0);
}

// Readings stored by another program with empty measures: the grid shows those cells blank,
// and the chart leaves their points out instead of drawing them at 0.
void TestChartWindow::measureNotMeasuredShowsBlankAndLeavesItsPointOut() {
    tolvi::test::MainWindowFixture fixture(sixDays(), tolvi::test::MainWindowFixture::OpenLater);
    fixture.shell(u"UPDATE 血圧表 SET 最高血圧 = NULL, 最低血圧 = NULL, 脈拍 = NULL "
                  "WHERE 氏名 = '山田' AND 年月日 = '2024-02-03' AND 回数 = 1;"
                  "UPDATE 血圧表 SET 脈拍 = NULL WHERE 氏名 = '山田' AND 年月日 = '2024-02-05';"_s);
    ModalWatcher watcher;
    fixture.open();
    MainWindow& mainWindow = *fixture.mainWindow;
    const auto& grid = *child<tolvi::MeasurementGrid>(mainWindow, "grid");
    QStringList rows;
    for (int row = 1; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 1; column <= 5; ++column)
            cells << grid.cell(column, row);
        rows << cells.join(u'|');
    }
    QCOMPARE(rows.mid(2, 8),
             (QStringList{u"2024/02/05|夜|145|90|"_s, u"2024/02/05|朝|125|80|"_s,
                          u"2024/02/04|夜|144|90|75"_s, u"2024/02/04|朝|124|80|70"_s,
                          u"2024/02/03|夜|143|90|75"_s, u"2024/02/03|朝|||"_s,
                          u"2024/02/02|夜|142|90|75"_s, u"2024/02/02|朝|122|80|70"_s}));

    const auto& chart = *child<tolvi::TrendChart>(mainWindow, "chart")->pressureChart();
    // The empty morning of 02/03 keeps its place and breaks every line; 02/05's pulse breaks
    // the pulse lines.
    QCOMPARE(chart.points().labels.size(), 12);
    QCOMPARE(lineText(chart, 0), u"121 141 122 142 | 143 124 144 125 145 126 146"_s);
    QCOMPARE(lineText(chart, 2), u"70 75 70 75 | 75 70 75 | 70 75"_s);
    for (int i = 0; i < tolvi::kSeriesCount; ++i) {
        for (const QLineSeries* segment : chart.segments(i))
            for (const QPointF& point : segment->points())
                QVERIFY2(point.y() > 0, qPrintable(segment->name()));
    }
    QCOMPARE(chart.valueAxis()->min() > 0, true);
    QCOMPARE(watcher.seen.size(), 0);
}

// 山田's evening systolic of 02/03 and 02/04 were not measured: the systolic lines break at
// both, the morning of 02/04 between them stands alone as a dot, and the other measures run
// on unbroken. The legend names each line once, also after the measure is hidden and shown.
void TestChartWindow::measureNotMeasuredBreaksOnlyItsOwnLines() {
    tolvi::test::MainWindowFixture fixture(sixDays(), tolvi::test::MainWindowFixture::OpenLater);
    fixture.shell(u"UPDATE 血圧表 SET 最高血圧 = NULL WHERE 氏名 = '山田' AND 回数 = 9 "
                  "AND 年月日 IN ('2024-02-03', '2024-02-04');"_s);
    ModalWatcher watcher;
    fixture.open();
    MainWindow& mainWindow = *fixture.mainWindow;
    mainWindow.resize(900, 700);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QCoreApplication::processEvents();
    auto* view = child<tolvi::TrendChart>(mainWindow, "chart");
    tolvi::PressureChart& chart = *view->pressureChart();

    // x: 0 02/01 朝, 1 02/01 夜, ... 5 02/03 夜, 6 02/04 朝, 7 02/04 夜, ... 11 02/06 夜. The
    // average's window holds an empty systolic from x 5 to 9: there the thick lines take the
    // readings.
    QCOMPARE(chart.points().labels.size(), 12);
    QCOMPARE(lineText(chart, 0), u"121 141 122 142 123 | 124 | 125 145 126 146"_s);
    QCOMPARE(lineText(chart, 3), u"121 141 122 142 129 | 124 | 125 145 126 146"_s);
    for (const int index : {0, 3}) {
        const QList<QLineSeries*> segments = chart.segments(index);
        QVERIFY(segments.size() >= 3);
        for (qsizetype k = 0; k < segments.size(); ++k) {
            QCOMPARE(segments[k]->pen(), chart.series(index)->pen());
            QCOMPARE(segments[k]->pointsVisible(), k == 1);
        }
    }
    for (const int index : {1, 2, 4, 5})
        QCOMPARE(chart.segments(index).first()->count(), 12);

    // On screen: no red in the columns of x 5 and 7, the dot at x 6, blue and green across.
    const auto colours = [&chart, view](double x) {
        const QImage image = view->viewport()->grab().toImage();
        const int column = int(std::lround(chart.mapToPosition(QPointF(x, 0)).x()));
        const QRect plot = chart.plotArea().toRect();
        QSet<QRgb> seen;
        for (int c = column - 1; c <= column + 1; ++c)
            for (int y = plot.top(); y <= plot.bottom(); ++y)
                seen.insert(image.pixel(c, y));
        return seen;
    };
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 128, 0);
    for (const double x : {5.0, 7.0}) {
        const QSet<QRgb> seen = colours(x);
        QVERIFY2(!seen.contains(red), qPrintable(u"red at x %1"_s.arg(x)));
        QVERIFY(seen.contains(blue) && seen.contains(green));
    }
    QVERIFY(colours(6.0).contains(red));
    QVERIFY(colours(3.0).contains(red));

    // One legend entry for each of the six lines, through hiding and showing systolic.
    const auto legendNames = [&chart] {
        QStringList names;
        for (const QLegendMarker* marker : chart.legend()->markers())
            if (marker->isVisible())
                names << marker->label();
        return names;
    };
    const QStringList all{u"最高血圧"_s,           u"最低血圧"_s,           u"脈拍数"_s,
                          u"最高血圧(移動平均)"_s, u"最低血圧(移動平均)"_s, u"脈拍数(移動平均)"_s};
    QCOMPARE(legendNames(), all);
    auto* toggle = child<QToolButton>(mainWindow, "systolicToggle");
    QTest::mouseClick(toggle, Qt::LeftButton);
    for (const int index : {0, 3})
        for (const QLineSeries* segment : chart.segments(index))
            QVERIFY(!segment->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(!colours(3.0).contains(red));
    QVERIFY(!colours(6.0).contains(red));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(legendNames(), all);
    QVERIFY(colours(6.0).contains(red));

    // Another person with no gap, then back: the stretches follow the points.
    auto* list = child<QListWidget>(mainWindow, "personList");
    list->setCurrentRow(list->row(list->findItems(u"阿部"_s, Qt::MatchExactly).first()));
    QCOMPARE(lineText(chart, 0), u"150 152"_s);
    QCOMPARE(legendNames(), all);
    list->setCurrentRow(list->row(list->findItems(u"山田"_s, Qt::MatchExactly).first()));
    QCOMPARE(lineText(chart, 0), u"121 141 122 142 123 | 124 | 125 145 126 146"_s);
    QCOMPARE(legendNames(), all);
    QCOMPARE(watcher.seen.size(), 0);
}

void TestChartWindow::valueLabelsStayTrueThroughAnySequenceOfActions_data() {
    QTest::addColumn<QSize>("size");
    // Narrow windows wrap the legend onto more rows as more measures show, which moves the
    // plot's height with every toggle; low ones leave room for few value labels.
    QTest::newRow("large") << QSize(900, 700);
    QTest::newRow("narrow") << QSize(480, 520);
    QTest::newRow("low") << QSize(700, 330);
}

// The user toggles measures (buttons and the 表示 menu), switches persons and filters and
// shows and hides the reference lines, in a long mixed sequence: after each action every
// value label is the value at its tick, and the screen shows no label or grid line of an
// earlier layout. (Under a real X server a resize after a toggle, a menu item, a person and
// a filter once left old grid lines and labels such as 146, 145, 142 on screen; offscreen
// the window is drawn whole on each resize.)
void TestChartWindow::valueLabelsStayTrueThroughAnySequenceOfActions() {
    QFETCH(QSize, size);
    Window w;
    MainWindow& mainWindow = *w.mainWindow;
    mainWindow.resize(size);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    auto* list = child<QListWidget>(mainWindow, "personList");
    const auto button = [&mainWindow](const char* name) {
        return [&mainWindow, name] {
            QTest::mouseClick(child<QToolButton>(mainWindow, name), Qt::LeftButton);
        };
    };
    const auto menu = [&mainWindow](const char* name) {
        return [&mainWindow, name] {
            child<QAction>(mainWindow, name)->trigger();
        };
    };
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"systolic toggle", button("systolicToggle")},
        {"diastolic toggle", button("diastolicToggle")},
        {"pulse toggle", button("pulseToggle")},
        {"systolic item", menu("systolicAction")},
        {"diastolic item", menu("diastolicAction")},
        {"pulse item", menu("pulseAction")},
        {"reference lines", menu("referenceLinesAction")},
        {"morning only", button("morningOnlyButton")},
        {"evening only", menu("eveningOnlyAction")},
        {"both", button("bothTimesButton")},
        {"other person",
         [list] {
             list->setCurrentRow((list->currentRow() + 1) % list->count());
         }},
        {"lower window",
         [&mainWindow] {
             mainWindow.resize(mainWindow.width(), 330);
         }},
        {"taller window",
         [&mainWindow, size] {
             mainWindow.resize(size);
         }},
    };
    // A fixed walk through the actions, each met after each other.
    auto* view = child<tolvi::TrendChart>(mainWindow, "chart");
    quint32 seed = 35;
    QStringList done;
    for (int step = 0; step < 120; ++step) {
        seed = seed * 1103515245u + 12345u;
        const auto& [name, act] = actions[(seed >> 16) % actions.size()];
        act();
        QCoreApplication::processEvents();
        done << QString::fromLatin1(name);
        const QString wrong = wrongValueLabels(w.chart());
        QVERIFY2(wrong.isEmpty(), qPrintable(done.join(u", "_s) + u": "_s + wrong));
        const int stale = staleAxisPixels(mainWindow, *view);
        QVERIFY2(stale == 0,
                 qPrintable(done.join(u", "_s) + u": %1 stale pixels on screen"_s.arg(stale)));
    }
    QCOMPARE(w.watcher.seen.size(), 0);
}

void TestChartWindow::printingWithoutAPrinterReachesTheExceptionBox() {
    // With a default printer the action would not end in the message box checked below, so the
    // test is skipped there.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    Window w;
    QVERIFY(child<QAction>(*w.mainWindow, "printChartAction")->isEnabled());
    child<QAction>(*w.mainWindow, "printChartAction")->trigger();
    // The count comes before first(), which needs a non-empty list; a failed QCOMPARE leaves the
    // function.
    QCOMPARE(w.watcher.seen.size(), 1);
    QVERIFY(w.watcher.seen.first().text.contains(u"プリンタ"_s));
}

void TestChartWindow::smallestWindowShowsEveryButtonAndTheChart_data() {
    QTest::addColumn<tolvi::Language>("language");
    QTest::newRow("Japanese") << tolvi::Language::Japanese;
    QTest::newRow("English, longer captions") << tolvi::Language::English;
}

// The user drags the window as small as it goes: every tool button still shows whole, and the
// chart keeps its axes inside its frame.
void TestChartWindow::smallestWindowShowsEveryButtonAndTheChart() {
    QFETCH(tolvi::Language, language);
    // Declared before the window, so that the language is set before any caption is made and
    // outlives the window.
    const tolvi::ProgramTranslations translations(language);
    Window w;
    MainWindow& mainWindow = *w.mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // Qt does not shrink a window below its minimum size, so asking for 1 by 1 gives the smallest
    // size a user can reach. The events are processed so that the layout has settled before
    // anything is measured.
    mainWindow.resize(1, 1);
    QCoreApplication::processEvents();
    QVERIFY(mainWindow.width() > 1);
    QCOMPARE(mainWindow.size(), mainWindow.minimumSize());

    // Whole inside each widget that holds it, up to the window.
    const auto shownWhole = [&mainWindow](const QWidget* widget) {
        // Climbs from the widget to the window and compares each geometry, which is in the
        // parent's coordinates, with the parent's own rectangle. The result is empty if nothing is
        // cut off, otherwise it names the first holder that cuts. The widget must lie inside
        // mainWindow, or the climb would run past the top.
        for (const QWidget* part = widget; part != &mainWindow; part = part->parentWidget())
            if (!part->parentWidget()->rect().contains(part->geometry()))
                return widget->objectName() + u" is cut off by "_s +
                       part->parentWidget()->objectName();
        return QString();
    };
    const QList<QToolButton*> buttons = mainWindow.findChildren<QToolButton*>();
    // Keeps the loop below from passing merely because no buttons were found.
    QVERIFY(buttons.size() >= 10);
    for (const QToolButton* button : buttons)
        if (button->isVisibleTo(&mainWindow) && !button->objectName().isEmpty())
            QVERIFY2(shownWhole(button).isEmpty(), qPrintable(shownWhole(button)));
    for (const char* name : {"chart", "grid", "personList"}) {
        const auto* widget = child<QWidget>(mainWindow, name);
        QVERIFY2(shownWhole(widget).isEmpty(), qPrintable(shownWhole(widget)));
    }

    auto* view = child<tolvi::TrendChart>(mainWindow, "chart");
    const tolvi::PressureChart& chart = w.chart();
    QVERIFY2(QRectF(view->viewport()->rect()).contains(chart.geometry()),
             "the chart spills past its frame");
    // A chart squeezed to nothing would still lie inside its frame, so the plot itself must keep
    // some height, its value axis and at least one labelled point.
    QVERIFY(chart.plotArea().height() > 20);
    QVERIFY(chart.valueAxis()->isVisible());
    QVERIFY(!chart.labelledPoints().isEmpty());
    // The variable holds the path of the picture to write; it has no effect on the result of the
    // test.
    if (qEnvironmentVariableIsSet("TOLVI_KEEP_SMALLEST_PNG"))
        mainWindow.grab().save(qEnvironmentVariable("TOLVI_KEEP_SMALLEST_PNG"));
}

QTEST_MAIN(TestChartWindow)
#include "test_chart_window.moc"
