// The exchange file's lines without a window or a table: record bytes, line parsing and
// the text-mode line reader.
#include "exchange/csv_format.h"
#include "exchange/csv_import.h"
#include "exchange/text_line_reader.h"

#include <QBuffer>
#include <QTest>

using tolvi::CsvFieldTexts;
using tolvi::CsvFormat;
using tolvi::CsvRefusal;
using tolvi::Measurement;

namespace {

QString describe(const Measurement& m) {
    return QStringList{m.name,
                       m.date.toString(tolvi::kDateFormat),
                       QString::number(m.code),
                       QString::number(m.systolic),
                       QString::number(m.diastolic),
                       QString::number(m.pulse),
                       m.comment}
        .join(u'|');
}

QByteArray sjis(const char* hex) {
    return QByteArray::fromHex(hex);
}

} // namespace

class TestCsvFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerLineIsFixedCp932Text();
    void recordLineBytes_data();
    void recordLineBytes();
    void recordLineRefusesTextOutsideCp932();
    void storesRecordLine_data();
    void storesRecordLine();
    void refusesRecordLine_data();
    void refusesRecordLine();
    void commentLines_data();
    void commentLines();
    void everyInvalidLineIsRefused();
    void refusedLineMessageNamesTheLine();
    void readsLinesInTextMode_data();
    void readsLinesInTextMode();
    void keepsALongLineWholeUpToTheLimit();
};

void TestCsvFormat::headerLineIsFixedCp932Text() {
    // "#名前,年月日,朝/夜,最高血圧,最低血圧,脈拍数,コメント" CR LF in CP932.
    QCOMPARE(CsvFormat::headerLine(),
             sjis("2396bc914f2c944e8c8e93fa2c92a92f96e92c8dc58d828c8c88b32c8dc592e18c8c88b32c"
                  "96ac948f90942c8352838183938367 0d0a"));
}

void TestCsvFormat::recordLineBytes_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty comment ends with a comma")
        << QStringList{u"A"_qs, u"2008/01/30"_qs, u"1"_qs, u"130"_qs, u"80"_qs, u"72"_qs, {}}
        << QByteArray("A,2008/01/30,1,130,80,72,\r\n");
    QTest::newRow("comment with commas written unprotected")
        << QStringList{u"B"_qs, u"2008/01/30"_qs, u"9"_qs,     u"-5"_qs,
                       u"0"_qs, u"60"_qs,         u"a,b,,c"_qs}
        << QByteArray("B,2008/01/30,9,-5,0,60,a,b,,c\r\n");
    QTest::newRow("double-byte name and comment, U+FF5E as 0x8160")
        << QStringList{u"山田"_qs, u"2008/01/30"_qs, u"1"_qs,      u"1"_qs,
                       u"2"_qs,    u"3"_qs,          u"朝～夜ｱ"_qs}
        << (sjis("8e52 9363") + ",2008/01/30,1,1,2,3," + sjis("92a9 8160 96e9 b1") + "\r\n");
    QTest::newRow("a field without value stays an empty field")
        << QStringList{u"C"_qs, u"2008/01/30"_qs, u"1"_qs, {}, u"80"_qs, {}, u"x"_qs}
        << QByteArray("C,2008/01/30,1,,80,,x\r\n");
}

void TestCsvFormat::recordLineBytes() {
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, bytes);
    CsvFieldTexts texts;
    std::copy(fields.begin(), fields.end(), texts.begin());
    CsvFormat format;
    QCOMPARE(format.recordLine(texts).value_or("(not written)"), bytes);
}

void TestCsvFormat::recordLineRefusesTextOutsideCp932() {
    CsvFormat format;
    CsvFieldTexts texts{u"A"_qs, u"2008/01/30"_qs, u"1"_qs, u"1"_qs, u"1"_qs, u"1"_qs, u"😀"_qs};
    QVERIFY(!format.recordLine(texts).has_value());
    texts[0] = u"\u00A5"_qs; // the yen sign: CP932 has only the backslash at 0x5C
    QVERIFY(!format.recordLine(texts).has_value());
    // A failure does not stick to the next line.
    texts[0] = u"A"_qs;
    texts[6] = u"ok"_qs;
    QCOMPARE(format.recordLine(texts).value_or("(not written)"),
             QByteArray("A,2008/01/30,1,1,1,1,ok\r\n"));
}

void TestCsvFormat::storesRecordLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reading");

    QTest::newRow("line the export writes")
        << QByteArray("A,2008/01/30,1,130,80,72,") << u"A|2008/01/30|1|130|80|72|"_qs;
    QTest::newRow("six fields, no comma after the sixth")
        << QByteArray("A,2008/01/30,9,130,80,72") << u"A|2008/01/30|9|130|80|72|"_qs;
    QTest::newRow("comment keeps its commas")
        << QByteArray("A,2008/01/30,1,130,80,72,a,,b,") << u"A|2008/01/30|1|130|80|72|a,,b,"_qs;
    QTest::newRow("double-byte texts, 0x8160 is U+FF5E")
        << (sjis("8e52 9363") + ",2008/01/30,1,130,80,72," + sjis("92a9 8160 96e9"))
        << u"山田|2008/01/30|1|130|80|72|朝～夜"_qs;
    QTest::newRow("one-digit month and day")
        << QByteArray("A,2008/1/3,1,130,80,72,") << u"A|2008/01/03|1|130|80|72|"_qs;
    QTest::newRow("signs and blanks around numbers")
        << QByteArray("A,2008/01/30, 9 ,+130,\t-80\t,0072,") << u"A|2008/01/30|9|130|-80|72|"_qs;
    QTest::newRow("32-bit limits") << QByteArray("A,2008/01/30,1,2147483647,-2147483648,0,")
                                   << u"A|2008/01/30|1|2147483647|-2147483648|0|"_qs;
    QTest::newRow("empty name is a name")
        << QByteArray(",2008/01/30,1,130,80,72,x") << u"|2008/01/30|1|130|80|72|x"_qs;
    QTest::newRow("line longer than 1000 bytes")
        << QByteArray("A,2008/01/30,1,130,80,72," + QByteArray(1500, 'c'))
        << u"A|2008/01/30|1|130|80|72|"_qs + QString(1500, u'c');
}

void TestCsvFormat::storesRecordLine() {
    QFETCH(QByteArray, line);
    QFETCH(QString, reading);
    CsvFormat format;
    const tolvi::CsvLine parsed = format.readRecordLine(line);
    const auto* stored = std::get_if<Measurement>(&parsed);
    if (const auto* refused = std::get_if<CsvRefusal>(&parsed))
        QFAIL(qPrintable(refused->reasonText()));
    QCOMPARE(describe(*stored), reading);
}

void TestCsvFormat::refusesRecordLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("pieces"); // name|date text|code text as the line holds them

    QTest::newRow("empty line") << QByteArray() << int(CsvRefusal::MissingField) << u"||"_qs;
    QTest::newRow("commas only") << QByteArray(",,,,,,") << int(CsvRefusal::MissingField)
                                 << u"||"_qs;
    QTest::newRow("five fields") << QByteArray("A,2008/01/30,1,130,80")
                                 << int(CsvRefusal::MissingField) << u"A|2008/01/30|1"_qs;
    QTest::newRow("empty field keeps its place, does not shift the next")
        << QByteArray("A,2008/01/30,1,,80,72,") << int(CsvRefusal::MissingField)
        << u"A|2008/01/30|1"_qs;
    QTest::newRow("empty date") << QByteArray("A,,1,130,80,72,") << int(CsvRefusal::MissingField)
                                << u"A||1"_qs;
    QTest::newRow("no such day") << QByteArray("A,2008/02/30,1,130,80,72,")
                                 << int(CsvRefusal::BadDate) << u"A|2008/02/30|1"_qs;
    QTest::newRow("date in another form") << QByteArray("A,2008-01-30,1,130,80,72,")
                                          << int(CsvRefusal::BadDate) << u"A|2008-01-30|1"_qs;
    QTest::newRow("word 朝 in position 3")
        << QByteArray("A,2008/01/30," + sjis("92a9") + ",130,80,72,") << int(CsvRefusal::BadNumber)
        << u"A|2008/01/30|朝"_qs;
    QTest::newRow("digits followed by text") << QByteArray("A,2008/01/30,1,130mm,80,72,")
                                             << int(CsvRefusal::BadNumber) << u"A|2008/01/30|1"_qs;
    QTest::newRow("blanks only") << QByteArray("A,2008/01/30,1,130,  ,72,")
                                 << int(CsvRefusal::BadNumber) << u"A|2008/01/30|1"_qs;
    QTest::newRow("too large for 32 bits") << QByteArray("A,2008/01/30,1,130,80,2147483648,")
                                           << int(CsvRefusal::BadNumber) << u"A|2008/01/30|1"_qs;
    QTest::newRow("too small for 32 bits") << QByteArray("A,2008/01/30,1,-2147483649,80,72,")
                                           << int(CsvRefusal::BadNumber) << u"A|2008/01/30|1"_qs;
    QTest::newRow("code 5") << QByteArray("A,2008/01/30,5,130,80,72,") << int(CsvRefusal::BadCode)
                            << u"A|2008/01/30|5"_qs;
    QTest::newRow("code 0") << QByteArray("A,2008/01/30,0,130,80,72,") << int(CsvRefusal::BadCode)
                            << u"A|2008/01/30|0"_qs;
    QTest::newRow("invalid bytes in the comment")
        << QByteArray("A,2008/01/30,1,130,80,72,x" + sjis("8540")) << int(CsvRefusal::InvalidBytes)
        << u"A|2008/01/30|1"_qs;
    QTest::newRow("lead byte cut by the line end")
        << QByteArray("A,2008/01/30,1,130,80,72," + sjis("82")) << int(CsvRefusal::InvalidBytes)
        << u"A|2008/01/30|1"_qs;
    QTest::newRow("invalid bytes in the name shown replaced")
        << QByteArray(sjis("41 ff") + ",2008/01/30,1,130,80,72,") << int(CsvRefusal::InvalidBytes)
        << u"A\uFFFD|2008/01/30|1"_qs;
}

void TestCsvFormat::refusesRecordLine() {
    QFETCH(QByteArray, line);
    QFETCH(int, reason);
    QFETCH(QString, pieces);
    CsvFormat format;
    const tolvi::CsvLine parsed = format.readRecordLine(line);
    const auto* refused = std::get_if<CsvRefusal>(&parsed);
    QVERIFY2(refused, "the line was read as a record");
    QCOMPARE(int(refused->reason), reason);
    QCOMPARE(QStringList({refused->name, refused->dateText, refused->codeText}).join(u'|'), pieces);
    QVERIFY(!refused->reasonText().isEmpty());
}

void TestCsvFormat::commentLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("comment");
    QTest::newRow("header") << CsvFormat::headerLine().chopped(2) << true;
    QTest::newRow("name beginning with #") << QByteArray("#A,2008/01/30,1,130,80,72,") << true;
    QTest::newRow("# later in the line") << QByteArray("A#,2008/01/30,1,130,80,72,#") << false;
    QTest::newRow("blank before #") << QByteArray(" #") << false;
    QTest::newRow("empty line") << QByteArray() << false;
}

void TestCsvFormat::commentLines() {
    QFETCH(QByteArray, line);
    QFETCH(bool, comment);
    QCOMPARE(CsvFormat::isCommentLine(line), comment);
}

void TestCsvFormat::everyInvalidLineIsRefused() {
    // One format reads a whole file: the second bad line is refused like the first, and
    // the good lines around them still read.
    CsvFormat format;
    const QByteArrayList lines = {"A,2008/01/30,1,1,1,1," + sjis("ff"), "A,2008/01/30,1,1,1,1,ok",
                                  "A,2008/01/30,1,1,1,1," + sjis("8540"),
                                  "A,2008/01/30,1,1,1,1," + sjis("82a0")};
    QList<bool> stored;
    for (const QByteArray& line : lines)
        stored.append(std::holds_alternative<Measurement>(format.readRecordLine(line)));
    QCOMPARE(stored, QList<bool>({false, true, false, true}));
}

void TestCsvFormat::refusedLineMessageNamesTheLine() {
    CsvRefusal refusal;
    refusal.name = u"山田"_qs;
    refusal.dateText = u"2008/01/30"_qs;
    refusal.codeText = u"9"_qs;
    QCOMPARE(tolvi::refusedLineMessage(refusal),
             u"以下のデータを追加できません。\n名前:山田\n年月日:2008/01/30\n回数:9"_qs);
    // A refused line of a megabyte shows the start of its pieces, not a megabyte of text.
    refusal.name = QString(300, u'x');
    QCOMPARE(tolvi::refusedLineMessage(refusal), u"以下のデータを追加できません。\n名前:"_qs +
                                                     QString(200, u'x') +
                                                     u"…\n年月日:2008/01/30\n回数:9"_qs);
}

void TestCsvFormat::readsLinesInTextMode_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"};
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"};
    QTest::newRow("last line without line end") << QByteArray("a\r\nb") << QByteArrayList{"a", "b"};
    QTest::newRow("CR dropped wherever it stands")
        << QByteArray("a\rb\r\r\nc\r") << QByteArrayList{"ab", "c"};
    QTest::newRow("empty lines are lines")
        << QByteArray("\r\n\na\n") << QByteArrayList{"", "", "a"};
    QTest::newRow("0x1A ends the input mid-line") << QByteArray("a\r\nb\x1a"
                                                                "c\r\nd\r\n")
                                                  << QByteArrayList{"a", "b"};
    QTest::newRow("0x1A at a line start") << QByteArray("a\r\n\x1a"
                                                        "b\r\n")
                                          << QByteArrayList{"a"};
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    QTest::newRow("carriage returns only") << QByteArray("\r\r") << QByteArrayList{};
}

void TestCsvFormat::readsLinesInTextMode() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArrayList, lines);
    QBuffer buffer(&input);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    tolvi::TextLineReader reader(buffer, u"test.csv"_qs, tolvi::kMaxCsvLineBytes);
    QByteArrayList got;
    tolvi::TextLine line;
    while (reader.readLine(line)) {
        QCOMPARE(line.number, got.size() + 1);
        QVERIFY(!line.tooLong);
        got.append(line.bytes);
    }
    QCOMPARE(got, lines);
}

void TestCsvFormat::keepsALongLineWholeUpToTheLimit() {
    // Lines span the reader's internal blocks; only a line past the limit is marked.
    const qsizetype limit = 200'000;
    QByteArray input = QByteArray(limit, 'a') + "\r\n" + QByteArray(limit + 1, 'b') + "\r\nc";
    QBuffer buffer(&input);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    tolvi::TextLineReader reader(buffer, u"test.csv"_qs, limit);
    tolvi::TextLine line;
    QVERIFY(reader.readLine(line));
    QCOMPARE(line.bytes, QByteArray(limit, 'a'));
    QVERIFY(!line.tooLong);
    QVERIFY(reader.readLine(line));
    QCOMPARE(line.bytes, QByteArray(limit, 'b'));
    QVERIFY(line.tooLong);
    QVERIFY(reader.readLine(line));
    QCOMPARE(line.bytes, QByteArray("c"));
    QCOMPARE(line.number, 3);
    QVERIFY(!reader.readLine(line));
}

QTEST_GUILESS_MAIN(TestCsvFormat)
#include "test_csv_format.moc"
