// Filling the grid's cells for one person under the time-of-day filter, from a real table.
#include "grid_test_support.h"
#include "store/store_error.h"
#include "views/grid_cell_store.h"
#include "views/grid_fill.h"
#include "views/grid_layout.h"

#include <QTest>

using tolvi::GridCellStore;
using tolvi::TimeOfDayFilter;
using tolvi::test::ReadingsTable;

// Makes the enum known to QMetaType, through which the test table carries its filter column.
Q_DECLARE_METATYPE(tolvi::TimeOfDayFilter)

namespace {

// Ten empty cells joined by bars, as shownRows() gives a data row with nothing in it.
const QString kEmptyRow = QStringLiteral("|||||||||");

// Fixes the averaging window at five readings for the whole file. The result is the number of
// readings shown, which is 0 when nobody matches, even though the grid then still has one blank
// data row.
int refresh(GridCellStore& cells, const ReadingsTable& t, const QString& name,
            TimeOfDayFilter filter = TimeOfDayFilter::Both) {
    return tolvi::refreshGridCells(cells, t.table, name, filter, 5);
}

// Makes one reading a day from 2024/03/01 on, each value one higher than the day before: the tenth
// is 2024/03/10 with 129, 89 and 69. The grid lists the newest first, so the values fall from row
// to row. A count above 31 would run past the end of March.
QStringList days(const QString& name, int count, int code = 1) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("%1|2024/03/%2|%3|%4|%5|%6|")
                         .arg(name)
                         .arg(i + 1, 2, 10, QLatin1Char('0'))
                         .arg(code)
                         .arg(120 + i)
                         .arg(80 + i)
                         .arg(60 + i));
    return lines;
}

} // namespace

class TestGridFill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fill_data();
    void fill();
    void rowsOfALongerListReadEmptyAfterAShorterOne();
    void numberCellKeepsItsTextWhenNothingIsShown();
    void filterSwitchesRenumberAndRecomputeAverages();
    void nineReadingsHaveAveragesInRowsOneToFive();
    void refreshLeavesTheCaptionsAndRepeatsExactly();
    void failingReadLeavesNoStaleReading();
};

void TestGridFill::fill_data() {
    // A reading has seven fields: name, date, time-of-day code, three measures and comment. An
    // expected row has ten: number, date, time of day, three measures, their three averages and
    // comment.
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QString>("name");
    QTest::addColumn<TimeOfDayFilter>("filter");
    QTest::addColumn<QStringList>("rows");

    const auto both = TimeOfDayFilter::Both;
    const auto morning = TimeOfDayFilter::MorningOnly;
    const auto evening = TimeOfDayFilter::EveningOnly;

    QTest::newRow("empty table: one empty data row")
        << QStringList{} << QString() << both << QStringList{kEmptyRow};
    QTest::newRow("no current name: nobody's readings")
        << QStringList{QStringLiteral("山田|2024/01/01|1|120|80|70|")} << QString() << both
        << QStringList{kEmptyRow};
    // The readings are stored out of date order, so the expected order can only come from sorting.
    QTest::newRow("newest day first, numbered from 1")
        << QStringList{QStringLiteral("山田|2024/01/01|1|121|81|71|a"),
                       QStringLiteral("山田|2024/01/03|1|123|83|73|c"),
                       QStringLiteral("山田|2024/01/02|1|122|82|72|b")}
        << QStringLiteral("山田") << both
        << QStringList{QStringLiteral("1|2024/01/03|朝|123|83|73||||c"),
                       QStringLiteral("2|2024/01/02|朝|122|82|72||||b"),
                       QStringLiteral("3|2024/01/01|朝|121|81|71||||a")};
    // Within one day the evening, code 9, is the newer reading and stands above the morning, code
    // 1. The last reading has the highest month and day but the older year, and goes to the
    // bottom.
    QTest::newRow("evening above the morning of the same day")
        << QStringList{QStringLiteral("山田|2024/01/01|1|120|80|70|"),
                       QStringLiteral("山田|2024/01/01|9|130|90|75|"),
                       QStringLiteral("山田|2023/12/31|9|140|95|77|")}
        << QStringLiteral("山田") << both
        << QStringList{QStringLiteral("1|2024/01/01|夜|130|90|75||||"),
                       QStringLiteral("2|2024/01/01|朝|120|80|70||||"),
                       QStringLiteral("3|2023/12/31|夜|140|95|77||||")};
    QTest::newRow("other persons are passed over")
        << QStringList{QStringLiteral("阿部|2024/01/05|1|100|60|50|"),
                       QStringLiteral("山田|2024/01/02|1|120|80|70|"),
                       QStringLiteral("渡辺|2024/01/03|1|110|70|60|")}
        << QStringLiteral("山田") << both
        << QStringList{QStringLiteral("1|2024/01/02|朝|120|80|70||||")};
    // Names are compared character by character, with no folding of full-width letters to
    // half-width ones. The comments half and full tell which reading was picked.
    QTest::newRow("full-width and half-width names are different persons")
        << QStringList{QStringLiteral("ABC|2024/01/01|1|120|80|70|half"),
                       QStringLiteral("ＡＢＣ|2024/01/02|1|130|90|75|full")}
        << QStringLiteral("ＡＢＣ") << both
        << QStringList{QStringLiteral("1|2024/01/02|朝|130|90|75||||full")};
    QTest::newRow("names differing in letter case are different persons")
        << QStringList{QStringLiteral("abc|2024/01/01|1|120|80|70|lower"),
                       QStringLiteral("ABC|2024/01/02|1|130|90|75|upper")}
        << QStringLiteral("abc") << both
        << QStringList{QStringLiteral("1|2024/01/01|朝|120|80|70||||lower")};
    // Code 5 is neither morning nor evening, and its time-of-day cell stays blank.
    const QStringList mixed{QStringLiteral("山田|2024/01/01|1|120|80|70|m1"),
                            QStringLiteral("山田|2024/01/01|9|130|90|75|e1"),
                            QStringLiteral("山田|2024/01/02|1|121|81|71|m2"),
                            QStringLiteral("山田|2024/01/02|9|131|91|76|e2"),
                            QStringLiteral("山田|2024/01/03|5|100|60|50|other")};
    // The morning filter drops code 9 instead of picking code 1, which is why the reading with
    // code 5 stays. Three readings are left, too few for an average.
    QTest::newRow("morning only: renumbered, other codes kept")
        << mixed << QStringLiteral("山田") << morning
        << QStringList{QStringLiteral("1|2024/01/03||100|60|50||||other"),
                       QStringLiteral("2|2024/01/02|朝|121|81|71||||m2"),
                       QStringLiteral("3|2024/01/01|朝|120|80|70||||m1")};
    QTest::newRow("evening only: renumbered, other codes kept")
        << mixed << QStringLiteral("山田") << evening
        << QStringList{QStringLiteral("1|2024/01/03||100|60|50||||other"),
                       QStringLiteral("2|2024/01/02|夜|131|91|76||||e2"),
                       QStringLiteral("3|2024/01/01|夜|130|90|75||||e1")};
    // Only here do five readings remain, so row 1 gets averages: 602/5 is cut to 120, 402/5 to 80
    // and 342/5 to 68.
    QTest::newRow("morning and evening: everything")
        << mixed << QStringLiteral("山田") << both
        << QStringList{QStringLiteral("1|2024/01/03||100|60|50|120|80|68|other"),
                       QStringLiteral("2|2024/01/02|夜|131|91|76||||e2"),
                       QStringLiteral("3|2024/01/02|朝|121|81|71||||m2"),
                       QStringLiteral("4|2024/01/01|夜|130|90|75||||e1"),
                       QStringLiteral("5|2024/01/01|朝|120|80|70||||m1")};
    QTest::newRow("nothing passes the filter: one empty data row")
        << QStringList{QStringLiteral("山田|2024/01/01|9|130|90|75|")} << QStringLiteral("山田")
        << morning << QStringList{kEmptyRow};
    // Systolic is 623/5, cut to 124, and diastolic 405/5 = 81. The pulses add up to zero, which
    // leaves their average blank and not 0.
    QTest::newRow("five readings: averages truncated, an all-zero pulse writes none")
        << QStringList{QStringLiteral("山田|2024/01/05|1|120|80|0|"),
                       QStringLiteral("山田|2024/01/04|1|125|82|0|"),
                       QStringLiteral("山田|2024/01/03|1|130|79|0|"),
                       QStringLiteral("山田|2024/01/02|1|118|81|0|"),
                       QStringLiteral("山田|2024/01/01|1|130|83|0|")}
        << QStringLiteral("山田") << both
        << QStringList{QStringLiteral("1|2024/01/05|朝|120|80|0|124|81||"),
                       QStringLiteral("2|2024/01/04|朝|125|82|0||||"),
                       QStringLiteral("3|2024/01/03|朝|130|79|0||||"),
                       QStringLiteral("4|2024/01/02|朝|118|81|0||||"),
                       QStringLiteral("5|2024/01/01|朝|130|83|0||||")};
    // The blanks around and inside the comment must come through untrimmed, and a zero or negative
    // measure is shown like any other number.
    QTest::newRow("negative values and a comment with blanks as stored")
        << QStringList{QStringLiteral("山田|2024/01/01|1|-5|0|-1| 食後 、 散歩 ")}
        << QStringLiteral("山田") << both
        << QStringList{QStringLiteral("1|2024/01/01|朝|-5|0|-1|||| 食後 、 散歩 ")};
}

void TestGridFill::fill() {
    QFETCH(QStringList, readings);
    QFETCH(QString, name);
    QFETCH(TimeOfDayFilter, filter);
    QFETCH(QStringList, rows);

    ReadingsTable t;
    t.add(readings);
    GridCellStore cells;
    const int n = refresh(cells, t, name, filter);

    QCOMPARE(tolvi::test::shownRows(cells), rows);
    // The caption row counts too, so three readings make four rows. With none the count stays at
    // 2, the captions and one blank row.
    QCOMPARE(cells.rowCount(), std::max(n + 1, 2));
    // Looks below the last reading, where nothing may be left over. With n = 0 the range starts at
    // row 1, the blank row itself.
    QCOMPARE(tolvi::test::nonEmptyDataRows(cells, n + 1, n + 10), QStringList());
}

void TestGridFill::rowsOfALongerListReadEmptyAfterAShorterOne() {
    ReadingsTable t;
    t.add(days(QStringLiteral("山田"), 10) + days(QStringLiteral("佐藤"), 2));
    GridCellStore cells;
    QCOMPARE(refresh(cells, t, QStringLiteral("山田")), 10);
    // Row 6 is the last of ten rows with a full window: (124+123+122+121+120)/5 = 122. This puts
    // an average into a row that the next refresh no longer shows.
    QCOMPARE(cells.cell(tolvi::gridcol::systolicAverage, 6), QStringLiteral("122"));

    QCOMPARE(refresh(cells, t, QStringLiteral("佐藤")), 2);
    QCOMPARE(cells.rowCount(), 3);
    // Rows 3 to 10 held readings of 山田 a moment ago. The helper passes over the number column,
    // which is checked separately below.
    QCOMPARE(tolvi::test::nonEmptyDataRows(cells, 3, 20), QStringList());
    // The number column of the rows no longer shown keeps the old numbers.
    QCOMPARE(cells.cell(tolvi::gridcol::number, 10), QStringLiteral("10"));
    QCOMPARE(tolvi::test::shownRows(cells),
             (QStringList{QStringLiteral("1|2024/03/02|朝|121|81|61||||"),
                          QStringLiteral("2|2024/03/01|朝|120|80|60||||")}));
}

void TestGridFill::numberCellKeepsItsTextWhenNothingIsShown() {
    ReadingsTable t;
    t.add(days(QStringLiteral("山田"), 3));
    GridCellStore cells;
    // On a store that was never filled, the number cell of the blank row is empty as well.
    refresh(cells, t, QString());
    QCOMPARE(tolvi::test::shownRows(cells), QStringList{kEmptyRow});

    refresh(cells, t, QStringLiteral("山田"));
    // Nobody has this name, so the refresh clears row 1 but writes no number. The "1" from the
    // three readings before it stays, which is the only difference from the blank row above.
    refresh(cells, t, QStringLiteral("誰もいない"));
    QCOMPARE(cells.rowCount(), 2);
    QCOMPARE(tolvi::test::shownRows(cells), QStringList{QStringLiteral("1") + kEmptyRow});
}

void TestGridFill::filterSwitchesRenumberAndRecomputeAverages() {
    // Seven readings, four of them in the morning.
    ReadingsTable t;
    t.add({QStringLiteral("山田|2024/01/01|1|100|70|60|"),
           QStringLiteral("山田|2024/01/01|9|110|71|61|"),
           QStringLiteral("山田|2024/01/02|1|120|72|62|"),
           QStringLiteral("山田|2024/01/02|9|130|73|63|"),
           QStringLiteral("山田|2024/01/03|1|140|74|64|"),
           QStringLiteral("山田|2024/01/03|9|150|75|65|"),
           QStringLiteral("山田|2024/01/04|1|160|76|66|")});
    const QString name = QStringLiteral("山田");
    // Collects the number and the three averages of the data rows, going by the store's own row
    // count, so a wrong count shows up as a row too many or too few.
    const auto averages = [](const GridCellStore& cells) {
        QStringList rows;
        for (int row = 1; row < cells.rowCount(); ++row)
            rows.append(QStringList{cells.cell(0, row), cells.cell(6, row), cells.cell(7, row),
                                    cells.cell(8, row)}
                            .join(QLatin1Char('|')));
        return rows;
    };
    // Newest first the systolic values are 160, 150, 140, 130, 120, 110 and 100. Row 1 averages
    // the first five, 700/5 = 140, and row 3 the last five, 600/5 = 120; from row 4 on fewer than
    // five are left.
    const QStringList bothRows{QStringLiteral("1|140|74|64"), QStringLiteral("2|130|73|63"),
                               QStringLiteral("3|120|72|62"), QStringLiteral("4|||"),
                               QStringLiteral("5|||"),        QStringLiteral("6|||"),
                               QStringLiteral("7|||")};

    GridCellStore cells;
    refresh(cells, t, name);
    QCOMPARE(averages(cells), bothRows);

    // Four morning readings are one short of a window, so the averages just written to rows 1 to 3
    // have to disappear.
    refresh(cells, t, name, TimeOfDayFilter::MorningOnly);
    QCOMPARE(averages(cells), (QStringList{QStringLiteral("1|||"), QStringLiteral("2|||"),
                                           QStringLiteral("3|||"), QStringLiteral("4|||")}));
    // The oldest morning reading moves up from row 7 to row 4.
    QCOMPARE(cells.cell(tolvi::gridcol::date, 4), QStringLiteral("2024/01/01"));

    // Going back must give the first result again, with nothing kept from the morning view.
    refresh(cells, t, name);
    QCOMPARE(averages(cells), bothRows);
}

void TestGridFill::nineReadingsHaveAveragesInRowsOneToFive() {
    ReadingsTable t;
    t.add(days(QStringLiteral("山田"), 9));
    GridCellStore cells;
    refresh(cells, t, QStringLiteral("山田"));
    // Nine readings hold 9 - 5 + 1 = 5 full windows, so rows 1 to 5 have all three averages and
    // rows 6 to 9 none.
    for (int row = 1; row <= 9; ++row) {
        for (int column : {6, 7, 8}) {
            const QString text = cells.cell(column, row);
            QVERIFY2(text.isEmpty() == (row > 5),
                     qPrintable(
                         QStringLiteral("row %1 column %2: '%3'").arg(row).arg(column).arg(text)));
        }
    }
    // Row 1 is 2024/03/09 (systolic 128) down to row 5, 2024/03/05 (124): sum 630.
    QCOMPARE(cells.cell(tolvi::gridcol::systolicAverage, 1), QStringLiteral("126"));
    // Row 5 is the last full window, with the pulses 64, 63, 62, 61 and 60: 310/5 = 62.
    QCOMPARE(cells.cell(tolvi::gridcol::pulseAverage, 5), QStringLiteral("62"));
}

void TestGridFill::refreshLeavesTheCaptionsAndRepeatsExactly() {
    ReadingsTable t;
    t.add(days(QStringLiteral("山田"), 6));
    GridCellStore cells;
    // The captions are put in by hand, because the test is about a refresh leaving row 0 as it
    // finds it.
    const QStringList captions = tolvi::gridCaptions();
    for (int column = 0; column < captions.size(); ++column)
        cells.setCell(column, 0, captions[column]);

    refresh(cells, t, QStringLiteral("山田"));
    // Six readings fill rows 1 to 6. The snapshot goes on to row 12, so that a second refresh
    // writing below the shown rows would be noticed too.
    const QStringList first = tolvi::test::gridRows(cells, 0, 12);
    refresh(cells, t, QStringLiteral("山田"));
    QCOMPARE(tolvi::test::gridRows(cells, 0, 12), first);
    QCOMPARE(first.first(), captions.join(QLatin1Char('|')));
}

void TestGridFill::failingReadLeavesNoStaleReading() {
    ReadingsTable t;
    t.add(days(QStringLiteral("山田"), 3));
    GridCellStore cells;
    refresh(cells, t, QStringLiteral("山田"));
    // Reading a closed table throws StoreError, and by then the store is full from the refresh
    // before.
    t.table.close();

    QVERIFY_THROWS_EXCEPTION(tolvi::StoreError, refresh(cells, t, QStringLiteral("山田")));
    // The old cells have to be gone although the refresh never finished; otherwise the grid would
    // go on showing readings that could not be read again. Only the number column is left out of
    // this check.
    QCOMPARE(tolvi::test::nonEmptyDataRows(cells, 1, 10), QStringList());
}

// These tests touch no widgets, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestGridFill)
#include "test_grid_fill.moc"
