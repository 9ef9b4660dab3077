// The grid's cell store, its table model and the grid widget's rows and selection.
#include "views/grid_cell_store.h"
#include "views/grid_fill.h"
#include "views/grid_header_view.h"
#include "views/grid_layout.h"
#include "views/grid_model.h"
#include "views/measurement_grid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

using tolvi::GridCellStore;
using tolvi::GridModel;
using tolvi::MeasurementGrid;

namespace {

// Fills rows 1..n of the grid as a refresh would, with dates counting down.
void showRows(MeasurementGrid& grid, int n) {
    // Fills the cells inside updateCells(), which hands the grid's store to the function. Reading
    // i is dated n - i days after 2024/01/01, so with n = 8 row 1 is 2024/01/09 and row 8 is
    // 2024/01/02. With n = 0 the list is empty and the grid falls back to one blank row.
    grid.updateCells([n](GridCellStore& cells) {
        std::vector<tolvi::Measurement> readings;
        for (int i = 0; i < n; ++i)
            readings.push_back({QStringLiteral("山田"), QDate(2024, 1, 1).addDays(n - i),
                                tolvi::TimeOfDay::Morning, 120 + i, 80, 70, QString()});
        tolvi::fillGridRows(cells, readings, tolvi::TimeOfDayFilter::Both);
    });
}

} // namespace

class TestGridModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellStore_data();
    void cellStore();
    void clearingReachesRowsBeyondTheRowCount();
    void modelFollowsTheStore();
    void modelPassesTheTester();
    void gridStartsWithOneEmptySelectedRow();
    void currentRowMovesUpWhenTheRowsShrink();
    void currentCellStaysInTheDateColumn();
    void layoutGivesWidthsHeightsAndCaptions();
    void gridIsReadOnlyWithWholeRowSelection();
};

void TestGridModel::cellStore_data() {
    // Each step: "set C R TEXT", "number C R VALUE", "day C R yyyy-MM-dd", "clear" or
    // "rows N"; then the cell (column, row) is read.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");

    // Reading is allowed anywhere: a cell never written, a row far below the grid, a negative row
    // or a column past the last one all give an empty text.
    QTest::newRow("never written") << QStringList{} << 3 << 1 << QString();
    QTest::newRow("far beyond any row") << QStringList{} << 9 << 100000 << QString();
    QTest::newRow("negative row") << QStringList{} << 1 << -1 << QString();
    // The columns run from 0 to 9, so 10 is the first one outside.
    QTest::newRow("column beyond the grid")
        << QStringList{QStringLiteral("set 9 1 x")} << 10 << 1 << QString();
    // The row count does not limit what can be stored. Cells below it keep their text, and the
    // next row shows that they come back when the grid grows again.
    QTest::newRow("written beyond the row count")
        << QStringList{QStringLiteral("set 3 40 x")} << 3 << 40 << QStringLiteral("x");
    QTest::newRow("kept when the rows shrink below it and grow back")
        << QStringList{QStringLiteral("rows 10"), QStringLiteral("set 5 8 kept"),
                       QStringLiteral("rows 2"), QStringLiteral("rows 10")}
        << 5 << 8 << QStringLiteral("kept");
    // The blank at the end of the second step matters: split() turns it into an empty fourth word,
    // which is the text to be written.
    QTest::newRow("overwritten with empty text")
        << QStringList{QStringLiteral("set 5 8 x"), QStringLiteral("set 5 8 ")} << 5 << 8
        << QString();
    QTest::newRow("number") << QStringList{QStringLiteral("number 3 2 -118")} << 3 << 2
                            << QStringLiteral("-118");
    // The value is more than 2147483647 and has to be kept in 64 bits.
    QTest::newRow("number beyond 32 bits") << QStringList{QStringLiteral("number 6 2 5000000000")}
                                           << 6 << 2 << QStringLiteral("5000000000");
    // The step gives the day in ISO form while the cell reads with slashes, the year filled up to
    // four digits.
    QTest::newRow("day") << QStringList{QStringLiteral("day 1 2 0987-03-05")} << 1 << 2
                         << QStringLiteral("0987/03/05");
    // 2023 is no leap year, so fromString() returns an invalid date.
    QTest::newRow("invalid day reads empty")
        << QStringList{QStringLiteral("day 1 2 2023-02-29")} << 1 << 2 << QString();
    // A cell holds one value at a time: the last write wins, whether it was text or a number.
    QTest::newRow("text over a number")
        << QStringList{QStringLiteral("number 3 2 118"), QStringLiteral("set 3 2 x")} << 3 << 2
        << QStringLiteral("x");
    QTest::newRow("number over text")
        << QStringList{QStringLiteral("set 3 2 x"), QStringLiteral("number 3 2 7")} << 3 << 2
        << QStringLiteral("7");
    // Clearing has to reach numbers and days as well as plain text.
    QTest::newRow("a cleared number reads empty")
        << QStringList{QStringLiteral("number 3 2 118"), QStringLiteral("clear")} << 3 << 2
        << QString();
    QTest::newRow("a cleared day reads empty")
        << QStringList{QStringLiteral("day 1 2 2024-01-31"), QStringLiteral("clear")} << 1 << 2
        << QString();
}

void TestGridModel::cellStore() {
    QFETCH(QStringList, steps);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, expected);

    GridCellStore cells;
    for (const QString& step : steps) {
        // The words are split at single blanks, so the text of a step cannot contain one. Words
        // after the first are read only in the branch that needs them, as "clear" has none.
        const QStringList w = step.split(QLatin1Char(' '));
        if (w[0] == QLatin1String("rows"))
            cells.setRowCount(w[1].toInt());
        else if (w[0] == QLatin1String("number"))
            cells.setNumber(w[1].toInt(), w[2].toInt(), w[3].toLongLong());
        else if (w[0] == QLatin1String("day"))
            cells.setDay(w[1].toInt(), w[2].toInt(), QDate::fromString(w[3], Qt::ISODate));
        else if (w[0] == QLatin1String("clear"))
            cells.clearDataCells();
        else
            cells.setCell(w[1].toInt(), w[2].toInt(), w[3]);
    }
    QCOMPARE(cells.cell(column, row), expected);
}

void TestGridModel::clearingReachesRowsBeyondTheRowCount() {
    GridCellStore cells;
    cells.setRowCount(4);
    cells.setCell(0, 0, QStringLiteral("通番"));
    cells.setCell(9, 0, QStringLiteral("コメント"));
    for (int row = 1; row <= 30; ++row) {
        cells.setCell(0, row, QString::number(row));
        cells.setCell(9, row, QStringLiteral("c"));
    }
    // Rows 2 to 30 are now outside the row count but still filled. Clearing must reach them too,
    // or their old text would come back as soon as the grid grew.
    cells.setRowCount(2);
    cells.clearDataCells();
    QCOMPARE(cells.cell(9, 30), QString());
    QCOMPARE(cells.cell(9, 1), QString());
    // The number column and the caption row are left alone by clearDataCells(), and so is the row
    // count.
    QCOMPARE(cells.cell(0, 30), QStringLiteral("30"));
    QCOMPARE(cells.cell(9, 0), QStringLiteral("コメント"));
    QCOMPARE(cells.rowCount(), 2);
}

void TestGridModel::modelFollowsTheStore() {
    GridModel model;
    model.setCell(3, 0, QStringLiteral("最高"));
    model.setCell(0, 2, QStringLiteral("2"));
    model.setCell(3, 2, QStringLiteral("125"));
    model.setGridRowCount(4);

    // The store counts the caption row and the model does not: four grid rows are three model
    // rows, and grid row r is model row r - 1.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 10);
    // Row 0 of the store serves as the horizontal header and column 0 as the vertical one, so
    // model row 1 has the number of grid row 2.
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("最高"));
    QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("125"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("2"));
    QVERIFY(!(model.flags(model.index(1, 3)) & Qt::ItemIsEditable));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Row 3 is the last of the four rows and must be announced to the views. Row 30 is stored
    // without a signal, because no model index exists for it.
    model.setCell(4, 3, QStringLiteral("80"));
    QCOMPARE(changed.size(), 1);
    model.setCell(4, 30, QStringLiteral("not shown"));
    QCOMPARE(changed.size(), 1);
}

void TestGridModel::modelPassesTheTester() {
    GridModel model;
    // Attached before the first change, since the tester checks the model at its signals and turns
    // a broken rule into a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCell(1, 0, QStringLiteral("年月日"));
    model.setGridRowCount(12);
    model.setCell(3, 5, QStringLiteral("120"));
    model.setCell(0, 5, QStringLiteral("5"));
    model.setGridRowCount(3);
    // One grid row is the caption row alone, which leaves the model with no rows; 0 goes one below
    // that.
    model.setGridRowCount(1);
    model.setGridRowCount(0);
    model.update([](GridCellStore& cells) {
        cells.setRowCount(8);
        cells.setCell(9, 7, QStringLiteral("x"));
    });
    // The function shrinks the rows and then throws. The exception has to come out of update(),
    // and the model must still end in a consistent state for the tester, with the two rows set
    // before the throw: one row in the model.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, model.update([](GridCellStore& cells) {
        cells.setRowCount(2);
        throw std::runtime_error("read failed");
    }));
    QCOMPARE(model.rowCount(), 1);
}

void TestGridModel::gridStartsWithOneEmptySelectedRow() {
    MeasurementGrid grid;
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.model()->rowCount(), 1);
    // currentRow() counts as the grid does, from 1 below the captions, while the selection model
    // counts from 0.
    QCOMPARE(grid.currentRow(), 1);
    QVERIFY(grid.selectionModel()->isRowSelected(0, {}));
    for (int column = 0; column < 10; ++column)
        QCOMPARE(grid.cell(column, 1), QString());
}

void TestGridModel::currentRowMovesUpWhenTheRowsShrink() {
    MeasurementGrid grid;
    showRows(grid, 8);
    grid.setCurrentRow(5);
    QCOMPARE(grid.currentRow(), 5);

    // An update that leaves the row count alone keeps the current row and its selection.
    grid.updateCells([](GridCellStore& cells) { cells.setCell(9, 5, QStringLiteral("x")); });
    QCOMPARE(grid.currentRow(), 5);
    QVERIFY(grid.selectionModel()->isRowSelected(4, {}));
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);

    // A refresh starts over from one data row, which takes the current row to row 1.
    showRows(grid, 8);
    QCOMPARE(grid.currentRow(), 1);
    QVERIFY(grid.selectionModel()->isRowSelected(0, {}));

    grid.setCurrentRow(6);
    // Three grid rows end at data row 2, so the current row moves up from 6 to 2. Growing to nine
    // rows does not take it back.
    grid.setRowCount(3);
    QCOMPARE(grid.currentRow(), 2);
    grid.setRowCount(9);
    QCOMPARE(grid.currentRow(), 2);
    // The numbers appear in the vertical header, so their own column is hidden.
    QVERIFY(grid.isColumnHidden(0));

    showRows(grid, 0);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.currentRow(), 1);
}

void TestGridModel::currentCellStaysInTheDateColumn() {
    MeasurementGrid grid;
    showRows(grid, 4);
    // Makes a cell in column 5 current, as a click there would. The grid moves the current cell to
    // the date column of the same row, and the whole row stays selected.
    grid.selectionModel()->setCurrentIndex(
        grid.model()->index(2, 5), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(grid.currentIndex().column(), tolvi::gridcol::date);
    QCOMPARE(grid.currentRow(), 3);
    QVERIFY(grid.selectionModel()->isRowSelected(2, {}));
}

void TestGridModel::layoutGivesWidthsHeightsAndCaptions() {
    MeasurementGrid grid;
    // Until setUpGridColumns() runs, the header row is as high as a data row.
    QCOMPARE(grid.headerRowHeight(), tolvi::kDataRowHeight);
    tolvi::setUpGridColumns(grid);
    QCOMPARE(grid.headerRowHeight(), 30);
    QCOMPARE(grid.visualRect(grid.model()->index(0, 1)).height(), 24);
    // The date column is at least 120 pixels, and wide enough for a whole date in the
    // grid's font, 2 pixels in from each side.
    const int dateWidth = grid.visualRect(grid.model()->index(0, 1)).width();
    QVERIFY(dateWidth >= 120);
    QVERIFY(dateWidth >=
            QFontMetrics(tolvi::gridFont()).horizontalAdvance(QStringLiteral("2024/05/20")) + 4);

    // The date width depends on the font, so the measured width stands in the list; the others are
    // fixed. Column 0 is hidden, and Qt's own columnWidth() would give 0 for it, so the widths are
    // read through gridColumnWidth().
    const QList<int> widths{60, dateWidth, 55, 55, 55, 55, 55, 55, 55, 300};
    QList<int> actual;
    for (int column = 0; column < 10; ++column)
        actual.append(grid.gridColumnWidth(column));
    QCOMPARE(actual, widths);
    QCOMPARE(grid.cell(6, 0), QStringLiteral("移動平均\n最高"));
    QCOMPARE(grid.cell(2, 0), QStringLiteral("朝/夜"));
    QCOMPARE(grid.rowCount(), 2);
    // pixelSize() is -1 for a font sized in points, so this also holds the grid to a size in
    // pixels.
    QCOMPARE(grid.font().pixelSize(), 21);
}

void TestGridModel::gridIsReadOnlyWithWholeRowSelection() {
    MeasurementGrid grid;
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    // Fixed sections cannot be dragged to another size by the user, in either direction.
    QCOMPARE(grid.horizontalHeader()->sectionResizeMode(3), QHeaderView::Fixed);
    QCOMPARE(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

// The grid is a widget and needs a QApplication, which this macro creates.
QTEST_MAIN(TestGridModel)
#include "test_grid_model.moc"
