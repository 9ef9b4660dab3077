// Export and import through real files and a real table.
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/exchange_error.h"
#include "exchange_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

using tolvi::CsvRefusal;
using tolvi::ExchangeError;
using tolvi::test::EmptyTable;

namespace {

// The readings behind fixtures/export.csv, added out of key order. The fixture, written
// before names beginning with "#" were refused, also holds the line of "#先頭", which the
// import skips as a comment line.
const QStringList kFixtureReadings = {
    u"山田花子|2008/02/01|9|118|76|64|ｶﾀｶﾅ と 漢字"_qs,
    u"A|2008/01/30|9|128|79|70|夜、少し高め"_qs,
    u"Ａ|2008/02/01|1|140|90|80|全角"_qs,
    u"A|2008/01/30|1|130|80|72|"_qs,
    u"B|2007/12/31|1|-5|0|2147483647|年末～"_qs,
    u"A|2008/01/29|9|125|75|66|a,b"_qs,
};

// Reads the fixture and takes out the line of the name beginning with "#", because the export
// refuses such a name and kFixtureReadings leaves it out. If the line is missing, the result is a
// short text instead of the bytes, so the comparison in the calling test fails and shows why.
QByteArray fixtureWithoutHashName() {
    QByteArray bytes = tolvi::test::fileBytes(tolvi::test::fixturePath(u"export.csv"_qs));
    const QByteArray hashLine =
        "#" + QByteArray::fromHex("90e693aa") + ",2008/01/05,1,120,80,60,\r\n";
    if (!bytes.contains(hashLine))
        return "(fixture without the line of #先頭)";
    return bytes.replace(hashLine, "");
}

// refused, reasons and lineNumbers grow together, one entry for each refused line in file order,
// so the same index in the three lists speaks of the same line. count repeats counts.stored for
// short comparisons.
struct ImportResult {
    tolvi::ImportCounts counts;
    qint64 count = 0;
    QStringList refused; // "name|date text|code text" of each refused line
    QList<int> reasons;
    QList<qint64> lineNumbers;
};

// Imports the file without stopping at a refusal: the handler notes each refused line and asks for
// the next. A failure of the whole file leaves as an exception, so callers that expect one wrap
// the call in failureOf().
ImportResult importInto(tolvi::MeasurementTable& table, const QString& path) {
    ImportResult result;
    const tolvi::ImportCounts counts = tolvi::importFile(table, path, [&](const CsvRefusal& r) {
        result.refused.append(QStringList{r.name, r.dateText, r.codeText}.join(u'|'));
        result.reasons.append(r.reason);
        result.lineNumbers.append(r.lineNumber);
        return tolvi::AfterRefusal::HandOverNext;
    });
    result.counts = counts;
    result.count = counts.stored;
    // The import's own count of refused lines has to match the calls of the handler. The check
    // macros of QTest leave with a plain return, which a function with a result cannot have, so a
    // difference is printed as a warning.
    if (counts.refused != result.refused.size())
        qWarning("%lld lines refused, %lld handed over", counts.refused,
                 qint64(result.refused.size()));
    return result;
}

// The failure's message, or "(no failure)".
template <typename Action> QString failureOf(Action action) {
    // Only ExchangeError counts as an expected failure; another exception passes through to the
    // test framework. An action that succeeds yields "(no failure)", which holds none of the paths
    // and phrases the callers look for.
    try {
        action();
    } catch (const ExchangeError& e) {
        return QString::fromUtf8(e.what());
    }
    return u"(no failure)"_qs;
}

// fromHex() skips characters that are no hex digits, so the blanks only group the bytes: "8e52
// 9363" gives the four bytes 8E 52 93 63.
QByteArray sjis(const char* hex) {
    return QByteArray::fromHex(hex);
}

bool runningAsRoot() {
    return geteuid() == 0;
}

// The type SQLite gives each stored pulse, in key order: "integer" or "null".
QStringList storedPulseTypes(const QString& tablePath) {
    // The types are asked of SQLite itself because typeof() tells a missing value from an empty
    // text, while both look alike in the lines of allReadings(). If opening or preparing fails,
    // the list stays empty.
    sqlite3* db = nullptr;
    QStringList types;
    if (sqlite3_open_v2(tablePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT typeof(脈拍) FROM 血圧表 ORDER BY 氏名, 年月日, 回数", -1,
                           &select, nullptr);
        while (select != nullptr && sqlite3_step(select) == SQLITE_ROW)
            types.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))));
        // The statement has to go before the connection, because sqlite3_close() refuses to close
        // while a statement is alive. Both calls accept a null pointer, so a failed open or
        // prepare needs no branch.
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return types;
}

// The hard table's readings in key order, as allReadings() gives them.
QStringList hardTable() {
    EmptyTable t;
    tolvi::test::addHardReadings(t.table);
    return tolvi::test::allReadings(t.table);
}

} // namespace

// A slot with a partner ending in _data runs once for each row that partner adds, and QFETCH takes
// the row's values by column name. The tests share no table or file that they change: tables come
// from EmptyTable, each in its own temporary folder, and the committed fixtures are only read. A
// test can therefore run alone or after any other.
class TestCsvFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportWritesKeyOrderInCp932WithCrLf();
    void exportReplacesAnExistingFileEntirely();
    void exportWritesEachStoredRecordAsItsLine_data();
    void exportWritesEachStoredRecordAsItsLine();
    void exportWritesARepeatedCommentAlikeEachTime();
    void cancelledExportKeepsTheOldFile();
    void roundTripGivesBackEveryReading_data();
    void roundTripGivesBackEveryReading();
    void importStoresWhatItCanAndReportsTheRest_data();
    void importStoresWhatItCanAndReportsTheRest();
    void secondImportRefusesEveryLine();
    void cancelledImportKeepsWhatItStored();
    void sampleFixtureIsTheProgramsExport();
    void spreadsheetSavedFilesImport_data();
    void spreadsheetSavedFilesImport();
    void utf8FilesImportWhole_data();
    void utf8FilesImportWhole();
    void binaryFileIsRefusedWhole();
    void exportedEmptyMeasuresReadBackAsNull_data();
    void exportedEmptyMeasuresReadBackAsNull();
    void duplicatesAlikeAreCountedApart();
    void spreadsheetExportIsTheCommittedFixture();
    void spreadsheetExportLines_data();
    void spreadsheetExportLines();
    void spreadsheetExportReadsInPythonsCsv();
    void spreadsheetExportImportsBackExactly();
    void toolFilesImportWhole_data();
    void toolFilesImportWhole();
    void refusalOfACharacterPointsToTheSpreadsheetExport();
    void importOfAFileThatCannotBeReadFails_data();
    void importOfAFileThatCannotBeReadFails();
    void exportThatCannotCreateTheFileFails();
    void exportToReadOnlyPlacesKeepsTheOldFile();
    void exportToAFullDeviceFails();
    void exportRefusesARecordItCouldNotReadBack_data();
    void exportRefusesARecordItCouldNotReadBack();
    void valuesTheTableRefusesRefuseOnlyTheirLine();
    void tableFilesAreNoExchangeFiles_data();
    void tableFilesAreNoExchangeFiles();
    void exportOnAFullDiskKeepsTheOldFile_data();
    void exportOnAFullDiskKeepsTheOldFile();
};

// The readings go in out of key order, so equal bytes prove the sorting as well as the encoding
// and the line ends. Names sort by character code, not by CP932 bytes: 山 (U+5C71) comes before Ａ
// (U+FF21), although their CP932 bytes 8E 52 and 82 60 stand the other way round.
void TestCsvFiles::exportWritesKeyOrderInCp932WithCrLf() {
    EmptyTable t;
    tolvi::test::addReadings(t.table, kFixtureReadings);
    const QString path = t.folder.file(u"out.csv"_qs);
    QCOMPARE(tolvi::exportTable(t.table, path), kFixtureReadings.size());
    QCOMPARE(tolvi::test::fileBytes(path), fixtureWithoutHashName());
}

void TestCsvFiles::exportReplacesAnExistingFileEntirely() {
    EmptyTable t;
    const QString path = t.folder.file(u"out.csv"_qs);
    // The old file is far longer than the header line, so writing over it without cutting it would
    // leave x's behind.
    tolvi::test::writeFile(path, QByteArray(10000, 'x'));
    QCOMPARE(tolvi::exportTable(t.table, path), 0);
    QCOMPARE(tolvi::test::fileBytes(path), tolvi::CsvFormat::headerLine());
    // Nothing left beside it.
    QCOMPARE(QDir(t.folder.path()).entryList({u"out*"_qs}, QDir::Files),
             QStringList{u"out.csv"_qs});
}

namespace {

// Rows written into the table file by another program: "name|day|code|systolic|diastolic|
// pulse|comment" with "NULL" for a missing value.
void insertRaw(const QString& tablePath, const QStringList& rows) {
    // Writes through a plain SQLite connection, so the values reach the table as given, such as
    // the day 2008-1-5 or a NULL measure. No transaction is begun, so each INSERT commits by
    // itself and the test's open table can see it. QCOMPARE returns from this helper alone, which
    // is why it must stay void; the calling test goes on but is marked as failed.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(tablePath.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "INSERT INTO 血圧表 VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1,
                                &insert, nullptr),
             SQLITE_OK);
    for (const QString& row : rows) {
        const QStringList values = row.split(u'|');
        for (int i = 0; i < 7; ++i) {
            // value() gives an empty text for a field the row lacks. An empty text is bound as
            // text of length 0; only the word NULL gives NULL. SQLITE_TRANSIENT makes SQLite copy
            // the bytes, which is needed because value goes away at the end of each round.
            const QByteArray value = values.value(i).toUtf8();
            if (value == "NULL")
                sqlite3_bind_null(insert, i + 1);
            else if (i >= 2 && i <= 5)
                sqlite3_bind_int(insert, i + 1, value.toInt());
            else
                sqlite3_bind_text(insert, i + 1, value.constData(), int(value.size()),
                                  SQLITE_TRANSIENT);
        }
        QCOMPARE(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

} // namespace

void TestCsvFiles::exportWritesEachStoredRecordAsItsLine_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("ASCII comment")
        << u"A|2008-01-30|1|130|80|72|walk"_qs << QByteArray("A,2008/01/30,1,130,80,72,walk\r\n");
    QTest::newRow("empty comment")
        << u"A|2008-01-30|9|130|80|72|"_qs << QByteArray("A,2008/01/30,9,130,80,72,\r\n");
    QTest::newRow("no comment at all")
        << u"A|2008-01-30|9|130|80|72|NULL"_qs << QByteArray("A,2008/01/30,9,130,80,72,\r\n");
    QTest::newRow("missing measures are empty fields")
        << u"A|2008-01-30|1|NULL|80|NULL|x"_qs << QByteArray("A,2008/01/30,1,,80,,x\r\n");
    // U+FF5E and U+301C share the CP932 bytes 81 60, so an exchange file loses the difference
    // between them; toolFilesImportWhole() expects U+FF5E for both on reading back.
    QTest::newRow("double-byte texts, U+FF5E and a JIS wave dash")
        << u"山田|2008-01-30|1|1|2|3|朝～夜\u301C"_qs
        << (sjis("8e52 9363") + ",2008/01/30,1,1,2,3," + sjis("92a9 8160 96e9 8160") + "\r\n");
    // A comment that a CSV reader would take for a quoted field gets its quotes doubled and is
    // then quoted itself: "x" becomes ""x"" and then """x""".
    QTest::newRow("ASCII comment that reads as a quoted field")
        << u"E|2008-01-30|1|1|2|3|\"x\""_qs << QByteArray("E,2008/01/30,1,1,2,3,\"\"\"x\"\"\"\r\n");
    QTest::newRow("double-byte comment that reads as quoted fields")
        << u"E|2008-01-30|1|1|2|3|\"朝\",\"夜\""_qs
        << (QByteArray("E,2008/01/30,1,1,2,3,\"\"\"") + sjis("92a9") + "\"\",\"\"" + sjis("96e9") +
            "\"\"\"\r\n");
    QTest::newRow("a name that reads as a quoted field")
        << u"\"F\"|2008-01-30|1|1|2|3|"_qs << QByteArray("\"\"\"F\"\"\",2008/01/30,1,1,2,3,\r\n");
    // A day is rewritten with slashes only if it has four, two and two digits in the ISO
    // positions. 2008-1-5 lacks the padding and stays as it is.
    QTest::newRow("a day stored in another form is written as stored")
        << u"A|2008-1-5|1|1|2|3|"_qs << QByteArray("A,2008-1-5,1,1,2,3,\r\n");
    QTest::newRow("an ISO day with other separators")
        << u"A|2008.01.05|1|1|2|3|"_qs << QByteArray("A,2008/01/05,1,1,2,3,\r\n");
    // The shape is right, but February 2008 ends with the 29th, so the text is passed on instead
    // of being moved to a day that exists.
    QTest::newRow("a day that does not exist is written as stored")
        << u"A|2008-02-30|1|1|2|3|"_qs << QByteArray("A,2008-02-30,1,1,2,3,\r\n");
}

void TestCsvFiles::exportWritesEachStoredRecordAsItsLine() {
    QFETCH(QString, stored);
    QFETCH(QByteArray, line);

    EmptyTable t;
    // The same person's record written the ordinary way around it, before and after.
    insertRaw(t.table.filePath(),
              {stored, u"A|2000-01-01|1|1|1|1|前"_qs, u"山田|2099-01-01|1|1|1|1|後"_qs});
    const QString path = t.folder.file(u"out.csv"_qs);
    QCOMPARE(tolvi::exportTable(t.table, path), 3);
    // Splitting at LF leaves the CR at the end of each line, so the expected line is compared
    // without its last byte, the LF.
    const QList<QByteArray> lines = tolvi::test::fileBytes(path).split('\n');
    QVERIFY(lines.contains(line.chopped(1)));
}

void TestCsvFiles::exportWritesARepeatedCommentAlikeEachTime() {
    // Two comments take turns, one that needs quoting and one whose two wave dashes become the
    // same bytes. Each returns after the other was written, so a result wrongly kept from an
    // earlier record would show in the third or fourth.
    EmptyTable t;
    const QString quoted = u"\"朝\",\"夜\""_qs;
    const QString waves = u"朝～夜\u301C"_qs;
    insertRaw(t.table.filePath(),
              {u"A|2008-01-01|1|1|2|3|"_qs + quoted, u"A|2008-01-02|1|1|2|3|"_qs + waves,
               u"A|2008-01-03|1|1|2|3|"_qs + quoted, u"A|2008-01-04|1|1|2|3|"_qs + waves});
    const QString path = t.folder.file(u"out.csv"_qs);
    QCOMPARE(tolvi::exportTable(t.table, path), 4);

    const QByteArray quotedField =
        QByteArray("\"\"\"") + sjis("92a9") + "\"\",\"\"" + sjis("96e9") + "\"\"\"";
    const QByteArray wavesField = sjis("92a9 8160 96e9 8160");
    const QList<QByteArray> lines = tolvi::test::fileBytes(path).split('\n');
    for (const auto& [day, field] : {std::pair{"01", quotedField}, std::pair{"02", wavesField},
                                     std::pair{"03", quotedField}, std::pair{"04", wavesField}})
        QVERIFY2(lines.contains("A,2008/01/" + QByteArray(day) + ",1,1,2,3," + field + '\r'), day);

    // More distinct comments than the export keeps encoded, and then the first one again.
    EmptyTable many;
    QStringList stored;
    const QDate first(2000, 1, 1);
    // The loop makes kDistinct + 1 = 4,201 records. The last, i = 4,200, gets comment number 4,200
    // % 4,200 = 0, the same text as the first. The days count up from 2000/01/01, ending with
    // 2011/07/02, which keeps the keys distinct.
    constexpr int kDistinct = 4'200;
    for (int i = 0; i <= kDistinct; ++i)
        stored.append(u"A|%1|1|1|2|3|記録%2"_qs.arg(first.addDays(i).toString(Qt::ISODate))
                          .arg(i % kDistinct));
    insertRaw(many.table.filePath(), stored);
    const QString manyPath = many.folder.file(u"many.csv"_qs);
    QCOMPARE(tolvi::exportTable(many.table, manyPath), kDistinct + 1);
    const QList<QByteArray> manyLines = tolvi::test::fileBytes(manyPath).split('\n');
    for (const int i : {0, kDistinct - 1, kDistinct}) {
        const QByteArray line = "A," + first.addDays(i).toString(u"yyyy/MM/dd"_qs).toLatin1() +
                                ",1,1,2,3," + sjis("8b4c 985e") +
                                QByteArray::number(i % kDistinct) + '\r';
        QVERIFY2(manyLines.contains(line), line.constData());
    }
}

void TestCsvFiles::cancelledExportKeepsTheOldFile() {
    EmptyTable t;
    QStringList readings;
    // 28 days of 500 persons give 14,000 readings, enough for the export to report progress twice
    // before its end.
    for (int day = 1; day <= 28; ++day) {
        for (int i = 0; i < 500; ++i)
            readings.append(u"測定者%1|2008/02/%2|1|120|80|60|散歩"_qs.arg(i).arg(
                day, 2, 10, QLatin1Char('0')));
    }
    tolvi::test::addReadings(t.table, readings);
    const QString path = t.folder.file(u"out.csv"_qs);
    tolvi::test::writeFile(path, "old");
    QList<qint64> heard;
    QVERIFY_THROWS_EXCEPTION(tolvi::WorkCancelled,
                             tolvi::exportTable(t.table, path, [&](qint64 done, qint64 total) {
                                 // The first call answers true and the second false, which makes
                                 // the export throw WorkCancelled. A wrong total would answer
                                 // false at once, and heard would hold one entry instead of two.
                                 heard.append(done);
                                 return total == readings.size() && heard.size() < 2;
                             }));
    QCOMPARE(heard.size(), 2);
    // The second report came before the last reading, so the export was stopped in the middle and
    // not after its work was done.
    QVERIFY(heard[0] > 0 && heard[1] > heard[0] && heard[1] < readings.size());
    QCOMPARE(tolvi::test::fileBytes(path), QByteArray("old"));
    QCOMPARE(QDir(t.folder.path()).entryList({u"out*"_qs}, QDir::Files),
             QStringList{u"out.csv"_qs});
}

void TestCsvFiles::roundTripGivesBackEveryReading_data() {
    QTest::addColumn<QStringList>("readings");

    QTest::newRow("empty table, header only") << QStringList{};
    QTest::newRow("several persons")
        << QStringList{u"B|2008/01/30|1|130|80|72|x"_qs, u"A|2008/01/31|9|1|2|3|y"_qs,
                       u"A|2008/01/31|1|4|5|6|z"_qs, u"C|2007/01/01|1|7|8|9|w"_qs};
    QTest::newRow("empty comment") << QStringList{u"A|2008/01/30|1|130|80|72|"_qs};
    // A comma is allowed in the comment, the last field, while one in the name makes the export
    // fail, see exportRefusesARecordItCouldNotReadBack().
    QTest::newRow("comment with commas") << QStringList{u"A|2008/01/30|1|130|80|72|,a,,b,"_qs};
    // Full-width ＡＢ and plain AB must stay two persons. Day and code are equal, so turning one
    // name into the other would make their keys collide.
    QTest::newRow("double-byte texts and U+FF5E") << QStringList{
        u"山田～花子|2008/01/30|9|130|80|72|薬を飲んだ～ｶﾀｶﾅ"_qs,
        u"ＡＢ|2008/01/30|9|130|80|72|全角"_qs, u"AB|2008/01/30|9|130|80|72|半角"_qs};
    QTest::newRow("comment longer than 1000 bytes")
        << QStringList{u"A|2008/01/30|1|130|80|72|"_qs + QString(1500, u'漢')};
    // The measures are the smallest and the largest 32-bit int. The blanks around A and c must
    // survive, so no step of writing or reading may trim texts.
    QTest::newRow("32-bit limits and blanks kept in texts")
        << QStringList{u" A |2008/01/30|9|-2147483648|2147483647|0| c "_qs};
}

void TestCsvFiles::roundTripGivesBackEveryReading() {
    QFETCH(QStringList, readings);
    EmptyTable source;
    tolvi::test::addReadings(source.table, readings);
    // The expected list comes from the source table and not from the row, since a row such as
    // "several persons" is not in key order.
    const QStringList expected = tolvi::test::allReadings(source.table);
    const QString path = source.folder.file(u"round.csv"_qs);
    QCOMPARE(tolvi::exportTable(source.table, path), readings.size());

    EmptyTable target;
    const ImportResult result = importInto(target.table, path);
    QCOMPARE(result.refused, QStringList());
    QCOMPARE(result.count, readings.size());
    QCOMPARE(tolvi::test::allReadings(target.table), expected);
}

void TestCsvFiles::importStoresWhatItCanAndReportsTheRest_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("refused");

    const QByteArray a = "A,2008/01/30,1,130,80,72,x";
    const QByteArray b = "B,2008/01/31,9,120,70,60,";
    const QStringList ab = {u"A|2008/01/30|1|130|80|72|x"_qs, u"B|2008/01/31|9|120|70|60|"_qs};

    QTest::newRow("CR LF") << (a + "\r\n" + b + "\r\n") << ab << QStringList{};
    QTest::newRow("LF only") << (a + "\n" + b + "\n") << ab << QStringList{};
    QTest::newRow("last line without line end") << (a + "\r\n" + b) << ab << QStringList{};
    // Nothing after the byte 1A is read: b is neither stored nor refused.
    QTest::newRow("0x1A in the middle ends the input")
        << (a + "\r\n\x1a" + b + "\r\n") << ab.mid(0, 1) << QStringList{};
    // The #B line would be a valid reading without its #, so it shows that the mark alone decides.
    // Skipped lines do not appear among the refused ones.
    QTest::newRow("header and # lines skipped without a message")
        << (tolvi::CsvFormat::headerLine() + a + "\r\n#B,2008/01/31,9,120,70,60,\r\n# note\r\n")
        << ab.mid(0, 1) << QStringList{};
    QTest::newRow("refused line undoes nothing before or after")
        << (a + "\r\nX,,1,130,80,72,\r\n" + b + "\r\n") << ab << QStringList{u"X||1"_qs};
    // The fields are code 1, no systolic, 80, no pulse and no comment. An empty measure is no
    // reason to refuse a line.
    QTest::newRow("empty measures stored empty")
        << QByteArray("X,2008/01/30,1,,80,,\r\n") << QStringList{u"X|2008/01/30|1||80||"_qs}
        << QStringList{};
    QTest::newRow("word 朝 in position 3")
        << (a + "\r\nY,2008/01/30," + sjis("92a9") + ",130,80,72,\r\n") << ab.mid(0, 1)
        << QStringList{u"Y|2008/01/30|朝"_qs};
    QTest::newRow("code 5") << QByteArray("Y,2008/01/30,5,130,80,72,\r\n") << QStringList{}
                            << QStringList{u"Y|2008/01/30|5"_qs};
    // 4294967426 is 2^32 + 130, so a conversion that dropped the upper bits would store a
    // believable 130.
    QTest::newRow("number too large for 32 bits")
        << QByteArray("Y,2008/01/30,9,4294967426,80,72,\r\n") << QStringList{}
        << QStringList{u"Y|2008/01/30|9"_qs};
    // The byte FF cannot be decoded, so the name is reported as Y and the replacement character
    // U+FFFD. The next line is unaffected, even without a line end.
    QTest::newRow("invalid CP932 bytes") << (sjis("59ff") + ",2008/01/30,9,1,2,3,\r\n" + a)
                                         << ab.mid(0, 1) << QStringList{u"Y\uFFFD|2008/01/30|9"_qs};
    QTest::newRow("empty line") << (a + "\r\n\r\n" + b) << ab << QStringList{u"||"_qs};
    // The first of two equal keys wins; the second is refused although its values are the same.
    QTest::newRow("same key twice in the file")
        << (a + "\r\n" + a + "\r\n") << ab.mid(0, 1) << QStringList{u"A|2008/01/30|1"_qs};
    QTest::newRow("line of 3000 bytes stored whole")
        << (a + QByteArray(3000, 'y') + "\r\n") << QStringList{ab[0] + QString(3000, u'y')}
        << QStringList{};
    QTest::newRow("empty name refused, the rest stored")
        << (a + "\r\n,2008/01/30,1,130,80,72,x\r\n" + b) << ab << QStringList{u"|2008/01/30|1"_qs};
    QTest::newRow("minus sign before the year refused, the rest stored")
        << (a + "\r\nX,-1990/01/04,1,130,80,72,\r\n" + b) << ab
        << QStringList{u"X|-1990/01/04|1"_qs};
    // The part before the comment is 21 bytes, so the line exceeds kMaxCsvLineBytes by 21. It is
    // refused once, with its key still readable, and reading goes on at b instead of taking the
    // rest of the long line for further lines.
    QTest::newRow("line over 1 MiB refused as one line")
        << (a + "\r\nZ,2008/01/30,1,1,1,1," + QByteArray(tolvi::kMaxCsvLineBytes, 'z') + "\r\n" + b)
        << ab << QStringList{u"Z|2008/01/30|1"_qs};
}

void TestCsvFiles::importStoresWhatItCanAndReportsTheRest() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, refused);
    EmptyTable t;
    const QString path = t.folder.file(u"in.csv"_qs);
    tolvi::test::writeFile(path, file);
    const ImportResult result = importInto(t.table, path);
    QCOMPARE(result.refused, refused);
    QCOMPARE(result.count, stored.size());
    QCOMPARE(tolvi::test::allReadings(t.table), stored);
}

void TestCsvFiles::secondImportRefusesEveryLine() {
    EmptyTable t;
    const QString path = tolvi::test::fixturePath(u"export.csv"_qs);
    const ImportResult first = importInto(t.table, path);
    QCOMPARE(first.refused, QStringList());
    QCOMPARE(first.count, 6); // the "#先頭" line is a comment line
    const QStringList before = tolvi::test::allReadings(t.table);

    const ImportResult second = importInto(t.table, path);
    QCOMPARE(second.count, 0);
    QCOMPARE(second.refused, QStringList({u"A|2008/01/29|9"_qs, u"A|2008/01/30|1"_qs,
                                          u"A|2008/01/30|9"_qs, u"B|2007/12/31|1"_qs,
                                          u"山田花子|2008/02/01|9"_qs, u"Ａ|2008/02/01|1"_qs}));
    QCOMPARE(second.reasons, QList<int>(6, CsvRefusal::DuplicateKey));
    // Each of the six equals its stored reading in every value, so alreadyStored counts them all.
    // A line with a known key but other values is counted differently, see
    // duplicatesAlikeAreCountedApart().
    QCOMPARE(second.counts.alreadyStored, 6);
    QCOMPARE(tolvi::test::allReadings(t.table), before);
}

void TestCsvFiles::cancelledImportKeepsWhatItStored() {
    EmptyTable t;
    const QString path = t.folder.file(u"in.csv"_qs);
    QByteArray bytes = tolvi::CsvFormat::headerLine();
    // The names P0 to P9999 give 10,000 distinct keys on one day; with the header the file has
    // 10,001 lines.
    for (int i = 0; i < 10'000; ++i)
        bytes += "P" + QByteArray::number(i) + ",2008/01/30,1,120,80,60,\r\n";
    tolvi::test::writeFile(path, bytes);

    QList<qint64> heard;
    // Unlike the export, a cancelled import does not throw: it returns its counts with cancelled
    // set and keeps the readings stored so far.
    const tolvi::ImportCounts counts = tolvi::importFile(
        t.table, path, [](const CsvRefusal&) { return tolvi::AfterRefusal::HandOverNext; },
        [&](qint64 done, qint64 total) {
            // The second call answers false and ends the import. An estimate outside 9,900 to
            // 10,100 would end it at the first call, leaving 4,096 - 2 = 4,094 readings and one
            // entry in heard.
            heard.append(done);
            // Lines are about the same length, so the estimate is close to the truth.
            return total > 9'900 && total < 10'100 && heard.size() < 2;
        });
    QVERIFY(counts.cancelled);
    // Asked every 4,096 lines; the header is line 1, so 2 * 4,096 - 2 readings came before.
    QCOMPARE(counts.stored, 8'190);
    QCOMPARE(t.table.recordCount(), counts.stored);
    QCOMPARE(heard, (QList<qint64>{4'096, 8'192}));
    QVERIFY(tolvi::importedMessage(counts).contains(QLocale().toString(8190) + u"件"_qs));
    // What was stored is committed: a second copy of the table sees it.
    tolvi::MeasurementTable other;
    other.setDatabaseName(t.table.databaseName());
    other.setTableName(t.table.tableName());
    other.open();
    QCOMPARE(other.recordCount(), 8'190);
}

void TestCsvFiles::sampleFixtureIsTheProgramsExport() {
    EmptyTable t;
    const QStringList sample = tolvi::test::sampleReadings();
    tolvi::test::addReadings(t.table, sample);
    const QString path = t.folder.file(u"sample.csv"_qs);
    QCOMPARE(tolvi::exportTable(t.table, path), sample.size());
    // The comparison is byte by byte, so a change of sampleReadings() or of the export format
    // fails here until sample.csv, and with it the spreadsheet files made from it, are renewed.
    QCOMPARE(tolvi::test::fileBytes(path),
             tolvi::test::fileBytes(tolvi::test::fixturePath(u"spreadsheet/sample.csv"_qs)));
}

void TestCsvFiles::spreadsheetSavedFilesImport_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("withYears");

    QTest::newRow("the program's own export") << u"sample.csv"_qs << true;
    QTest::newRow("Calc, default settings") << u"calc-default.csv"_qs << true;
    QTest::newRow("Calc, quote all text cells") << u"calc-quote-all.csv"_qs << true;
    QTest::newRow("Calc, through .xlsx") << u"calc-via-xlsx.csv"_qs << true;
    QTest::newRow("Calc, days recognised: no years") << u"calc-dates.csv"_qs << false;
    QTest::newRow("Calc, days recognised, through .xlsx: no years")
        << u"calc-dates-via-xlsx.csv"_qs << false;
}

void TestCsvFiles::spreadsheetSavedFilesImport() {
    QFETCH(QString, file);
    QFETCH(bool, withYears);
    EmptyTable sample;
    tolvi::test::addReadings(sample.table, tolvi::test::sampleReadings());
    const QStringList sampleReadings = tolvi::test::allReadings(sample.table);

    EmptyTable t;
    const ImportResult result =
        importInto(t.table, tolvi::test::fixturePath(u"spreadsheet/"_qs + file));
    if (withYears) {
        QCOMPARE(result.refused, QStringList());
        QCOMPARE(result.count, sampleReadings.size());
        QCOMPARE(tolvi::test::allReadings(t.table), sampleReadings);
    } else {
        // The days in these files have lost their years. The import does not guess one but refuses
        // each line with NoYear, and nothing is stored.
        QCOMPARE(result.count, 0);
        QCOMPARE(result.refused.size(), sampleReadings.size());
        QCOMPARE(result.reasons, QList<int>(sampleReadings.size(), CsvRefusal::NoYear));
        QCOMPARE(result.lineNumbers.first(), 2);
        QCOMPARE(result.lineNumbers.last(), sampleReadings.size() + 1);
    }
}

void TestCsvFiles::utf8FilesImportWhole_data() {
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<bool>("withHeader");
    QTest::newRow("UTF-8 with its header") << QByteArray() << true;
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") << true;
    // With neither a mark nor a header, the encoding has to be recognised from the readings alone.
    QTest::newRow("UTF-8 without a header") << QByteArray() << false;
}

// The sample family converted to UTF-8 (iconv -f cp932 -t utf-8) reads as the CP932 file.
void TestCsvFiles::utf8FilesImportWhole() {
    QFETCH(QByteArray, prefix);
    QFETCH(bool, withHeader);
    const QString family = QStringLiteral(TOLVI_SOURCE_DIR "/examples/family.csv");
    EmptyTable fromCp932;
    const ImportResult expected = importInto(fromCp932.table, family);
    QCOMPARE(expected.refused, QStringList());
    QCOMPARE(expected.count, 540);

    tolvi::Cp932Codec codec;
    // If the decoding fails, value_or() yields an empty text, and the count of 540 further down
    // does not match.
    QByteArray utf8 = codec.decode(tolvi::test::fileBytes(family)).value_or(QString()).toUtf8();
    if (!withHeader)
        utf8 = utf8.mid(utf8.indexOf('\n') + 1);
    EmptyTable t;
    const QString path = t.folder.file(u"family_utf8.csv"_qs);
    tolvi::test::writeFile(path, prefix + utf8);
    const ImportResult result = importInto(t.table, path);
    QCOMPARE(result.refused, QStringList());
    QCOMPARE(result.count, 540);
    QCOMPARE(t.table.distinctNames(),
             QStringList({u"山本一郎"_qs, u"山本健太"_qs, u"山本和子"_qs}));
    QCOMPARE(tolvi::test::allReadings(t.table), tolvi::test::allReadings(fromCp932.table));
    // The note on UTF-8 closes the message, and the last check shows that an import from CP932
    // does not carry it.
    QVERIFY2(
        tolvi::importedMessage(result.counts).endsWith(u"ファイルを UTF-8 として読みました。"_qs),
        qPrintable(tolvi::importedMessage(result.counts)));
    QVERIFY(!tolvi::importedMessage(expected.counts).contains(u"UTF-8"_qs));
}

void TestCsvFiles::binaryFileIsRefusedWhole() {
    EmptyTable t;
    const QString picture = QStringLiteral(TOLVI_SOURCE_DIR "/docs/screenshot.png");
    QString failure = failureOf([&] { importInto(t.table, picture); });
    QVERIFY2(failure.contains(picture) && failure.contains(u"CSV ファイルではない"_qs),
             qPrintable(failure));
    // Without a NUL byte: most lines cannot be read.
    const QString noise = t.folder.file(u"noise.csv"_qs);
    // One good line stands before twenty that cannot be decoded. recordCount() is 0 at the end, so
    // even the good line is not kept when the file as a whole is refused.
    QByteArray bytes = "A,2008/01/30,1,130,80,72,\r\n";
    for (int i = 0; i < 20; ++i)
        bytes += QByteArray::fromHex("fffefd80a0") + "\n";
    tolvi::test::writeFile(noise, bytes);
    failure = failureOf([&] { importInto(t.table, noise); });
    QVERIFY2(failure.contains(u"CSV ファイルではない"_qs), qPrintable(failure));
    QCOMPARE(t.table.recordCount(), 0);
}

void TestCsvFiles::exportedEmptyMeasuresReadBackAsNull_data() {
    QTest::addColumn<bool>("forSpreadsheets");
    QTest::newRow("exchange file") << false;
    QTest::newRow("spreadsheet export") << true;
}

void TestCsvFiles::exportedEmptyMeasuresReadBackAsNull() {
    QFETCH(bool, forSpreadsheets);
    EmptyTable source;
    insertRaw(source.table.filePath(),
              {u"A|2024-06-10|1|130|80|NULL|table edited elsewhere"_qs,
               u"A|2024-06-10|9|NULL|NULL|NULL|"_qs, u"A|2024-06-11|1|120|70|60|"_qs});
    const QString path = source.folder.file(u"out.csv"_qs);
    QCOMPARE(forSpreadsheets ? tolvi::exportTableForSpreadsheets(source.table, path)
                             : tolvi::exportTable(source.table, path),
             3);

    EmptyTable target;
    const ImportResult result = importInto(target.table, path);
    QCOMPARE(result.refused, QStringList());
    QCOMPARE(result.count, 3);
    // In key order these are the two readings of 06-10 without a pulse, then that of 06-11 with
    // 60. An empty field stored as 0 would give "integer" in the first two places.
    QCOMPARE(storedPulseTypes(target.table.filePath()),
             QStringList({u"null"_qs, u"null"_qs, u"integer"_qs}));
    QCOMPARE(tolvi::test::allReadings(target.table), tolvi::test::allReadings(source.table));
    // Exported again, the file is the same.
    const QString again = target.folder.file(u"again.csv"_qs);
    // Both functions give the same type, so the conditional expression can stand as a statement;
    // only the file it writes matters here.
    forSpreadsheets ? tolvi::exportTableForSpreadsheets(target.table, again)
                    : tolvi::exportTable(target.table, again);
    QCOMPARE(tolvi::test::fileBytes(again), tolvi::test::fileBytes(path));
}

void TestCsvFiles::duplicatesAlikeAreCountedApart() {
    EmptyTable t;
    tolvi::test::addReadings(t.table,
                             {u"A|2008/01/30|1|130|80|72|x"_qs, u"A|2008/01/31|1|130|80|72|x"_qs});
    const QString path = t.folder.file(u"in.csv"_qs);
    tolvi::test::writeFile(path, "A,2008/01/30,1,130,80,72,x\r\nA,2008/01/31,1,130,85,72,x\r\n"
                                 "B,2008/01/31,1,1,2,3,\r\n");
    // importInto() does not keep the two readings of a refusal, so the import is called directly
    // here to look at stored and fromFile.
    QList<CsvRefusal> refusals;
    const tolvi::ImportCounts counts = tolvi::importFile(t.table, path, [&](const CsvRefusal& r) {
        refusals.append(r);
        return tolvi::AfterRefusal::HandOverNext;
    });
    QCOMPARE(refusals.size(), 2);
    QVERIFY(refusals[0].sameAsStored());
    QVERIFY(!refusals[1].sameAsStored());
    QCOMPARE(refusals[1].stored->diastolic, 80);
    QCOMPARE(refusals[1].fromFile->diastolic, 85);
    QCOMPARE(tolvi::importedMessage(counts),
             u"1件のデータを読み込みました。\n2行のデータを追加できませんでした。\n"
             u"そのうち1行は、同じ値で既に登録されていました。"_qs);
}

void TestCsvFiles::spreadsheetExportIsTheCommittedFixture() {
    EmptyTable t;
    tolvi::test::addHardReadings(t.table);
    const QString path = t.folder.file(u"hard.csv"_qs);
    QCOMPARE(tolvi::exportTableForSpreadsheets(t.table, path), tolvi::test::hardReadings().size());
    QCOMPARE(tolvi::test::fileBytes(path),
             tolvi::test::fileBytes(tolvi::test::fixturePath(u"tools/hard-spreadsheet.csv"_qs)));
    // The second export goes to the same path and replaces the first, which has been compared by
    // then. Both fixtures hold the seven hard readings, so a change of hardReadings() or of either
    // format needs them renewed.
    QCOMPARE(tolvi::exportTable(t.table, path), tolvi::test::hardReadings().size());
    QCOMPARE(tolvi::test::fileBytes(path),
             tolvi::test::fileBytes(tolvi::test::fixturePath(u"tools/hard-export.csv"_qs)));
}

void TestCsvFiles::spreadsheetExportLines_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("line");

    QTest::newRow("plain") << u"山田|2008-01-30|1|130|80|72|散歩"_qs
                           << u"山田,2008/01/30,1,130,80,72,散歩"_qs;
    QTest::newRow("empty measures and comment")
        << u"A|2008-01-30|9|NULL|80|NULL|NULL"_qs << u"A,2008/01/30,9,,80,,"_qs;
    // In this export a comma makes the field quoted even in the comment, so that a CSV reader
    // finds seven fields.
    QTest::newRow("comma in the comment")
        << u"A|2008-01-30|1|1|2|3|a,b"_qs << u"A,2008/01/30,1,1,2,3,\"a,b\""_qs;
    QTest::newRow("quotes inside the comment")
        << u"A|2008-01-30|1|1|2|3|医師に\"様子見\""_qs
        << u"A,2008/01/30,1,1,2,3,\"医師に\"\"様子見\"\"\""_qs;
    // One quote becomes two by doubling and four with the enclosing pair.
    QTest::newRow("a lone quote") << u"A|2008-01-30|1|1|2|3|\""_qs
                                  << u"A,2008/01/30,1,1,2,3,\"\"\"\""_qs;
    QTest::newRow("comma in the name")
        << u"山田,花子|2008-01-30|1|1|2|3|"_qs << u"\"山田,花子\",2008/01/30,1,1,2,3,"_qs;
    // With the quote in front, the # no longer stands at the start of the line, so the import
    // takes the line for a reading and not for a comment line.
    QTest::newRow("name beginning with #")
        << u"#B|2008-01-30|1|1|2|3|#x"_qs << u"\"#B\",2008/01/30,1,1,2,3,\"#x\""_qs;
    QTest::newRow("texts beginning with a blank")
        << u" B|2008-01-30|1|1|2|3| c "_qs << u"\" B\",2008/01/30,1,1,2,3,\" c \""_qs;
    QTest::newRow("a character CP932 lacks")
        << u"A|2008-01-30|1|1|2|3|😀"_qs << u"A,2008/01/30,1,1,2,3,😀"_qs;
    // The two dashes stay different here, unlike in CP932, where both become 81 60.
    QTest::newRow("JIS wave dash kept as stored")
        << u"A|2008-01-30|1|1|2|3|〜～"_qs << u"A,2008/01/30,1,1,2,3,〜～"_qs;
}

void TestCsvFiles::spreadsheetExportLines() {
    QFETCH(QString, stored);
    QFETCH(QString, line);
    EmptyTable t;
    insertRaw(t.table.filePath(), {stored});
    const QString path = t.folder.file(u"out.csv"_qs);
    QCOMPARE(tolvi::exportTableForSpreadsheets(t.table, path), 1);
    // The whole file is compared, from the byte-order mark EF BB BF and the header to the last CR
    // LF, so nothing may stand before, between or after them.
    QCOMPARE(tolvi::test::fileBytes(path),
             "\xEF\xBB\xBF" + tolvi::CsvFormat::utf8HeaderLine() + line.toUtf8() + "\r\n");
}

// What Python's csv module reads from the spreadsheet export of the hard table.
void TestCsvFiles::spreadsheetExportReadsInPythonsCsv() {
    const QString python = QStandardPaths::findExecutable(u"python3"_qs);
    QVERIFY2(!python.isEmpty(), "python3 is one of the test packages");
    QProcess reader;
    // utf-8-sig drops the byte-order mark, which would otherwise stick to the first field, and
    // newline='' leaves the line ends to the csv module. json.dumps() writes plain ASCII with
    // escapes, so the output does not depend on the locale.
    reader.start(python, {u"-c"_qs,
                          u"import csv, json, sys\n"
                          u"with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                          u"    print(json.dumps(list(csv.reader(f))))"_qs,
                          tolvi::test::fixturePath(u"tools/hard-spreadsheet.csv"_qs)});
    QVERIFY(reader.waitForFinished(60'000));
    // Checked before the output is parsed, so that a Python traceback shows up in the test's own
    // message.
    QCOMPARE(reader.readAllStandardError(), QByteArray());
    const QJsonArray rows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();

    QStringList read;
    for (const QJsonValue& row : rows) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields.append(field.toString());
        QCOMPARE(fields.size(), 7);
        read.append(fields.join(u'|'));
    }
    // The csv module knows no comment lines, so the header arrives as row 0 with its #. value(0)
    // gives an empty text when nothing was read, which fails the check instead of going out of
    // range.
    QCOMPARE(read.value(0), u"#名前|年月日|朝/夜|最高血圧|最低血圧|脈拍数|コメント"_qs);
    QCOMPARE(read.mid(1), hardTable());
}

void TestCsvFiles::spreadsheetExportImportsBackExactly() {
    EmptyTable source;
    tolvi::test::addHardReadings(source.table);
    // Texts only another program writes into the table.
    insertRaw(source.table.filePath(),
              {u"#B|2008-01-30|1|1|2|3|#x"_qs, u"山田,花子|2008-01-30|1|1|2|3| c "_qs,
               u" B |2008-01-30|9|NULL|2|3|,\"\"\","_qs});
    const QString path = source.folder.file(u"out.csv"_qs);
    // Seven hard readings and three raw ones make ten. The comment ,""", of the last one is
    // written with its three quotes doubled to six and one more quote at each end.
    QCOMPARE(tolvi::exportTableForSpreadsheets(source.table, path), 10);

    EmptyTable target;
    const ImportResult result = importInto(target.table, path);
    QCOMPARE(result.refused, QStringList());
    QCOMPARE(result.count, 10);
    QCOMPARE(tolvi::test::allReadings(target.table), tolvi::test::allReadings(source.table));
    // NULL and an empty text look alike in the lines compared above, so the stored types are
    // compared as well.
    QCOMPARE(storedPulseTypes(target.table.filePath()), storedPulseTypes(source.table.filePath()));
}

void TestCsvFiles::toolFilesImportWhole_data() {
    QTest::addColumn<QString>("file");
    // A tool's own conversions of the texts, "from>to", applied to the table's readings.
    QTest::addColumn<QStringList>("conversions");
    QTest::addColumn<QStringList>("refused");

    QTest::newRow("the program's spreadsheet export")
        << u"hard-spreadsheet.csv"_qs << QStringList{} << QStringList{};
    // CP932 has one code for both wave dashes and one for both minus signs, and reading gives back
    // the full-width form.
    QTest::newRow("the program's exchange file")
        << u"hard-export.csv"_qs << QStringList{u"〜>～"_qs, u"−>－"_qs} << QStringList{};
    QTest::newRow("Calc 7.4, CSV UTF-8") << u"calc-utf8.csv"_qs << QStringList{} << QStringList{};
    QTest::newRow("Gnumeric, default save") << u"gnumeric.csv"_qs << QStringList{} << QStringList{};
    QTest::newRow("pandas, utf-8-sig")
        << u"pandas-utf8-sig.csv"_qs << QStringList{} << QStringList{};
    QTest::newRow("pandas, cp932: Windows' wave dash and minus")
        << u"pandas-cp932.csv"_qs << QStringList{u"〜>～"_qs, u"−>－"_qs} << QStringList{};
    // This header has no # in front, so it is taken for a reading and refused as one; the lines
    // after it still import.
    QTest::newRow("sqlite3 shell, .mode csv with headers: its header is refused")
        << u"sqlite3.csv"_qs << QStringList{} << QStringList{u"氏名|年月日|回数"_qs};
}

void TestCsvFiles::toolFilesImportWhole() {
    QFETCH(QString, file);
    QFETCH(QStringList, conversions);
    QFETCH(QStringList, refused);
    QStringList expected = hardTable();
    // The expected readings get the conversions the tool's file went through. In this table they
    // touch comments only, because the name 山田～花子 already has the full-width form, so the key
    // order stays as it is.
    for (const QString& conversion : conversions) {
        const QStringList fromTo = conversion.split(u'>');
        expected.replaceInStrings(fromTo[0], fromTo[1]);
    }
    EmptyTable t;
    const ImportResult result = importInto(t.table, tolvi::test::fixturePath(u"tools/"_qs + file));
    QCOMPARE(result.refused, refused);
    QCOMPARE(result.count, expected.size());
    QCOMPARE(tolvi::test::allReadings(t.table), expected);
    QCOMPARE(t.table.distinctNames(), QStringList({u"㈱テスト"_qs, u"山田～花子"_qs, u"髙橋"_qs}));
    // One of the hard readings lacks its pulse, so exactly one null is expected.
    QCOMPARE(storedPulseTypes(t.table.filePath()).count(u"null"_qs), 1);
}

void TestCsvFiles::refusalOfACharacterPointsToTheSpreadsheetExport() {
    const QString hint = u"「表計算ソフト用にエクスポート」なら書き出せます。"_qs;
    EmptyTable t;
    insertRaw(t.table.filePath(), {u"A|2008-01-30|1|1|2|3|😀"_qs});
    const QString path = t.folder.file(u"out.csv"_qs);
    QString failure = failureOf([&] { tolvi::exportTable(t.table, path); });
    QVERIFY2(failure.endsWith(hint), qPrintable(failure));
    QCOMPARE(tolvi::exportTableForSpreadsheets(t.table, path), 1);
    // Read back, the character is one the program does not keep, and the line says so.
    EmptyTable target;
    const ImportResult result = importInto(target.table, path);
    // The import keeps to the characters of CP932 even in a UTF-8 file, so this line is refused
    // although the file itself is readable.
    QCOMPARE(result.reasons, QList<int>{CsvRefusal::OutsideCp932});

    // A comma in a name too; a line break cannot leave either way.
    EmptyTable comma;
    insertRaw(comma.table.filePath(), {u"山田,花子|2008-01-30|1|1|2|3|"_qs});
    failure = failureOf([&] { tolvi::exportTable(comma.table, path); });
    QVERIFY2(failure.endsWith(hint), qPrintable(failure));
    EmptyTable lineBreak;
    insertRaw(lineBreak.table.filePath(), {u"A|2008-01-30|1|1|2|3|a\nb"_qs});
    failure = failureOf([&] { tolvi::exportTable(lineBreak.table, path); });
    // The hint must not appear here, because the spreadsheet export refuses a line break too and
    // following the hint would lead nowhere.
    QVERIFY2(!failure.contains(hint), qPrintable(failure));
    failure = failureOf([&] { tolvi::exportTableForSpreadsheets(lineBreak.table, path); });
    QVERIFY2(failure.contains(u"改行"_qs), qPrintable(failure));
}

void TestCsvFiles::importOfAFileThatCannotBeReadFails_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("file that does not exist") << u"missing.csv"_qs;
    QTest::newRow("folder") << u"folder"_qs;
}

void TestCsvFiles::importOfAFileThatCannotBeReadFails() {
    QFETCH(QString, name);
    EmptyTable t;
    // Made for both rows, so that one of them meets a folder in the place of a file while the
    // other name stays missing.
    QVERIFY(QDir(t.folder.path()).mkdir(u"folder"_qs));
    const QString path = t.folder.file(name);
    const QString failure = failureOf([&] { importInto(t.table, path); });
    QVERIFY2(failure.contains(path), qPrintable(failure));
    QCOMPARE(t.table.recordCount(), 0);
    QVERIFY(!t.table.isPending());
}

void TestCsvFiles::exportThatCannotCreateTheFileFails() {
    EmptyTable t;
    // The parent folder does not exist, and the export does not create it.
    const QString path = t.folder.file(u"no such folder/out.csv"_qs);
    const QString failure = failureOf([&] { tolvi::exportTable(t.table, path); });
    QVERIFY2(failure.contains(path), qPrintable(failure));
}

void TestCsvFiles::exportToReadOnlyPlacesKeepsTheOldFile() {
    if (runningAsRoot())
        QSKIP("permissions do not bind the superuser");
    EmptyTable t;
    tolvi::test::addReadings(t.table, kFixtureReadings);
    const QByteArray old = "old content\r\n";

    const QString readOnlyFile = t.folder.file(u"read-only.csv"_qs);
    tolvi::test::writeFile(readOnlyFile, old);
    // The folder stays writable here. Renaming a new file over this one needs permission for the
    // folder only, so the export has to respect the file's own permission by itself.
    QVERIFY(QFile::setPermissions(readOnlyFile, QFile::ReadOwner));
    QString failure = failureOf([&] { tolvi::exportTable(t.table, readOnlyFile); });
    QVERIFY2(failure.contains(readOnlyFile), qPrintable(failure));
    QCOMPARE(tolvi::test::fileBytes(readOnlyFile), old);

    const QString folder = t.folder.file(u"read-only folder"_qs);
    QVERIFY(QDir().mkdir(folder));
    const QString inFolder = folder + u"/out.csv"_qs;
    tolvi::test::writeFile(inFolder, old);
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    failure = failureOf([&] { tolvi::exportTable(t.table, inFolder); });
    // Restored before the checks, because a failing check leaves the function at once and the
    // temporary folder could then not be emptied.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY2(failure.contains(inFolder), qPrintable(failure));
    QCOMPARE(tolvi::test::fileBytes(inFolder), old);
}

void TestCsvFiles::exportToAFullDeviceFails() {
    EmptyTable t;
    tolvi::test::addReadings(t.table, kFixtureReadings);
    // This device can be opened for writing, but writes to it fail with "no space left on device".
    const QString failure = failureOf([&] { tolvi::exportTable(t.table, u"/dev/full"_qs); });
    QVERIFY2(failure.contains(u"/dev/full"_qs), qPrintable(failure));
    // Renaming a finished file into place could replace the device with a regular file, so it must
    // still be there and be none.
    QVERIFY(QFileInfo(u"/dev/full"_qs).exists() && !QFileInfo(u"/dev/full"_qs).isFile());
}

void TestCsvFiles::tableFilesAreNoExchangeFiles_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("the table") << QString();
    QTest::newRow("its log") << u"-wal"_qs;
    QTest::newRow("its index") << u"-shm"_qs;
}

// Choosing the table itself (or a file beside it) as the exchange file is refused before
// the file is opened: neither its bytes nor the table's locks are touched.
void TestCsvFiles::tableFilesAreNoExchangeFiles() {
    QFETCH(QString, suffix);
    EmptyTable t;
    tolvi::test::addReadings(t.table, {u"Name|2024/01/01|1|130|80|72|"_qs});
    const QString path = t.table.filePath() + suffix;
    // Looked at without opening: the table is open in this process.
    const QFileInfo info(path);
    QVERIFY(info.exists());
    // Size and time serve as evidence because comparing the bytes would mean opening the file, and
    // closing it again drops the POSIX locks this process holds on it.
    const auto before = std::pair(info.size(), info.lastModified());
    for (const bool importing : {true, false}) {
        const QString failure = failureOf([&] {
            // Empty handlers are enough, because the refusal comes before any line is read.
            if (importing)
                tolvi::importFile(t.table, path, {}, {});
            else
                tolvi::exportTable(t.table, path);
        });
        QVERIFY2(failure.contains(u"テーブルのファイル"_qs), qPrintable(failure));
    }
    // A new QFileInfo is needed, since the first one may answer from its cache.
    const QFileInfo after(path);
    QCOMPARE(std::pair(after.size(), after.lastModified()), before);
    QCOMPARE(t.table.recordCount(), 1);
}

void TestCsvFiles::exportOnAFullDiskKeepsTheOldFile_data() {
    QTest::addColumn<int>("readings");
    QTest::addColumn<int>("limit");
    // A line such as Name,2000/01/01,1,130,80,72,comment takes 37 bytes with CR LF. 4,000 of them
    // make 148,000 bytes, far past the limit of 32,768; the 300 of the other row make 11,100, past
    // its limit of 4,096.
    QTest::newRow("failing while writing") << 4000 << 32 * 1024;
    // Everything fits into the file's buffer: only the flush before the rename fails.
    QTest::newRow("failing at the end") << 300 << 4 * 1024;
}

void TestCsvFiles::exportOnAFullDiskKeepsTheOldFile() {
    QFETCH(int, readings);
    QFETCH(int, limit);
    // A file size limit makes writes past it fail as on a full disk.
    EmptyTable t;
    QStringList many;
    for (int day = 0; day < readings; ++day)
        many.append(u"Name|%1|1|130|80|72|comment"_qs.arg(
            QDate(2000, 1, 1).addDays(day).toString(tolvi::kDateFormat)));
    tolvi::test::addReadings(t.table, many);
    const QString path = t.folder.file(u"out.csv"_qs);
    const QByteArray old = "old content\r\n";
    tolvi::test::writeFile(path, old);
    // Taken once the old file is in place and including the table's own files, so that the last
    // comparison finds any temporary file left behind.
    const QStringList filesBefore = QDir(t.folder.path()).entryList(QDir::Files);

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. With the hard limit untouched, the process may raise it back
    // without special rights.
    small.rlim_cur = static_cast<rlim_t>(limit);
    // Past the limit the system sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write itself fails with an error that the export can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString failure = failureOf([&] { tolvi::exportTable(t.table, path); });
    // Limit and handler belong to the whole process, so both are restored before a failing check
    // can leave the function and before later tests write their files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY2(failure.contains(path), qPrintable(failure));
    QCOMPARE(tolvi::test::fileBytes(path), old);
    QCOMPARE(QDir(t.folder.path()).entryList(QDir::Files), filesBefore);
}

void TestCsvFiles::exportRefusesARecordItCouldNotReadBack_data() {
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("named"); // how the message names the reading

    QTest::newRow("line break in the comment")
        << u"B|2008/01/31|9|1|2|3|a\r\nb"_qs << u"名前「B」年月日「2008/01/31」朝/夜「9」"_qs;
    // The message shows the line break as a blank: AB, LF, CD becomes AB CD.
    QTest::newRow("line break in the name")
        << u"AB\nCD|2008/01/31|1|1|2|3|"_qs << u"名前「AB CD」年月日「2008/01/31」"_qs;
    QTest::newRow("comma in the name")
        << u"山田,花子|2008/01/31|1|1|2|3|"_qs << u"名前「山田,花子」"_qs;
    // Written as it is, this line would read back as a comment line and the reading would be lost.
    QTest::newRow("name beginning with #") << u"#B|2008/01/31|1|1|2|3|"_qs << u"名前「#B」"_qs;
    QTest::newRow("character CP932 has no glyph for")
        << u"B|2008/01/31|1|1|2|3|😀"_qs << u"名前「B」年月日「2008/01/31」"_qs;
}

void TestCsvFiles::exportRefusesARecordItCouldNotReadBack() {
    QFETCH(QString, reading);
    QFETCH(QString, named);
    EmptyTable t;
    // Two good readings go with the one under test. A reading that cannot be written fails the
    // whole export, where an import would refuse one line and go on.
    tolvi::test::addReadings(
        t.table, {u"A|2008/01/30|1|130|80|72|"_qs, reading, u"C|2008/02/01|1|130|80|72|"_qs});
    const QString path = t.folder.file(u"out.csv"_qs);
    const QByteArray old = "old content\r\n";
    tolvi::test::writeFile(path, old);

    const QString failure = failureOf([&] { tolvi::exportTable(t.table, path); });
    QVERIFY2(failure.contains(path) && failure.contains(named), qPrintable(failure));
    QCOMPARE(tolvi::test::fileBytes(path), old);
    QCOMPARE(QDir(t.folder.path()).entryList({u"out*"_qs}, QDir::Files),
             QStringList{u"out.csv"_qs});
}

void TestCsvFiles::valuesTheTableRefusesRefuseOnlyTheirLine() {
    // A table that refuses some values of its own accord, as a table made by another
    // program may.
    EmptyTable t;
    {
        // The trigger is set through a second connection, closed before the import starts.
        // RAISE(ABORT) undoes the single INSERT and leaves a surrounding transaction alive, so the
        // other lines can still be stored.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(t.table.filePath().toUtf8().constData(), &db), SQLITE_OK);
        const int rc =
            sqlite3_exec(db,
                         "CREATE TRIGGER refuse_high BEFORE INSERT ON 血圧表 "
                         "WHEN NEW.最高血圧 >= 300 BEGIN SELECT RAISE(ABORT, 'too high'); END",
                         nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Checked after closing, since a failing check returns at once and would leave the
        // connection open.
        QCOMPARE(rc, SQLITE_OK);
    }
    const QString path = t.folder.file(u"in.csv"_qs);
    // 300 is the lowest value the trigger refuses, so B fails while A with 130 before it and C
    // with 140 after it are stored.
    tolvi::test::writeFile(path, "A,2008/01/30,1,130,80,72,\r\nB,2008/01/30,1,300,80,72,\r\n"
                                 "C,2008/01/30,1,140,80,72,\r\n");
    const ImportResult result = importInto(t.table, path);
    QCOMPARE(result.refused, QStringList{u"B|2008/01/30|1"_qs});
    QCOMPARE(result.reasons, QList<int>{CsvRefusal::RefusedByTable});
    QCOMPARE(result.count, 2);
    QCOMPARE(tolvi::test::allReadings(t.table),
             QStringList({u"A|2008/01/30|1|130|80|72|"_qs, u"C|2008/01/30|1|140|80|72|"_qs}));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file included below
// supplies the meta-object code of the class and has to be included here because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCsvFiles)
#include "test_csv_files.moc"
