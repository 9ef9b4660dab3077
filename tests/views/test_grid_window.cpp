// The grid in the main window: the time-of-day buttons and the refresh they run.
#include "app/main_window.h"
#include "children.h"
#include "main_window_fixture.h"
#include "modal_watcher.h"
#include "views/measurement_grid.h"

#include <QButtonGroup>
#include <QTest>
#include <QToolButton>
#include <memory>

using tolvi::MainWindow;
using tolvi::test::child;
using tolvi::test::ModalWatcher;

namespace {

// Column 0 to 2 of the rows shown: "number date time-of-day".
QStringList shown(const tolvi::MeasurementGrid& grid) {
    // Row 0 holds the headings, so the readings start at row 1. The caller compares the whole
    // list, so a missing or extra row fails too. A reading without a time text leaves a space at
    // the end of its entry.
    QStringList rows;
    for (int row = 1; row < grid.rowCount(); ++row)
        rows.append(QStringList{grid.cell(0, row), grid.cell(1, row), grid.cell(2, row)}.join(
            QLatin1Char(' ')));
    return rows;
}

// One digit per button in the order morning, evening, both, so "010" means that evening alone is
// down. Two buttons down at once would show as two ones.
QString downButtons(const MainWindow& mainWindow) {
    QString down;
    for (const QToolButton* b : {child<QToolButton>(mainWindow, "morningOnlyButton"),
                                 child<QToolButton>(mainWindow, "eveningOnlyButton"),
                                 child<QToolButton>(mainWindow, "bothTimesButton")})
        down += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return down;
}

} // namespace

class TestGridForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filterButtonsChooseTheRows_data();
    void filterButtonsChooseTheRows();
    void averageOfOneCellFromTheWindow();
};

void TestGridForm::filterButtonsChooseTheRows_data() {
    // The presses are button numbers, clicked in order: 1 for morning, 2 for evening, 3 for both.
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QStringList>("rows");

    // Newest day first, and within a day evening comes before morning. The reading with code 4
    // shows no time text and stands above the morning one. The number in front counts the rows
    // shown, so it changes with the filter.
    const QStringList both{QStringLiteral("1 2024/02/02 夜"), QStringLiteral("2 2024/02/02 朝"),
                           QStringLiteral("3 2024/02/01 "), QStringLiteral("4 2024/02/01 朝")};
    QTest::newRow("at start: morning and evening") << QList<int>{} << QStringLiteral("001") << both;
    // The reading with code 4 stays visible here, and it does under the evening filter as well: a
    // filter hides the opposite time, not the unknown code.
    QTest::newRow("morning only") << QList<int>{1} << QStringLiteral("100")
                                  << QStringList{QStringLiteral("1 2024/02/02 朝"),
                                                 QStringLiteral("2 2024/02/01 "),
                                                 QStringLiteral("3 2024/02/01 朝")};
    // The second press must leave the button down. A button that simply toggled would end as
    // "000".
    QTest::newRow("evening only, then pressed again")
        << QList<int>{2, 2} << QStringLiteral("010")
        << QStringList{QStringLiteral("1 2024/02/02 夜"), QStringLiteral("2 2024/02/01 ")};
    QTest::newRow("back to both") << QList<int>{1, 2, 3} << QStringLiteral("001") << both;
}

void TestGridForm::filterButtonsChooseTheRows() {
    QFETCH(QList<int>, presses);
    QFETCH(QString, down);
    QFETCH(QStringList, rows);

    // Created before the window, so it is already there while the window is built and the buttons
    // are clicked.
    ModalWatcher watcher;
    // The records are given oldest first, the reverse of the order expected in the grid. The
    // reading of 阿部 has the latest date and must still not appear, since the window shows 山田.
    tolvi::test::MainWindowFixture window({QStringLiteral("山田|2024/02/01|1|120|80|70|"),
                                           QStringLiteral("山田|2024/02/01|4|121|81|71|other code"),
                                           QStringLiteral("山田|2024/02/02|1|122|82|72|"),
                                           QStringLiteral("山田|2024/02/02|9|123|83|73|"),
                                           QStringLiteral("阿部|2024/02/03|9|130|90|80|")});
    MainWindow& mainWindow = *window.mainWindow;
    QCOMPARE(mainWindow.currentName(), QStringLiteral("山田"));

    // The null entry fills index 0 so that the press numbers index the array directly. A 0 in the
    // presses would pass a null button to the click.
    QToolButton* buttons[] = {nullptr, child<QToolButton>(mainWindow, "morningOnlyButton"),
                              child<QToolButton>(mainWindow, "eveningOnlyButton"),
                              child<QToolButton>(mainWindow, "bothTimesButton")};
    for (int press : presses)
        QTest::mouseClick(buttons[press], Qt::LeftButton);
    QCOMPARE(downButtons(mainWindow), down);
    QCOMPARE(shown(*child<tolvi::MeasurementGrid>(mainWindow, "grid")), rows);
    QCOMPARE(child<tolvi::MeasurementGrid>(mainWindow, "grid")->cell(6, 0),
             QStringLiteral("移動平均\n最高"));
    QCOMPARE(watcher.seen.size(), 0);
}

void TestGridForm::averageOfOneCellFromTheWindow() {
    ModalWatcher watcher;
    // The five systolic values add up to 623, and 623 / 5 = 124.6 is shown as 124, so the average
    // is cut off, not rounded. The latest three alone would give 126.
    tolvi::test::MainWindowFixture window({QStringLiteral("山田|2024/02/01|1|120|80|70|"),
                                           QStringLiteral("山田|2024/02/02|1|125|80|70|"),
                                           QStringLiteral("山田|2024/02/03|1|130|80|70|"),
                                           QStringLiteral("山田|2024/02/04|1|118|80|70|"),
                                           QStringLiteral("山田|2024/02/05|1|130|80|70|")});
    MainWindow& mainWindow = *window.mainWindow;
    // The average is already in the newest row once the window is up, before the test asks for it.
    QCOMPARE(child<tolvi::MeasurementGrid>(mainWindow, "grid")->cell(6, 1), QStringLiteral("124"));

    // Emptied first, so the 124 found below must come from the call and cannot be the old text.
    child<tolvi::MeasurementGrid>(mainWindow, "grid")->setCell(6, 1, QString());
    // The row is counted from 0 here, without the heading row, so 0 fills row 1 of the grid.
    mainWindow.computeMovingAverage(0, tolvi::Measure::Systolic);
    QCOMPARE(child<tolvi::MeasurementGrid>(mainWindow, "grid")->cell(6, 1), QStringLiteral("124"));
    // The model must hold the same text. Its index takes row before column and has no heading row,
    // so (0, 6) is the cell that the grid calls (6, 1).
    QCOMPARE(
        child<tolvi::MeasurementGrid>(mainWindow, "grid")->model()->index(0, 6).data().toString(),
        QStringLiteral("124"));
}

// The main window and its buttons are widgets, so a full application object is needed here.
QTEST_MAIN(TestGridForm)
#include "test_grid_window.moc"
