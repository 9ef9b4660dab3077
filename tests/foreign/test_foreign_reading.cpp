// Reading other programs' tables: encodings, delimiters and quotes, the values of days,
// times and measures, and the layout a file's first rows suggest.
#include "foreign/cell_rows.h"
#include "foreign/cell_values.h"
#include "foreign/foreign_text.h"
#include "foreign/import_layout.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace tolvi::foreign;
using tolvi::TimeOfDay;

// addColumn and QFETCH carry values through Qt's meta-type system. The macro specialises a
// template of Qt's, so it stands outside any namespace and takes the full type name.
Q_DECLARE_METATYPE(tolvi::foreign::DateOrder)
Q_DECLARE_METATYPE(tolvi::foreign::TextEncoding)

namespace {

// Joins the roles into one line, so a failed comparison shows the whole layout as readable text
// instead of the first differing enum value.
QString rolesOf(const ImportLayout& layout) {
    QStringList keys;
    for (ColumnRole role : layout.roles)
        keys << roleKey(role);
    return keys.join(u',');
}

// The encoder writes no byte order mark unless told to, so a row that needs one puts it in front
// itself.
QByteArray encoded(const QString& text, const char* encoding) {
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

} // namespace

class TestForeignReading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An invalid QDate in the last column stands for a text that must not be read as a day.
    void days_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<DateOrder>("order");
        QTest::addColumn<QDate>("day");
        const QDate d(2026, 12, 16);
        // A four-digit year in front decides by itself: the order given is month-first, and the
        // date is still read year, month, day.
        QTest::newRow("slashes") << u"2026/12/16"_qs << DateOrder::MonthDayYear << d;
        QTest::newRow("dashes, year first wins over the order")
            << u"2026-12-16"_qs << DateOrder::DayMonthYear << d;
        QTest::newRow("US") << u"12/16/2026"_qs << DateOrder::MonthDayYear << d;
        QTest::newRow("dotted") << u"16.12.2026"_qs << DateOrder::DayMonthYear << d;
        QTest::newRow("Japanese") << u"2026年12月16日"_qs << DateOrder::YearMonthDay << d;
        QTest::newRow("full-width digits and weekday")
            << u"２０２６年１２月１６日(水)"_qs << DateOrder::YearMonthDay << d;
        QTest::newRow("one-digit month and day")
            << u"2026/1/6"_qs << DateOrder::YearMonthDay << QDate(2026, 1, 6);
        QTest::newRow("with a time")
            << u"2026-12-16T07:30:00+09:00"_qs << DateOrder::YearMonthDay << d;
        QTest::newRow("no such day") << u"2026/02/30"_qs << DateOrder::YearMonthDay << QDate();
        // Day-first would make 16 the month. The text is refused rather than tried in another
        // order, so a wrong order shows as errors and not as wrong days.
        QTest::newRow("order wrong for the values")
            << u"12/16/2026"_qs << DateOrder::DayMonthYear << QDate();
        QTest::newRow("not a day") << u"朝"_qs << DateOrder::YearMonthDay << QDate();
    }
    void days() {
        QFETCH(QString, text);
        QFETCH(DateOrder, order);
        QFETCH(QDate, day);
        // value_or turns "no day" into an invalid QDate, and two invalid dates compare equal, so
        // one comparison serves both kinds of row.
        QCOMPARE(parseDay(text, order).value_or(QDate()), day);
    }

    // `afterDay` picks the function under test: parseTimeAfterDay for texts that begin with a
    // date, parseTime for a time alone.
    void times_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("afterDay");
        QTest::addColumn<QTime>("time");
        QTest::newRow("plain") << u"7:30"_qs << false << QTime(7, 30);
        QTest::newRow("seconds") << u"19:05:09"_qs << false << QTime(19, 5, 9);
        QTest::newRow("PM") << u"7:30 PM"_qs << false << QTime(19, 30);
        // On a twelve-hour clock 12 stands for 0, so 12:10 AM is 0:10 and not 12:10.
        QTest::newRow("12 AM is midnight") << u"12:10 AM"_qs << false << QTime(0, 10);
        QTest::newRow("午後") << u"午後7時30分"_qs << false << QTime(19, 30);
        // The offset is dropped, not applied: converting would move 7:30 to another hour and
        // perhaps into another time of day.
        QTest::newRow("ISO with offset keeps the wall clock")
            << u"2026-12-16T07:30:00-05:00"_qs << true << QTime(7, 30);
        QTest::newRow("Apple Health") << u"2026-12-16 21:15:00 +0900"_qs << true << QTime(21, 15);
        QTest::newRow("US with AM/PM") << u"12/16/2026 9:40 PM"_qs << true << QTime(21, 40);
        // The digits of the date must not be taken for a time, so this gives none.
        QTest::newRow("day without time") << u"2026/12/16"_qs << true << QTime();
        QTest::newRow("no such time") << u"25:10"_qs << false << QTime();
    }
    void times() {
        QFETCH(QString, text);
        QFETCH(bool, afterDay);
        QFETCH(QTime, time);
        QCOMPARE((afterDay ? parseTimeAfterDay(text) : parseTime(text)).value_or(QTime()), time);
    }

    // `halfOfClock` tells AM, PM and 午後, which only complete a clock time, from words such as 朝 or
    // Evening, which name the time of day itself. Both kinds still give a code, 1 or 9.
    void timesOfDay_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code"); // 0: none
        QTest::addColumn<bool>("halfOfClock");
        QTest::newRow("朝") << u"朝"_qs << 1 << false;
        QTest::newRow("夜") << u"夜"_qs << 9 << false;
        QTest::newRow("code 1") << u"1"_qs << 1 << false;
        QTest::newRow("code 9") << u"9"_qs << 9 << false;
        QTest::newRow("AM") << u"AM"_qs << 1 << true;
        QTest::newRow("pm") << u"pm"_qs << 9 << true;
        QTest::newRow("午後") << u"午後"_qs << 9 << true;
        QTest::newRow("Evening") << u"Evening"_qs << 9 << false;
        QTest::newRow("other code") << u"2"_qs << 0 << false;
    }
    void timesOfDay() {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(bool, halfOfClock);
        const auto cell = parseTimeOfDay(text);
        // No result counts as 0, which is neither of the two codes. The flag is compared only when
        // there is a cell, so its value in the "2" row plays no part.
        QCOMPARE(cell ? int(cell->timeOfDay) : 0, code);
        if (cell)
            QCOMPARE(cell->halfOfClock, halfOfClock);
    }

    // Three outcomes are kept apart: a value, a cell left empty on purpose (blank or a dash), and
    // text that is no number. The last two both carry the value 0, so callers have to look at the
    // state first.
    void measures_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("value");
        QTest::newRow("whole") << u"128"_qs << int(MeasureCell::Value) << 128;
        // Rounded to the nearest whole number, not cut off: 127.6 gives 128.
        QTest::newRow("decimal rounds") << u"127.6"_qs << int(MeasureCell::Value) << 128;
        QTest::newRow("full-width") << u"１３０"_qs << int(MeasureCell::Value) << 130;
        QTest::newRow("unit") << u"72 bpm"_qs << int(MeasureCell::Value) << 72;
        QTest::newRow("empty") << u" "_qs << int(MeasureCell::Empty) << 0;
        QTest::newRow("dash") << u"-"_qs << int(MeasureCell::Empty) << 0;
        QTest::newRow("words") << u"abc"_qs << int(MeasureCell::Unreadable) << 0;
        // A known unit may follow the digits, as in "72 bpm", but other letters make the whole
        // cell unreadable; the 12 is not salvaged.
        QTest::newRow("digits then words") << u"12x"_qs << int(MeasureCell::Unreadable) << 0;
    }
    void measures() {
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(int, value);
        const MeasureCell cell = parseMeasure(text);
        QCOMPARE(int(cell.state), state);
        QCOMPARE(cell.value, value);
    }

    void encodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        const QString text = u"日付,最高\n2026/12/16,130\n"_qs;
        const QByteArray utf8 = text.toUtf8();
        QTest::newRow("UTF-8") << utf8 << TextEncoding::Utf8;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + utf8 << TextEncoding::Utf8;
        QTest::newRow("UTF-16LE with BOM") << QByteArray("\xFF\xFE") + encoded(text, "UTF-16LE")
                                           << TextEncoding::Utf16LittleEndian;
        // With no mark to go by, both the encoding and the byte order have to be guessed from the
        // bytes.
        QTest::newRow("UTF-16BE without BOM")
            << encoded(text, "UTF-16BE") << TextEncoding::Utf16BigEndian;
        QTest::newRow("CP932") << encoded(text, "windows-31j") << TextEncoding::Cp932;
    }
    void encodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QCOMPARE(guessEncoding(bytes), encoding);
        // Every row decodes to the same text, so a byte order mark must be gone from the result;
        // left in, it would become part of the first header name.
        QCOMPARE(decodeText(bytes, encoding), u"日付,最高\n2026/12/16,130\n"_qs);
    }

    // 0x82 cannot begin a character in UTF-8. decodeText has to throw instead of putting in
    // replacement characters, so that a wrong encoding is noticed before any row is read.
    void notTextInTheEncodingIsRefused() {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 decodeText(QByteArray("\x82\xA0\xFF"), TextEncoding::Utf8));
    }

    void rows_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter"); // as guessed
        QTest::addColumn<QStringList>("rows");  // cells joined by |
        QTest::addColumn<QList<qint64>>("lines");
        QTest::newRow("commas, CR LF, blank line")
            << u"a,b\r\n\r\n1,2\r\n"_qs << u","_qs << QStringList{u"a|b"_qs, u"1|2"_qs}
            << QList<qint64>{1, 3};
        QTest::newRow("tabs, spaces kept inside a cell")
            << u"Date\tNotes\n12/16/2026\tafter bath\n"_qs << u"\t"_qs
            << QStringList{u"Date|Notes"_qs, u"12/16/2026|after bath"_qs} << QList<qint64>{1, 2};
        QTest::newRow("quoted delimiter, quote and line end")
            << u"a;b\n\"x;y\";\"say \"\"hi\"\"\nthere\"\n1;2"_qs << u";"_qs
            << QStringList{u"a|b"_qs, u"x;y|say \"hi\"\nthere"_qs, u"1|2"_qs}
            << QList<qint64>{1, 2, 4};
        QTest::newRow("empty lines hold no row but are counted")
            << u"a,b\n\n \r\n1,2\r\n3,4\n\n\"5\n\",6\n7,8"_qs << u","_qs
            << QStringList{u"a|b"_qs, u"1|2"_qs, u"3|4"_qs, u"5|6"_qs, u"7|8"_qs}
            << QList<qint64>{1, 4, 5, 7, 9};
        // Columns that are empty in both rows at the right edge are dropped, so they do not appear
        // as columns without a role.
        QTest::newRow("spreadsheet's trailing empty cells")
            << u"a,b,,\n1,2,,\n"_qs << u","_qs << QStringList{u"a|b"_qs, u"1|2"_qs}
            << QList<qint64>{1, 2};
    }
    void rows() {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, rows);
        QFETCH(QList<qint64>, lines);
        QCOMPARE(QString(guessDelimiter(text)), delimiter);
        // The rows are split with the guessed delimiter, which the comparison above has already
        // confirmed; a wrong guess ends the test there.
        const DelimitedRows read(text, delimiter.front());
        QStringList got;
        QList<qint64> gotLines;
        for (qsizetype r = 0; r < read.rowCount(); ++r) {
            got << read.row(r).join(u'|');
            gotLines << read.lineOf(r);
        }
        QCOMPARE(got, rows);
        QCOMPARE(gotLines, lines);
    }

    void layouts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("headerRows");
        QTest::addColumn<QString>("roles");
        QTest::addColumn<DateOrder>("order");
        QTest::addColumn<bool>("certain");
        // A block name stands over the first of its three columns only, so 朝 has to carry on over
        // the two empty cells to its right until 夜 begins. The names below it then become
        // morningsystolic and so on.
        QTest::newRow("wide diary, blocks named above")
            << u"日付,朝,,,夜,,,メモ\n,最高,最低,脈拍,最高,最低,脈拍,\n2026/12/16,130,80,70,125,78,66,\n"_qs
            << 2
            << u"day,morningsystolic,morningdiastolic,morningpulse,eveningsystolic,"
               "eveningdiastolic,eveningpulse,comment"_qs
            << DateOrder::YearMonthDay << true;
        // Here the block is part of each column's own name, so one header row is enough for the
        // same roles.
        QTest::newRow("wide diary, one header row")
            << u"年月日,朝 最高血圧,朝 最低血圧,夜 最高血圧,夜 最低血圧\n2026/12/16,130,80,125,78\n"_qs
            << 1 << u"day,morningsystolic,morningdiastolic,eveningsystolic,eveningdiastolic"_qs
            << DateOrder::YearMonthDay << true;
        // 16 cannot be a month, so month-first is certain after a single row.
        QTest::newRow("English, US dates, AM/PM")
            << u"Date\tTime\tAM/PM\tSystolic\tDiastolic\tPulse\tNotes\n12/16/2026\t7:05\tAM\t131\t85\t71\t\n"_qs
            << 1 << u"day,time,timeofday,systolic,diastolic,pulse,comment"_qs
            << DateOrder::MonthDayYear << true;
        // Day and time share one column and get one role for both. The unit in brackets does not
        // hinder recognising a name, and heart rate is taken as the pulse.
        QTest::newRow("date and time in one column, heart rate")
            << u"測定日時,最高血圧(mmHg),最低血圧(mmHg),心拍数\n2026-12-16 07:30,130,80,70\n"_qs
            << 1 << u"daytime,systolic,diastolic,pulse"_qs << DateOrder::YearMonthDay << true;
        // The first row already holds values, so no header is counted and the roles follow from
        // the order of the columns.
        QTest::newRow("no header: this program's own order")
            << u"母,2026/12/16,1,130,80,70,\n母,2026/12/16,9,125,78,66,散歩\n"_qs << 0
            << u"person,day,timeofday,systolic,diastolic,pulse,comment"_qs
            << DateOrder::YearMonthDay << true;
        QTest::newRow("day-first dates")
            << u"Datum;Zeit;Sys;Dia\n16.12.2026;07:30;130;80\n"_qs << 1
            << u"day,time,systolic,diastolic"_qs << DateOrder::DayMonthYear << true;
        // Both readings of 01/02 are valid days. Month-first is then only a proposal, and
        // `certain` false is what tells the caller to ask.
        QTest::newRow("dates that leave the order open")
            << u"date,time,sys,dia\n01/02/2026,7:30,130,80\n"_qs << 1
            << u"day,time,systolic,diastolic"_qs << DateOrder::MonthDayYear << false;
    }
    void layouts() {
        QFETCH(QString, text);
        QFETCH(int, headerRows);
        QFETCH(QString, roles);
        QFETCH(DateOrder, order);
        QFETCH(bool, certain);
        const DelimitedRows rows(text, guessDelimiter(text));
        const ImportLayout layout = detectLayout(rows);
        QCOMPARE(layout.headerRows, headerRows);
        QCOMPARE(rolesOf(layout), roles);
        QCOMPARE(layout.dateOrder, order);
        QCOMPARE(layout.dateOrderCertain, certain);
    }

    // A layout saved as text must come back equal, ignored columns included, and must be turned
    // down where it does not fit the file at hand.
    void layoutSettingReadsBack() {
        ImportLayout layout;
        layout.headerRows = 2;
        layout.roles = {ColumnRole::Day, ColumnRole::Ignored, ColumnRole::EveningPulse};
        layout.dateOrder = DateOrder::DayMonthYear;
        const auto back = layoutOfSetting(layoutSetting(layout), 3);
        QVERIFY(back);
        QCOMPARE(*back, layout);
        // Three roles cannot be laid over four columns.
        QVERIFY(!layoutOfSetting(layoutSetting(layout), 4));
        // One role for one column fits, so this refusal has to come from the rest of the setting's
        // text and not from the column count.
        QVERIFY(!layoutOfSetting(u"header=9;roles=day"_qs, 1));
    }
};

// Only text and values are tested here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestForeignReading)
#include "test_foreign_reading.moc"
