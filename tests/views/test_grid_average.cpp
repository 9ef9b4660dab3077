// The moving average of one grid cell, computed from the cells below it.
#include "views/grid_cell_store.h"
#include "views/grid_fill.h"

#include <QTest>

using tolvi::GridCellStore;

namespace {

// Writes `values` into column 3 from row 1 down.
GridCellStore systolicColumn(const QStringList& values) {
    // Row 0 is the caption row, so five values make six rows and value i lands in row i + 1.
    GridCellStore cells;
    cells.setRowCount(static_cast<int>(values.size()) + 1);
    for (int i = 0; i < values.size(); ++i)
        cells.setCell(3, i + 1, values[i]);
    return cells;
}

QStringList repeated(const QString& value, int count) {
    QStringList values;
    for (int i = 0; i < count; ++i)
        values.append(value);
    return values;
}

} // namespace

// computeMovingAverage counts readings from 0 while the grid counts data rows from 1: reading i
// averages rows i + 1 to i + 5 and writes to row i + 1. The systolic values are in column 3 and
// their average goes to column 6.
class TestGridAverage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void average_data();
    void average();
    void writesOnlyItsOwnCell();
    void textThatIsNotANumberFails();
    void columnsAreAveragedIndependently();
};

void TestGridAverage::average_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("i");
    // An empty text means that the average cell must stay unwritten.
    QTest::addColumn<QString>("expected");

    const QString max = QStringLiteral("2147483647");
    const QString min = QStringLiteral("-2147483648");

    QTest::newRow("four values: no average")
        << QStringList{QStringLiteral("120"), QStringLiteral("125"), QStringLiteral("130"),
                       QStringLiteral("118")}
        << 0 << QString();
    QTest::newRow("623 / 5 truncates to 124")
        << QStringList{QStringLiteral("120"), QStringLiteral("125"), QStringLiteral("130"),
                       QStringLiteral("118"), QStringLiteral("130")}
        << 0 << QStringLiteral("124");
    QTest::newRow("405 / 5 is 81")
        << QStringList{QStringLiteral("80"), QStringLiteral("82"), QStringLiteral("79"),
                       QStringLiteral("81"), QStringLiteral("83")}
        << 0 << QStringLiteral("81");
    QTest::newRow("629 / 5 truncates to 125, never rounds")
        << QStringList{QStringLiteral("125"), QStringLiteral("125"), QStringLiteral("125"),
                       QStringLiteral("125"), QStringLiteral("129")}
        << 0 << QStringLiteral("125");
    // The exact quotient is -125.8. Integer division in C++ drops the fraction and gives -125,
    // where rounding down would give -126.
    QTest::newRow("-629 / 5 truncates toward zero")
        << QStringList{QStringLiteral("-125"), QStringLiteral("-125"), QStringLiteral("-125"),
                       QStringLiteral("-125"), QStringLiteral("-129")}
        << 0 << QStringLiteral("-125");
    // i = 1 skips the 999 in row 1: (100+100+100+100+105)/5 = 101. A window starting one row too
    // early would give 1399/5 = 279.
    QTest::newRow("window of row 2 covers rows 2 to 6")
        << QStringList{QStringLiteral("999"), QStringLiteral("100"), QStringLiteral("100"),
                       QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("105")}
        << 1 << QStringLiteral("101");
    // The window is rows 2 to 6, but the five values end in row 5. Row 6 reads as empty, and four
    // values are not enough.
    QTest::newRow("window reaching the empty row after the last")
        << QStringList{QStringLiteral("120"), QStringLiteral("125"), QStringLiteral("130"),
                       QStringLiteral("118"), QStringLiteral("130")}
        << 1 << QString();
    // The gap in row 2 is not made up for by the 140 in row 6: the window is five rows, not the
    // next five values.
    QTest::newRow("empty cell inside the window: no average")
        << QStringList{QStringLiteral("120"), QString(),
                       QStringLiteral("130"), QStringLiteral("118"),
                       QStringLiteral("130"), QStringLiteral("140")}
        << 0 << QString();
    QTest::newRow("all zero: nothing written")
        << repeated(QStringLiteral("0"), 5) << 0 << QString();
    // No value but the last is zero, yet 10-10+5-5+0 = 0 writes nothing, so it is the sum that
    // decides and not the single values.
    QTest::newRow("values adding up to zero: nothing written")
        << QStringList{QStringLiteral("10"), QStringLiteral("-10"), QStringLiteral("5"),
                       QStringLiteral("-5"), QStringLiteral("0")}
        << 0 << QString();
    // The sum is 10737418235, far beyond 32 bits, and dividing by 5 must give back exactly the
    // value put in.
    QTest::newRow("five times the largest 32-bit value") << repeated(max, 5) << 0 << max;
    QTest::newRow("five times the smallest 32-bit value") << repeated(min, 5) << 0 << min;
    // 4 * 2147483647 - 2147483648 = 6442450940, and a fifth of that is 1288490188.
    QTest::newRow("sum beyond 32 bits, average within")
        << (repeated(max, 4) << min) << 0 << QStringLiteral("1288490188");
    // The sum is 4294967296, which is 2 to the power of 32. A 32-bit total would become 0 and be
    // taken for the case where nothing is written; the true average is 858993459.2, cut to
    // 858993459.
    QTest::newRow("sum that a 32-bit total would wrap to zero")
        << QStringList{QStringLiteral("2147483647"), QStringLiteral("2147483647"),
                       QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")}
        << 0 << QStringLiteral("858993459");
}

void TestGridAverage::average() {
    QFETCH(QStringList, values);
    QFETCH(int, i);
    QFETCH(QString, expected);

    GridCellStore cells = systolicColumn(values);
    tolvi::computeMovingAverage(cells, i, tolvi::Measure::Systolic, 5);
    QCOMPARE(cells.cell(6, i + 1), expected);
}

void TestGridAverage::writesOnlyItsOwnCell() {
    // Seven values give rows 1, 2 and 3 a full window each, so row 3 stays empty only because the
    // call is for row 2 alone.
    GridCellStore cells = systolicColumn(repeated(QStringLiteral("120"), 7));
    // A marker that a stray write or a clearing of the column would destroy.
    cells.setCell(6, 1, QStringLiteral("old"));
    tolvi::computeMovingAverage(cells, 1, tolvi::Measure::Systolic, 5);
    QCOMPARE(cells.cell(6, 1), QStringLiteral("old"));
    QCOMPARE(cells.cell(6, 2), QStringLiteral("120"));
    QCOMPARE(cells.cell(6, 3), QString());
    QCOMPARE(cells.cell(7, 2), QString());
}

void TestGridAverage::textThatIsNotANumberFails() {
    GridCellStore cells =
        systolicColumn({QStringLiteral("120"), QStringLiteral("abc"), QStringLiteral("120"),
                        QStringLiteral("120"), QStringLiteral("120")});
    // The bad text is in row 2, inside the window of row 1. The call has to throw before it
    // writes, which the empty average cell then confirms.
    QVERIFY_THROWS_EXCEPTION(tolvi::GridValueError,
                             tolvi::computeMovingAverage(cells, 0, tolvi::Measure::Systolic, 5));
    QCOMPARE(cells.cell(6, 1), QString());
}

void TestGridAverage::columnsAreAveragedIndependently() {
    // Pulse all zero: its average stays empty while the pressures get theirs.
    GridCellStore cells;
    cells.setRowCount(6);
    const int systolic[] = {120, 125, 130, 118, 130};
    const int diastolic[] = {80, 82, 79, 81, 83};
    for (int row = 1; row <= 5; ++row) {
        cells.setCell(3, row, QString::number(systolic[row - 1]));
        cells.setCell(4, row, QString::number(diastolic[row - 1]));
        cells.setCell(5, row, QStringLiteral("0"));
    }
    // Five readings leave only row 1 with a full window: 623/5 is cut to 124 and 405/5 is 81.
    tolvi::computeMovingAverages(cells, 5, 5);
    QCOMPARE(cells.cell(6, 1), QStringLiteral("124"));
    QCOMPARE(cells.cell(7, 1), QStringLiteral("81"));
    QCOMPARE(cells.cell(8, 1), QString());
    // The three averages of a row are joined, and the result is empty only if all three are.
    for (int row = 2; row <= 5; ++row)
        QCOMPARE(cells.cell(6, row) + cells.cell(7, row) + cells.cell(8, row), QString());
}

QTEST_GUILESS_MAIN(TestGridAverage)
#include "test_grid_average.moc"
