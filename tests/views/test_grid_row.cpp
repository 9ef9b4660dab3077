// A grid row read as typed values, as the averages, the chart and the correct and delete
// commands read it, and a reading written into a row and read back.
#include "views/grid_cell_store.h"
#include "views/grid_row.h"

#include <QTest>

using namespace Qt::StringLiterals;
using tolvi::GridCellStore;
using tolvi::GridRow;
using tolvi::Measure;
using tolvi::Measurement;

namespace {

// Row 1 from "date|time of day|systolic|diastolic|pulse|avg systolic|avg diastolic|avg
// pulse|comment".
GridCellStore rowOf(const QString& cells) {
    GridCellStore store;
    // Empty parts are kept by split, so "130|85|75||||" leaves the average and comment columns in
    // their places. A text with fewer than nine parts gives empty cells for the rest, since
    // value() returns an empty string past the end.
    const QStringList texts = cells.split(u'|');
    for (int column = 1; column <= 9; ++column)
        store.setCell(column, 1, texts.value(column - 1));
    return store;
}

QString optionalText(const std::optional<int>& value) {
    // Tests whether a value is present, so a stored 0 prints as "0" and stays distinct from an
    // empty cell.
    return value ? QString::number(*value) : u"-"_s;
}

// The numbers as "readings / averages", "-" for an empty cell.
QString numbersOf(const GridRow& row) {
    QStringList readings;
    QStringList averages;
    for (const Measure measure : tolvi::kMeasures) {
        readings.append(optionalText(row.reading(measure)));
        averages.append(optionalText(row.average(measure)));
    }
    return readings.join(u' ') + u" / "_s + averages.join(u' ');
}

// What a command reads of the row as a reading of 山田, or the failure's text.
QString measurementOf(const GridRow& row) {
    // The failure becomes part of the compared string, so one expected column covers both
    // outcomes. Another type of exception is not caught here and would fail the test.
    try {
        const Measurement m = row.measurement(u"山田"_s);
        return QStringList{m.name,
                           m.date.toString(tolvi::kDateFormat),
                           QString::number(tolvi::storedCode(m.timeOfDay)),
                           QString::number(m.systolic),
                           QString::number(m.diastolic),
                           QString::number(m.pulse),
                           m.comment}
            .join(u'|');
    } catch (const tolvi::GridValueError& e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once per row added there,
// so renaming one without the other breaks the pair.
class TestGridRow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheRowTyped_data() {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<bool>("hasReading");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("measurement");

        QTest::newRow("morning reading with its averages")
            << u"2024/03/05|朝|120|80|70|118|79|69|薬を飲んだ"_s << true
            << u"120 80 70 / 118 79 69"_s << u"山田|2024/03/05|1|120|80|70|薬を飲んだ"_s;
        QTest::newRow("evening reading without averages")
            << u"2024/03/05|夜|130|85|75||||"_s << true << u"130 85 75 / - - -"_s
            << u"山田|2024/03/05|9|130|85|75|"_s;
        // The store is filled with texts alone, so no code stands beside the empty time cell and
        // the reading comes back as evening, stored code 9.
        QTest::newRow("another code shows no time of day and reads as evening")
            << u"2024/03/05||130|85|75||||"_s << true << u"130 85 75 / - - -"_s
            << u"山田|2024/03/05|9|130|85|75|"_s;
        // 2147483647 and -2147483648 are the ends of a 32-bit int, and "+7" must come back as
        // plain 7.
        QTest::newRow("signed numbers and 32-bit bounds")
            << u"2024/03/05|朝|-5|+7|2147483647|-2147483648|||"_s << true
            << u"-5 7 2147483647 / -2147483648 - -"_s << u"山田|2024/03/05|1|-5|7|2147483647|"_s;
        // The row itself reads without error and reports no reading. Asking it for a measurement
        // then fails on the date, and the message quotes the empty text.
        QTest::newRow("the empty row below the last reading")
            << u"||||||||"_s << false << u"- - - / - - -"_s << u"「」は日付ではありません。"_s;
        // A bad date does not stop the row from being read: its numbers are there and hasReading()
        // is true. The date is rejected when measurement() is called.
        QTest::newRow("a date that is not yyyy/MM/dd")
            << u"2024/3/5|朝|120|80|70||||"_s << true << u"120 80 70 / - - -"_s
            << u"「2024/3/5」は日付ではありません。"_s;
        // Not measured: the correction starts from 0, as the grid once showed it.
        QTest::newRow("a reading with an empty pulse cell")
            << u"2024/03/05|朝|120|80|||||"_s << true << u"120 80 - / - - -"_s
            << u"山田|2024/03/05|1|120|80|0|"_s;
    }

    void readsTheRowTyped() {
        QFETCH(QString, cells);
        QFETCH(bool, hasReading);
        QFETCH(QString, numbers);
        QFETCH(QString, measurement);

        // The store is a temporary that is gone after this statement, so the row must hold its own
        // values for the checks below. The read is outside any try block, so these cases also
        // require that it does not throw.
        const GridRow row = tolvi::readGridRow(rowOf(cells), 1);
        QCOMPARE(row.hasReading(), hasReading);
        QCOMPARE(numbersOf(row), numbers);
        QCOMPARE(measurementOf(row), measurement);
    }

    void numberCellWithTextIsAnError_data() {
        QTest::addColumn<int>("column");
        // Columns 3 to 5 hold the readings and 6 to 8 the averages. Date, time of day and comment
        // are texts and are left out.
        for (int column = 3; column <= 8; ++column)
            QTest::addRow("column %d", column) << column;
    }

    void numberCellWithTextIsAnError() {
        QFETCH(int, column);
        GridCellStore cells = rowOf(u"2024/03/05|朝|120|80|70|118|79|69|"_s);
        // One cell is spoiled and the other five numbers stay valid, so the error must come from
        // this column. "12a" starts with digits, which catches a parser that would stop at the
        // letter and return 12.
        cells.setCell(column, 1, u"12a"_s);
        try {
            // The error has to come from reading the row, before a measurement is asked for. This
            // differs from a bad date, which the row accepts at first.
            tolvi::readGridRow(cells, 1);
            QFAIL("a cell holding 12a was read as a number");
        } catch (const tolvi::GridValueError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), u"「12a」は整数値ではありません。"_s);
        }
    }

    void writtenReadingReadsBack_data() {
        QTest::addColumn<tolvi::TimeOfDay>("timeOfDay");
        QTest::addColumn<QString>("shown");
        // The code the shown text alone stands for; the grid keeps the written one beside it.
        QTest::addColumn<tolvi::TimeOfDay>("readFromText");
        QTest::newRow("morning") << tolvi::TimeOfDay::Morning << u"朝"_s
                                 << tolvi::TimeOfDay::Morning;
        QTest::newRow("evening") << tolvi::TimeOfDay::Evening << u"夜"_s
                                 << tolvi::TimeOfDay::Evening;
        // Code 4 is neither the morning code 1 nor the evening code 9, so its cell shows no text,
        // and the text alone reads as evening.
        QTest::newRow("another code from an import")
            << tolvi::timeOfDayOfStoredCode(4) << QString() << tolvi::TimeOfDay::Evening;
    }

    void writtenReadingReadsBack() {
        QFETCH(tolvi::TimeOfDay, timeOfDay);
        QFETCH(QString, shown);
        QFETCH(tolvi::TimeOfDay, readFromText);

        // The values are chosen to be awkward: a leap day, a negative number, and a comment with a
        // comma, which must not be taken for a separator.
        const Measurement reading{u"山田"_s, QDate(2024, 2, 29), timeOfDay, 650, -1, 0, u"a,b"_s};
        GridCellStore cells;
        tolvi::writeGridRow(cells, 3, reading);
        QCOMPARE(cells.cell(0, 3), u"3"_s);
        QCOMPARE(cells.cell(2, 3), shown);
        // Reading from the store itself can use the code kept beside the text, so code 4 comes
        // back as code 4 although its cell is empty.
        const GridRow row = tolvi::readGridRow(cells, 3);
        QCOMPARE(row.measurement(u"山田"_s), reading);
        // Writing a reading leaves the average cells empty, and they read as no value, not as 0.
        QCOMPARE(row.average(Measure::Systolic), std::nullopt);
        // The texts the grid shows read back to the same row, but for a code the text alone
        // cannot tell.
        const GridRow shownText =
            tolvi::readGridRow([&cells](int column, int r) { return cells.cell(column, r); }, 3);
        QCOMPARE(shownText.dateText, u"2024/02/29"_s);
        // The expected value differs from the written one in the time of day alone, so the
        // comparison still demands the other fields unchanged. For code 4 it becomes evening; for
        // morning and evening nothing changes.
        Measurement expected = reading;
        expected.timeOfDay = readFromText;
        QCOMPARE(shownText.measurement(u"山田"_s), expected);

        // The average goes into the row that already holds the reading, and 71 must then come back
        // through the same typed read.
        tolvi::writeGridAverage(cells, 3, Measure::Pulse, 71);
        QCOMPARE(tolvi::readGridRow(cells, 3).average(Measure::Pulse), std::optional<int>(71));
    }
};

// Cell stores and rows need no widgets, so the test runs with a core application and no display.
QTEST_GUILESS_MAIN(TestGridRow)
#include "test_grid_row.moc"
