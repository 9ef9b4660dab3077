// The exchange file's lines without a window or a table: record bytes, line parsing and
// the text-mode line reader.
#include "exchange/csv_format.h"
#include "exchange/csv_import.h"
#include "exchange/file_encoding.h"
#include "exchange/text_line_reader.h"

#include <QBuffer>
#include <QTest>

using tolvi::CsvFieldTexts;
using tolvi::CsvFormat;
using tolvi::CsvRefusal;
using tolvi::NullableMeasurement;

namespace {

// An empty measure is written as empty text, as the exchange file holds it.
QString numberText(const std::optional<int>& n) {
    // A measure of zero gives "0" and a missing one gives empty text, so a comparison can tell the
    // two apart.
    return n ? QString::number(*n) : QString();
}

// Joins the seven fields in file order with '|', the form in which the tables below spell their
// expected readings, such as A|2008/01/30|1|130|80|72|x. The date is printed anew from the QDate,
// so 2024-5-1 in a line appears as 2024/05/01. Nothing is escaped, so a test value holding '|'
// would make the text ambiguous.
QString describe(const NullableMeasurement& m) {
    return QStringList{m.name,
                       m.date.toString(tolvi::kDateFormat),
                       QString::number(tolvi::storedCode(m.timeOfDay)),
                       numberText(m.systolic),
                       numberText(m.diastolic),
                       numberText(m.pulse),
                       m.comment}
        .join(u'|');
}

// QByteArray::fromHex skips characters that are not hex digits, so the blanks in the literals
// merely group the bytes: "8e52 9363" gives four bytes.
QByteArray sjis(const char* hex) {
    return QByteArray::fromHex(hex);
}

// The copy does not check lengths, so the list must not hold more entries than CsvFieldTexts has
// places. Callers pass seven, in the order name, date, time-of-day code, systolic, diastolic,
// pulse, comment.
CsvFieldTexts fieldTexts(const QStringList& fields) {
    CsvFieldTexts texts;
    std::copy(fields.begin(), fields.end(), texts.begin());
    return texts;
}

// The record's bytes, or "(not written: reason)".
QByteArray written(CsvFormat& format, const CsvFieldTexts& texts) {
    // recordLine returns either the bytes or the reason for refusing. Folding both into one byte
    // array lets a single QCOMPARE cover success and refusal, and a failed test then prints the
    // reason.
    const auto line = format.recordLine(texts);
    if (const auto* why = std::get_if<tolvi::CsvUnwritable>(&line))
        return "(not written: " + tolvi::unwritableReasonText(*why).toUtf8() + ")";
    return std::get<QByteArray>(line);
}

// A refusal becomes text too, so tests for stored and refused lines can share one comparison. A
// stored record goes through the overload above.
QString describe(const tolvi::CsvLine& parsed) {
    if (const auto* refused = std::get_if<CsvRefusal>(&parsed))
        return u"(refused: "_qs + refused->reasonText() + u')';
    return describe(std::get<NullableMeasurement>(parsed));
}

} // namespace

// Qt Test finds the tests through the private slots: a slot named X_data fills a table, and X runs
// once for each row of it. The tests that read or write records create their own CsvFormat,
// because takeFirstLine and setEncoding change how that object reads later lines and would
// otherwise affect the next row.
class TestCsvFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerLineIsFixedCp932Text();
    void recordLineBytes_data();
    void recordLineBytes();
    void recordLineRefusesWhatCannotBeReadBack_data();
    void recordLineRefusesWhatCannotBeReadBack();
    void ownRecordLinesReadBackExactly_data();
    void ownRecordLinesReadBackExactly();
    void dropsTheSpreadsheetsPadding_data();
    void dropsTheSpreadsheetsPadding();
    void storesRecordLine_data();
    void storesRecordLine();
    void refusesRecordLine_data();
    void refusesRecordLine();
    void refusalSaysWhatToDo_data();
    void refusalSaysWhatToDo();
    void readsUtf8Lines_data();
    void readsUtf8Lines();
    void decidesTheFileEncoding_data();
    void decidesTheFileEncoding();
    void duplicateBoxShowsStoredAndFileValues();
    void commentLines_data();
    void commentLines();
    void everyInvalidLineIsRefused();
    void refusedLineMessageNamesTheLine();
    void readsLinesInTextMode_data();
    void readsLinesInTextMode();
    void keepsALongLineWholeUpToTheLimit();
    void printableAsciiIsTheSameBytesInCp932();
};

// The expected bytes are spelled out instead of being produced by the codec, so a wrong conversion
// cannot appear on both sides and go unnoticed. The line includes its CR LF, which is why other
// tests chop two bytes before handing it to a reader.
void TestCsvFormat::headerLineIsFixedCp932Text() {
    // "#名前,年月日,朝/夜,最高血圧,最低血圧,脈拍数,コメント" CR LF in CP932.
    QCOMPARE(CsvFormat::headerLine(),
             sjis("2396bc914f2c944e8c8e93fa2c92a92f96e92c8dc58d828c8c88b32c8dc592e18c8c88b32c"
                  "96ac948f90942c8352838183938367 0d0a"));
}

// The fields are listed in file order and the expected bytes include the closing CR LF.
void TestCsvFormat::recordLineBytes_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty comment ends with a comma")
        << QStringList{u"A"_qs, u"2008/01/30"_qs, u"1"_qs, u"130"_qs, u"80"_qs, u"72"_qs, {}}
        << QByteArray("A,2008/01/30,1,130,80,72,\r\n");
    // The comment is the last field, so whatever follows the sixth comma belongs to it. That is
    // why "a,b,,c" needs no quotes to come back whole.
    QTest::newRow("comment with commas written unprotected")
        << QStringList{u"B"_qs, u"2008/01/30"_qs, u"9"_qs,     u"-5"_qs,
                       u"0"_qs, u"60"_qs,         u"a,b,,c"_qs}
        << QByteArray("B,2008/01/30,9,-5,0,60,a,b,,c\r\n");
    // The half-width kana at the end takes one byte, B1, while the other characters of the comment
    // take two each.
    QTest::newRow("double-byte name and comment, U+FF5E as 0x8160")
        << QStringList{u"山田"_qs, u"2008/01/30"_qs, u"1"_qs,      u"1"_qs,
                       u"2"_qs,    u"3"_qs,          u"朝～夜ｱ"_qs}
        << (sjis("8e52 9363") + ",2008/01/30,1,1,2,3," + sjis("92a9 8160 96e9 b1") + "\r\n");
    // A missing systolic value and a missing pulse leave their commas in place, "1,,80,,x", so the
    // later fields keep their positions.
    QTest::newRow("a field without value stays an empty field")
        << QStringList{u"C"_qs, u"2008/01/30"_qs, u"1"_qs, {}, u"80"_qs, {}, u"x"_qs}
        << QByteArray("C,2008/01/30,1,,80,,x\r\n");
    QTest::newRow("quotes inside a comment written plainly")
        << QStringList{u"D"_qs,
                       u"2008/01/30"_qs,
                       u"1"_qs,
                       u"1"_qs,
                       u"2"_qs,
                       u"3"_qs,
                       u"医師に\"様子見\"と言われた"_qs}
        << (QByteArray("D,2008/01/30,1,1,2,3,") +
            sjis("88e38e7482c922976c8e718ca92282c68cbe82ed82ea82bd") + "\r\n");
    // Written plainly, "x" would be taken for a quoted field and lose its quotes on reading.
    // Doubling each inner quote and wrapping the result gives three quotes, x and three quotes.
    QTest::newRow("a comment that reads as a quoted field is quoted")
        << QStringList{u"E"_qs, u"2008/01/30"_qs, u"1"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"\"x\""_qs}
        << QByteArray("E,2008/01/30,1,1,2,3,\"\"\"x\"\"\"\r\n");
    QTest::newRow("a name that reads as a quoted field is quoted")
        << QStringList{u"\"F\""_qs, u"2008/01/30"_qs, u"1"_qs, u"1"_qs, u"2"_qs, u"3"_qs, {}}
        << QByteArray("\"\"\"F\"\"\",2008/01/30,1,1,2,3,\r\n");
    // This name starts with a quote, but its second quote is followed by G and not by a comma. The
    // reader does not take such a text for a quoted field, so it needs no protection.
    QTest::newRow("a name with a quote not at its end stays plain")
        << QStringList{u"\"F\"G"_qs, u"2008/01/30"_qs, u"1"_qs, u"1"_qs, u"2"_qs, u"3"_qs, {}}
        << QByteArray("\"F\"G,2008/01/30,1,1,2,3,\r\n");
    // These seven characters are written with the codes CP932 gives to their look-alikes, for
    // example U+301C as 0x8160. They do not come back as themselves, since 0x8160 is read as
    // U+FF5E, so this row checks bytes and has no counterpart among the round-trip rows.
    QTest::newRow("JIS wave dash and minus written as CP932's glyphs")
        << QStringList{u"G"_qs,
                       u"2008/01/30"_qs,
                       u"1"_qs,
                       u"1"_qs,
                       u"2"_qs,
                       u"3"_qs,
                       u"\u301C\u2212\u2016\u00A2\u00A3\u00AC\u2014"_qs}
        << (QByteArray("G,2008/01/30,1,1,2,3,") + sjis("8160 817c 8161 8191 8192 81ca 815c") +
            "\r\n");
}

void TestCsvFormat::recordLineBytes() {
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, bytes);
    CsvFormat format;
    QCOMPARE(written(format, fieldTexts(fields)), bytes);
}

// Each row holds a name and a comment of which one cannot survive the trip through the file. The
// writer must report the reason instead of producing a line that reads back differently.
void TestCsvFormat::recordLineRefusesWhatCannotBeReadBack_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("why");

    // The reasons travel through the table as int and are cast back to CsvUnwritable in the test.
    const int outside = int(tolvi::CsvUnwritable::OutsideCp932);
    const int lineBreak = int(tolvi::CsvUnwritable::LineBreak);
    QTest::newRow("emoji") << u"A"_qs << u"😀"_qs << outside;
    // CP932 has only the backslash at 0x5C.
    QTest::newRow("yen sign in the name") << u"\u00A5"_qs << QString() << outside;
    // A line feed would split the record into two lines of the file.
    QTest::newRow("LF in the comment") << u"A"_qs << u"a\nb"_qs << lineBreak;
    // The text-mode reader drops carriage returns wherever they stand, so "a\rb" would come back
    // as "ab".
    QTest::newRow("CR in the comment") << u"A"_qs << u"a\rb"_qs << lineBreak;
    QTest::newRow("LF in the name") << u"AB\nCD"_qs << QString() << lineBreak;
    // The text-mode reader stops at 0x1A, so the rest of this comment and the records after it
    // would be lost. It is reported under the same reason as a line break.
    QTest::newRow("end-of-input byte") << u"A"_qs << u"a\u001Ab"_qs << lineBreak;
    // The reader accepts a comma inside a quoted name, but the writer refuses such a name and does
    // not quote it. Reading is more lenient than writing here.
    QTest::newRow("comma in the name")
        << u"山田,花子"_qs << QString() << int(tolvi::CsvUnwritable::CommaInName);
    // A line starting with # counts as a comment line, so this record would be passed over on
    // reading.
    QTest::newRow("name beginning with #")
        << u"#A"_qs << QString() << int(tolvi::CsvUnwritable::HashAtName);
}

void TestCsvFormat::recordLineRefusesWhatCannotBeReadBack() {
    QFETCH(QString, name);
    QFETCH(QString, comment);
    QFETCH(int, why);
    CsvFormat format;
    const CsvFieldTexts texts{name, u"2008/01/30"_qs, u"1"_qs, u"1"_qs, u"1"_qs, u"1"_qs, comment};
    QCOMPARE(written(format, texts),
             "(not written: " + tolvi::unwritableReasonText(tolvi::CsvUnwritable(why)).toUtf8() +
                 ")");
    // A refusal does not stick to the next line.
    QCOMPARE(written(format, fieldTexts({u"A"_qs, u"2008/01/30"_qs, u"1"_qs, u"1"_qs, u"1"_qs,
                                         u"1"_qs, u"ok"_qs})),
             QByteArray("A,2008/01/30,1,1,1,1,ok\r\n"));
}

// The rows concentrate on quotes and commas, where a record written plainly could be read back as
// something else.
void TestCsvFormat::ownRecordLinesReadBackExactly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");

    QTest::newRow("plain") << u"山田"_qs << u"ｺｰﾋｰ2杯"_qs;
    QTest::newRow("comment in quotes") << u"A"_qs << u"\"様子見\""_qs;
    QTest::newRow("quotes inside the comment") << u"A"_qs << u"医師に\"様子見\"と言われた"_qs;
    QTest::newRow("comment of quoted pieces") << u"A"_qs << u"\"a\",\"b\""_qs;
    // The reader unwraps quoted pieces inside a comment, so a plain x,"y" is at risk of losing the
    // quotes around y although the comment does not begin with one.
    QTest::newRow("quoted piece after a comma") << u"A"_qs << u"x,\"y\""_qs;
    QTest::newRow("a quote alone") << u"\""_qs << u"\""_qs;
    // Unprotected, two quotes are an empty quoted field, and an empty name is refused.
    QTest::newRow("two quotes") << u"\"\""_qs << u"\"\""_qs;
    // Written plainly, this record would be "A,2008/01/30,9,130,80,72,b", which can be read as one
    // quoted field from its first character to its last. Looking at the name or the comment alone
    // does not reveal this.
    QTest::newRow("unclosed quote in the name, closing one in the comment")
        << u"\"A"_qs << u"b\""_qs;
    QTest::newRow("doubled quotes") << u"\"a\"\"b\""_qs << u"\"a\"\"b\""_qs;
    QTest::newRow("commas only") << u"A"_qs << u",,"_qs;
    // The blanks belong to the texts and must come back unchanged; names and comments are not
    // trimmed.
    QTest::newRow("blanks around quotes") << u" \"A\" "_qs << u" \"c\" "_qs;
    QTest::newRow("quoted # name is no comment line") << u"\"#A\""_qs << QString();
}

void TestCsvFormat::ownRecordLinesReadBackExactly() {
    QFETCH(QString, name);
    QFETCH(QString, comment);
    // Separate objects write and read, so nothing the writer remembers can help the reader.
    CsvFormat writer;
    const QByteArray line = written(writer, fieldTexts({name, u"2008/01/30"_qs, u"9"_qs, u"130"_qs,
                                                        u"80"_qs, u"72"_qs, comment}));
    // A refusal text from written() does not end in CR LF, so it stops the test here and is shown
    // as the failure message.
    QVERIFY2(line.endsWith("\r\n"), line.constData());
    QVERIFY(!CsvFormat::isCommentLine(line));
    CsvFormat reader;
    // The header is given without padding, so no trailing commas may be dropped from the record.
    // Otherwise a comment such as ",," would come back shorter. The two chopped bytes are the CR
    // LF, which the line reader does not deliver either.
    reader.takeFirstLine(CsvFormat::headerLine().chopped(2));
    QCOMPARE(describe(reader.readRecordLine(line.chopped(2))),
             QStringList({name, u"2008/01/30|9|130|80|72"_qs, comment}).join(u'|'));
}

// A spreadsheet that saves the file fills shorter rows with commas up to the width of the widest
// row. The header has a fixed number of columns, so the k commas after it show how many trailing
// commas a record may have gained. At most k are removed from the end of each record.
void TestCsvFormat::dropsTheSpreadsheetsPadding_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reading");

    const QByteArray header = CsvFormat::headerLine().chopped(2);
    // Splitting the raw bytes at commas is sound in CP932, because the second byte of a
    // double-byte character is 0x40 or higher and a comma is 0x2C.
    const QByteArray quotedHeader = "\"" + header.split(',').join("\",\"") + "\"";
    // With k = 0 the last comma is part of the comment, so "x," stays as it is.
    QTest::newRow("own header: a trailing comma is the comment")
        << header << QByteArray("A,2008/01/30,1,130,80,72,x,") << u"A|2008/01/30|1|130|80|72|x,"_qs;
    QTest::newRow("one comma of padding")
        << (header + ",") << QByteArray("A,2008/01/30,1,130,80,72,x,")
        << u"A|2008/01/30|1|130|80|72|x"_qs;
    // Of the two commas after 72, the first separates pulse and comment and the second is padding.
    // Removing one leaves an empty comment and a complete record.
    QTest::newRow("padding after an empty comment")
        << (header + ",") << QByteArray("A,2008/01/30,1,130,80,72,,")
        << u"A|2008/01/30|1|130|80|72|"_qs;
    // The line does not end in a comma, so nothing is removed although k is 1. The comma inside
    // "a,b" is not at the end and stays.
    QTest::newRow("the widest row has no padding")
        << (header + ",") << QByteArray("A,2008/01/30,1,130,80,72,a,b")
        << u"A|2008/01/30|1|130|80|72|a,b"_qs;
    // Here k is 2 and the line ends in three commas. Two are dropped and the third remains as part
    // of the comment, giving "x,".
    QTest::newRow("at most k commas dropped")
        << (header + ",,") << QByteArray("A,2008/01/30,1,130,80,72,x,,,")
        << u"A|2008/01/30|1|130|80|72|x,"_qs;
    // The quoted form of the header is recognised as well, and the padding comma stands outside
    // the closing quote of the comment.
    QTest::newRow("quoted header, quoted comment")
        << (quotedHeader + ",") << QByteArray("\"A\",2008/01/30,1,130,80,72,\"\"\"x\"\" y\",")
        << u"A|2008/01/30|1|130|80|72|\"x\" y"_qs;
    // Text after the extra comma means that the commas are not plain padding, so k stays 0 and the
    // record keeps its last comma. The line still counts as a comment line, which the test checks
    // first.
    QTest::newRow("header with something after it is no header")
        << (header + ",z") << QByteArray("A,2008/01/30,1,130,80,72,x,")
        << u"A|2008/01/30|1|130|80|72|x,"_qs;
}

void TestCsvFormat::dropsTheSpreadsheetsPadding() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, line);
    QFETCH(QString, reading);
    CsvFormat format;
    QVERIFY(CsvFormat::isCommentLine(header));
    // The first line has to be handed over before any record is read, since it sets how many
    // trailing commas readRecordLine drops.
    format.takeFirstLine(header);
    QCOMPARE(describe(format.readRecordLine(line)), reading);
}

// No first line is given to the format in this test, so trailing commas stay in the comment.
void TestCsvFormat::storesRecordLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reading");

    QTest::newRow("line the export writes")
        << QByteArray("A,2008/01/30,1,130,80,72,") << u"A|2008/01/30|1|130|80|72|"_qs;
    // The comment may be missing together with its comma and then reads as empty. Six fields are
    // the minimum; a line of five is refused.
    QTest::newRow("six fields, no comma after the sixth")
        << QByteArray("A,2008/01/30,9,130,80,72") << u"A|2008/01/30|9|130|80|72|"_qs;
    QTest::newRow("comment keeps its commas")
        << QByteArray("A,2008/01/30,1,130,80,72,a,,b,") << u"A|2008/01/30|1|130|80|72|a,,b,"_qs;
    QTest::newRow("double-byte texts, 0x8160 is U+FF5E")
        << (sjis("8e52 9363") + ",2008/01/30,1,130,80,72," + sjis("92a9 8160 96e9"))
        << u"山田|2008/01/30|1|130|80|72|朝～夜"_qs;
    QTest::newRow("one-digit month and day")
        << QByteArray("A,2008/1/3,1,130,80,72,") << u"A|2008/01/03|1|130|80|72|"_qs;
    // Number fields accept blanks and tabs around the digits, a plus sign and leading zeros, and
    // 0072 is read as decimal 72. Dates are stricter: a blank after the date is refused.
    QTest::newRow("signs and blanks around numbers")
        << QByteArray("A,2008/01/30, 9 ,+130,\t-80\t,0072,") << u"A|2008/01/30|9|130|-80|72|"_qs;
    // Both ends of the 32-bit range are accepted; the refusal rows go one step beyond each of
    // them.
    QTest::newRow("32-bit limits") << QByteArray("A,2008/01/30,1,2147483647,-2147483648,0,")
                                   << u"A|2008/01/30|1|2147483647|-2147483648|0|"_qs;
    QTest::newRow("ISO date") << QByteArray("A,2024-05-01,1,130,80,72,")
                              << u"A|2024/05/01|1|130|80|72|"_qs;
    QTest::newRow("ISO date, one-digit month and day")
        << QByteArray("A,2024-5-1,1,130,80,72,") << u"A|2024/05/01|1|130|80|72|"_qs;
    QTest::newRow("first and last possible years")
        << QByteArray("A,0001/01/01,1,130,80,72,") << u"A|0001/01/01|1|130|80|72|"_qs;
    QTest::newRow("every field quoted")
        << QByteArray("\"A\",\"2008/01/30\",\"1\",\"130\",\"80\",\"72\",\"x\"")
        << u"A|2008/01/30|1|130|80|72|x"_qs;
    // Inside the outer quotes the comma is text and each doubled quote stands for one, so the name
    // becomes a,"b".
    QTest::newRow("quoted name holding a comma and quotes")
        << QByteArray("\"a,\"\"b\"\"\",2008/01/30,1,130,80,72,")
        << u"a,\"b\"|2008/01/30|1|130|80|72|"_qs;
    // Each byte pair 22 22 in the hex text is a doubled quote, read as a single one because the
    // whole comment is quoted.
    QTest::newRow("quoted comment with doubled quotes")
        << (QByteArray("A,2008/01/30,1,130,80,72,\"") + sjis("88e38e7482c92222") + "x" +
            sjis("2222") + "\"")
        << u"A|2008/01/30|1|130|80|72|医師に\"x\""_qs;
    // Each quoted piece is unwrapped by itself and the comma between them is kept, so "a","b"
    // becomes a,b.
    QTest::newRow("comment split into quoted pieces is joined")
        << QByteArray("A,2008/01/30,1,130,80,72,\"a\",\"b\"") << u"A|2008/01/30|1|130|80|72|a,b"_qs;
    // The quote after a is followed by b and not by a comma or the line end, so the field is taken
    // as plain text and keeps both quotes.
    QTest::newRow("quote not closing before a comma: plain text")
        << QByteArray("A,2008/01/30,1,130,80,72,\"a\"b") << u"A|2008/01/30|1|130|80|72|\"a\"b"_qs;
    QTest::newRow("quotes inside a plain comment stay")
        << QByteArray("A,2008/01/30,1,130,80,72,x\"y\"") << u"A|2008/01/30|1|130|80|72|x\"y\""_qs;
    // An empty measure is stored as having no value, not as zero, and the diastolic value stays in
    // its own place.
    QTest::newRow("empty measure keeps its place and stays empty")
        << QByteArray("A,2008/01/30,1,,80,72,") << u"A|2008/01/30|1||80|72|"_qs;
    QTest::newRow("all three measures empty")
        << QByteArray("A,2008/01/30,9,,,,x") << u"A|2008/01/30|9||||x"_qs;
    QTest::newRow("empty quoted pulse")
        << QByteArray("\"A\",\"2008/01/30\",\"1\",\"130\",\"80\",\"\",\"x\"")
        << u"A|2008/01/30|1|130|80||x"_qs;
    QTest::newRow("line longer than 1000 bytes")
        << QByteArray("A,2008/01/30,1,130,80,72," + QByteArray(1500, 'c'))
        << u"A|2008/01/30|1|130|80|72|"_qs + QString(1500, u'c');
}

void TestCsvFormat::storesRecordLine() {
    QFETCH(QByteArray, line);
    QFETCH(QString, reading);
    CsvFormat format;
    // The result needs a name, because the pointers from std::get_if below point into it.
    const tolvi::CsvLine parsed = format.readRecordLine(line);
    const auto* stored = std::get_if<NullableMeasurement>(&parsed);
    // A refused line ends the test here with its reason, before the null pointer to the stored
    // record would be followed.
    if (const auto* refused = std::get_if<CsvRefusal>(&parsed))
        QFAIL(qPrintable(refused->reasonText()));
    QCOMPARE(describe(*stored), reading);
}

// Besides the reason, each row checks the name, date and code texts kept in the refusal. They are
// the raw pieces of the line, so a message can name the record even if its date or code is
// unusable.
void TestCsvFormat::refusesRecordLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("pieces"); // name|date text|code text as the line holds them

    // An empty line has too few fields and also an empty name. The missing field is the reason
    // reported.
    QTest::newRow("empty line") << QByteArray() << int(CsvRefusal::MissingField) << u"||"_qs;
    // Six commas make seven empty fields, so the count is sufficient. The empty name is then
    // reported ahead of the empty date and code.
    QTest::newRow("commas only") << QByteArray(",,,,,,") << int(CsvRefusal::EmptyName) << u"||"_qs;
    QTest::newRow("empty name") << QByteArray(",2008/01/30,1,130,80,72,x")
                                << int(CsvRefusal::EmptyName) << u"|2008/01/30|1"_qs;
    QTest::newRow("empty quoted name") << QByteArray("\"\",2008/01/30,1,130,80,72,x")
                                       << int(CsvRefusal::EmptyName) << u"|2008/01/30|1"_qs;
    QTest::newRow("five fields") << QByteArray("A,2008/01/30,1,130,80")
                                 << int(CsvRefusal::MissingField) << u"A|2008/01/30|1"_qs;
    // An empty date or code is refused, unlike an empty measure, which is stored without a value.
    QTest::newRow("empty time of day") << QByteArray("A,2008/01/30,,130,80,72,")
                                       << int(CsvRefusal::EmptyField) << u"A|2008/01/30|"_qs;
    QTest::newRow("empty date") << QByteArray("A,,1,130,80,72,") << int(CsvRefusal::EmptyField)
                                << u"A||1"_qs;
    // The form of this date is right, but February has no 30th day, so the calendar is checked as
    // well.
    QTest::newRow("no such day") << QByteArray("A,2008/02/30,1,130,80,72,")
                                 << int(CsvRefusal::BadDate) << u"A|2008/02/30|1"_qs;
    QTest::newRow("day first") << QByteArray("A,30/01/2008,1,130,80,72,")
                               << int(CsvRefusal::BadDate) << u"A|30/01/2008|1"_qs;
    QTest::newRow("minus sign before the year")
        << QByteArray("A,-1990/01/04,1,130,80,72,") << int(CsvRefusal::BadDate)
        << u"A|-1990/01/04|1"_qs;
    // Year 1 is the lowest year accepted, as a row among the stored lines shows.
    QTest::newRow("year 0") << QByteArray("A,0000/01/04,1,130,80,72,") << int(CsvRefusal::BadDate)
                            << u"A|0000/01/04|1"_qs;
    QTest::newRow("five-digit year") << QByteArray("A,10000/01/04,1,130,80,72,")
                                     << int(CsvRefusal::BadDate) << u"A|10000/01/04|1"_qs;
    QTest::newRow("two-digit year")
        << QByteArray("A,08/01/30,1,130,80,72,") << int(CsvRefusal::BadDate) << u"A|08/01/30|1"_qs;
    // Slashes and hyphens are both accepted as separators, but one date may not mix them.
    QTest::newRow("mixed separators") << QByteArray("A,2008/01-30,1,130,80,72,")
                                      << int(CsvRefusal::BadDate) << u"A|2008/01-30|1"_qs;
    QTest::newRow("blank after the date") << QByteArray("A,2008/01/30 ,1,130,80,72,")
                                          << int(CsvRefusal::BadDate) << u"A|2008/01/30 |1"_qs;
    // The bytes spell 4月1日. A date with month and day but no year has its own reason, so the
    // message can explain how to save the column instead of calling the date wrong.
    QTest::newRow("spreadsheet's day without year")
        << (QByteArray("A,4") + sjis("8c8e") + "1" + sjis("93fa") + ",1,130,80,72,")
        << int(CsvRefusal::NoYear) << u"A|4月1日|1"_qs;
    QTest::newRow("month/day without year")
        << QByteArray("A,4/1,1,130,80,72,") << int(CsvRefusal::NoYear) << u"A|4/1|1"_qs;
    // The code is read as a number before its value is judged, so a word gives NotANumber while 5
    // and 0 give BadCode.
    QTest::newRow("word 朝 in position 3")
        << QByteArray("A,2008/01/30," + sjis("92a9") + ",130,80,72,") << int(CsvRefusal::NotANumber)
        << u"A|2008/01/30|朝"_qs;
    QTest::newRow("digits followed by text") << QByteArray("A,2008/01/30,1,130mm,80,72,")
                                             << int(CsvRefusal::NotANumber) << u"A|2008/01/30|1"_qs;
    // Two blanks are not an empty field: the field has content without digits, so it is refused
    // instead of being stored without a value.
    QTest::newRow("blanks only") << QByteArray("A,2008/01/30,1,130,  ,72,")
                                 << int(CsvRefusal::NotANumber) << u"A|2008/01/30|1"_qs;
    // 2147483648 is one above the largest 32-bit value. It is a proper number, so the reason
    // differs from NotANumber.
    QTest::newRow("too large for 32 bits")
        << QByteArray("A,2008/01/30,1,130,80,2147483648,") << int(CsvRefusal::NumberTooLarge)
        << u"A|2008/01/30|1"_qs;
    QTest::newRow("too small for 32 bits")
        << QByteArray("A,2008/01/30,1,-2147483649,80,72,") << int(CsvRefusal::NumberTooLarge)
        << u"A|2008/01/30|1"_qs;
    QTest::newRow("code 5") << QByteArray("A,2008/01/30,5,130,80,72,") << int(CsvRefusal::BadCode)
                            << u"A|2008/01/30|5"_qs;
    QTest::newRow("code 0") << QByteArray("A,2008/01/30,0,130,80,72,") << int(CsvRefusal::BadCode)
                            << u"A|2008/01/30|0"_qs;
    // The two bytes have the form of a double-byte character, but CP932 assigns none to them.
    QTest::newRow("invalid bytes in the comment")
        << QByteArray("A,2008/01/30,1,130,80,72,x" + sjis("8540")) << int(CsvRefusal::InvalidBytes)
        << u"A|2008/01/30|1"_qs;
    // 0x82 starts a double-byte character whose second byte never comes.
    QTest::newRow("lead byte cut by the line end")
        << QByteArray("A,2008/01/30,1,130,80,72," + sjis("82")) << int(CsvRefusal::InvalidBytes)
        << u"A|2008/01/30|1"_qs;
    // Undecodable bytes in the name do not keep it out of the refusal: byte FF appears as U+FFFD,
    // so the user can still recognise the line.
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
    // This check has to come before the comparisons, which follow the pointer.
    QVERIFY2(refused, "the line was read as a record");
    QCOMPARE(int(refused->reason), reason);
    QCOMPARE(QStringList({refused->name, refused->dateText, refused->codeText}).join(u'|'), pieces);
    QVERIFY(!refused->reasonText().isEmpty());
}

// These rows fix the exact wording, while refusesRecordLine only checks that the reason text is
// not empty.
void TestCsvFormat::refusalSaysWhatToDo_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");

    // None of the three measures is an integer here, yet the message names just the first, the
    // systolic value 130.0.
    QTest::newRow("pandas' float in a column with a gap")
        << QByteArray("A,2008/01/30,1,130.0,80.0,70.0,")
        << u"最高血圧「130.0」は整数ではありません"_qs;
    QTest::newRow("the pulse named with its text")
        << QByteArray("A,2008/01/30,1,130,80,70.0,") << u"脈拍「70.0」は整数ではありません"_qs;
    QTest::newRow("a word for the time of day")
        << QByteArray("A,2008/01/30," + sjis("92a9") + ",130,80,72,")
        << u"朝/夜「朝」は整数ではありません"_qs;
    QTest::newRow("too large, named") << QByteArray("A,2008/01/30,1,130,99999999999,72,")
                                      << u"最低血圧「99999999999」は大きすぎます"_qs;
    QTest::newRow("empty day") << QByteArray("A,,1,130,80,72,") << u"年月日が空です"_qs;
    QTest::newRow("bytes that are no CP932")
        << QByteArray("A,2008/01/30,1,130,80,72,\xFF") << u"Shift_JIS で読めない文字があります"_qs;
    QTest::newRow("a day a spreadsheet took the year from")
        << (QByteArray("A,6") + sjis("8c8e") + "10" + sjis("93fa") + ",1,130,80,72,")
        << u"年がありません。表計算ソフトが日付を書き換えたのかもしれません。年月日の列を文字列"
           u"として開くか、日付を yyyy/mm/dd の形で保存してください"_qs;
}

void TestCsvFormat::refusalSaysWhatToDo() {
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    CsvFormat format;
    QCOMPARE(describe(format.readRecordLine(line)), u"(refused: "_qs + reason + u')');
    // Both ways of reading must refuse the line with the same words. They share one format object,
    // so this also shows that the first refusal leaves the second reading unaffected.
    QCOMPARE(describe(format.readRecordLineInGeneral(line)), u"(refused: "_qs + reason + u')');
}

// The same line is read by readRecordLine and readRecordLineInGeneral, and both must agree with
// the expected text.
void TestCsvFormat::readsUtf8Lines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reading");

    // The full-width tilde and the wave dash stay two different characters in UTF-8, although
    // writing them to CP932 gives both the code 0x8160.
    QTest::newRow("hard texts kept as they are") << u"髙橋ﾊﾝｶｸ,2024/06/10,1,130,80,72,～〜−①㈱"_qs
                                                 << u"髙橋ﾊﾝｶｸ|2024/06/10|1|130|80|72|～〜−①㈱"_qs;
    QTest::newRow("quoted comment with a comma and a quote")
        << u"山田,2024-06-10,9,130,80,,\"朝,\"\"夜\"\"\""_qs
        << u"山田|2024/06/10|9|130|80||朝,\"夜\""_qs;
    // The bytes are valid UTF-8, but the character is one the program does not handle. The message
    // therefore shows the character and its field, unlike the message for broken bytes.
    QTest::newRow("emoji in the comment refused by name")
        << u"山田,2024/06/10,1,130,80,72,よく寝た😀"_qs
        << u"(refused: コメントに、このプログラムでは扱えない文字「😀」があります)"_qs;
    QTest::newRow("accented name refused")
        << u"José,2024/06/10,1,130,80,72,"_qs
        << u"(refused: 名前に、このプログラムでは扱えない文字「é」があります)"_qs;
    // U+FFFF stands for a byte 0xFF, which UTF-8 never holds.
    QTest::newRow("bytes that are no UTF-8") << u"A,2024/06/10,1,130,80,72,x\uFFFF"_qs
                                             << u"(refused: UTF-8 で読めない文字があります)"_qs;
}

void TestCsvFormat::readsUtf8Lines() {
    QFETCH(QString, line);
    QFETCH(QString, reading);
    QByteArray bytes = line.toUtf8();
    // U+FFFF becomes the three bytes EF BF BF in UTF-8. Replacing them with the single byte FF
    // puts an invalid byte into a table column that can only hold text.
    bytes.replace("\xEF\xBF\xBF", "\xFF");
    CsvFormat format;
    // The encoding has to be set before the first line is read; the tests that do not set it read
    // CP932.
    format.setEncoding(tolvi::FileEncoding::Utf8);
    QCOMPARE(describe(format.readRecordLine(bytes)), reading);
    CsvFormat general;
    general.setEncoding(tolvi::FileEncoding::Utf8);
    QCOMPARE(describe(general.readRecordLineInGeneral(bytes)), reading);
}

// The verdict is given as text: the encoding, whether a byte-order mark was found, or binary for a
// file that is not text.
void TestCsvFormat::decidesTheFileEncoding_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("verdict");

    const QByteArray cp932Header = CsvFormat::headerLine();
    const QByteArray utf8Header = CsvFormat::utf8HeaderLine();
    const QByteArray utf8Line = u"山田,2024/06/10,1,130,80,72,散歩\r\n"_qs.toUtf8();
    const QByteArray cp932Line = sjis("8e52 9363") + ",2024/06/10,1,130,80,72,\r\n";
    // ﾃｽ in CP932 is C3 BD, which is also UTF-8 for "ý".
    const QByteArray kanaLine = sjis("c3bd") + ",2024/06/10,1,130,80,72,\r\n";

    QTest::newRow("byte-order mark")
        << ("\xEF\xBB\xBF" + utf8Header + utf8Line) << u"UTF-8, mark"_qs;
    QTest::newRow("byte-order mark without a header")
        << ("\xEF\xBB\xBF" + utf8Line) << u"UTF-8, mark"_qs;
    QTest::newRow("the export's CP932 header") << (cp932Header + cp932Line) << u"CP932"_qs;
    // The kana bytes are valid in both encodings, so the header has to settle the question.
    QTest::newRow("CP932 header decides for half-width kana")
        << (cp932Header + kanaLine) << u"CP932"_qs;
    QTest::newRow("UTF-8 header") << (utf8Header + utf8Line) << u"UTF-8"_qs;
    QTest::newRow("UTF-8 header padded by a spreadsheet")
        << (utf8Header.chopped(2) + ",,\r\n" + utf8Line) << u"UTF-8"_qs;
    // This header does not begin with # and is not the program's own, so the verdict has to come
    // from the text being valid UTF-8.
    QTest::newRow("another tool's header, UTF-8 text")
        << (u"氏名,年月日,回数,最高血圧,最低血圧,脈拍,コメント\r\n"_qs.toUtf8() + utf8Line)
        << u"UTF-8"_qs;
    QTest::newRow("no header, UTF-8 text") << utf8Line << u"UTF-8"_qs;
    QTest::newRow("no header, CP932 text") << cp932Line << u"CP932"_qs;
    // Both lines pass as UTF-8, and still the verdict is CP932. Validity alone is not enough when
    // the bytes outside ASCII can all be read as half-width kana.
    QTest::newRow("no header, half-width kana alone that is valid UTF-8")
        << (kanaLine + "B," + "2024/06/10,1,130,80,72," + sjis("c3bd c3bd") + "\r\n")
        << u"CP932"_qs;
    // ASCII bytes are the same in both encodings, so nothing points to UTF-8 and the verdict falls
    // back to CP932, as it does for an empty file.
    QTest::newRow("ASCII only") << QByteArray("A,2024/06/10,1,130,80,72,\r\n") << u"CP932"_qs;
    QTest::newRow("empty file") << QByteArray() << u"CP932"_qs;
    // The length is given because a plain literal would end at the NUL and add nothing.
    QTest::newRow("NUL byte") << (cp932Line + QByteArray("\0", 1) + cp932Line) << u"binary"_qs;
    // The literal is split after FE because the A that follows is a hex digit and would be drawn
    // into the escape. The length of 6 keeps the NUL bytes.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE"
                                          "A\0,\0",
                                          6)
                            << u"binary"_qs;
    // Three of the four lines cannot be decoded, which makes the file binary. In the next row it
    // is one line of three, and the file stays CP932.
    QTest::newRow("most lines undecodable")
        << (cp932Line + "\xFF\xFD\n\x80\xA0\n\xFE\n") << u"binary"_qs;
    QTest::newRow("one bad line among good ones")
        << (cp932Line + cp932Line + "\xFF\n") << u"CP932"_qs;
    // The three broken lines after 0x1A would outnumber the good one if they were counted. The
    // text-mode reader stops at that byte too, so they would never be read as records.
    QTest::newRow("bytes after 0x1A are not lines")
        << (cp932Line + "\x1A\xFF\xFE\n\xFF\n\xFF\n") << u"CP932"_qs;
    // The search for NUL bytes goes on past 0x1A, unlike the count of broken lines. Otherwise the
    // early 0x1A in this signature would hide the rest of the picture.
    QTest::newRow("a picture: NUL bytes after an early 0x1A")
        << (QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(16, '\0')) << u"binary"_qs;
}

void TestCsvFormat::decidesTheFileEncoding() {
    QFETCH(QByteArray, file);
    QFETCH(QString, verdict);
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const tolvi::EncodingVerdict v = tolvi::decideEncoding(buffer, u"test.csv"_qs);
    // Binary is tested first, since the encoding has no meaning for such a file, and the mark is
    // looked at only for UTF-8.
    const QString got = v.binary ? u"binary"_qs
                        : v.encoding == tolvi::FileEncoding::Utf8
                            ? (v.byteOrderMark ? u"UTF-8, mark"_qs : u"UTF-8"_qs)
                            : u"CP932"_qs;
    QCOMPARE(got, verdict);
}

// The refusal is filled in by hand, so this checks the message alone, without a table or a file.
void TestCsvFormat::duplicateBoxShowsStoredAndFileValues() {
    CsvRefusal refusal;
    refusal.name = u"山田"_qs;
    refusal.dateText = u"2008/01/30"_qs;
    refusal.codeText = u"1"_qs;
    refusal.lineNumber = 3;
    refusal.reason = CsvRefusal::DuplicateKey;
    const NullableMeasurement stored{
        u"山田"_qs,   QDate(2008, 1, 30), tolvi::TimeOfDay::Morning, 130, 80,
        std::nullopt, u"散歩"_qs};
    refusal.stored = stored;
    refusal.fromFile = stored;
    // The two records now differ in the pulse alone: empty in the stored one, 72 in the file. The
    // message must list both sets of values so that the user can see the difference.
    refusal.fromFile->pulse = 72;
    // The code text "1" appears in the message as the word 朝. This head ends before the reason, so
    // both comparisons can use it.
    const QString head =
        u"以下のデータを追加できません。\n名前:山田\n年月日:2008/01/30\n朝/夜:朝\n行番号:3\n"_qs;
    QCOMPARE(tolvi::refusedLineMessage(refusal),
             head + u"理由:既に登録されています\n"
                    u"登録済み:最高血圧 130、最低血圧 80、脈拍 (空)、コメント「散歩」\n"
                    u"ファイル:最高血圧 130、最低血圧 80、脈拍 72、コメント「散歩」"_qs);
    // With equal values the key is still a duplicate, but the reason changes to say that the same
    // values are already registered. Just the beginning of this message is compared.
    refusal.fromFile = stored;
    QVERIFY(refusal.sameAsStored());
    QVERIFY(tolvi::refusedLineMessage(refusal).startsWith(
        head + u"理由:同じ値で既に登録されています\n登録済み:"_qs));
}

// The lines come without their CR LF, as the line reader delivers them.
void TestCsvFormat::commentLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("comment");
    QTest::newRow("header") << CsvFormat::headerLine().chopped(2) << true;
    // This would be a complete record but for its first character. Since such a line is skipped,
    // the writer refuses names that begin with #.
    QTest::newRow("name beginning with #") << QByteArray("#A,2008/01/30,1,130,80,72,") << true;
    QTest::newRow("# later in the line") << QByteArray("A#,2008/01/30,1,130,80,72,#") << false;
    QTest::newRow("blank before #") << QByteArray(" #") << false;
    // The comma lies inside the quotes, so the whole line is one quoted field whose text begins
    // with #.
    QTest::newRow("quoted comment beginning with #") << QByteArray("\"#note, a\"") << true;
    QTest::newRow("quoted header")
        << ("\"" + CsvFormat::headerLine().chopped(2).split(',').join("\",\"") + "\",") << true;
    // isCommentLine is static and is not told the encoding, so it has to recognise the header from
    // its bytes in UTF-8 as well as in CP932.
    QTest::newRow("quoted UTF-8 header")
        << ("\"" + CsvFormat::utf8HeaderLine().chopped(2).split(',').join("\",\"") + "\"") << true;
    // The first field begins with # once unquoted, but the line as a whole is a valid record, and
    // that takes precedence. The quoted header has the same number of fields, but its second is no
    // date.
    QTest::newRow("a whole reading of a quoted name beginning with #")
        << QByteArray("\"#A\",\"2008/01/30\",1,130,80,72,") << false;
    // Without a closing quote the field is plain text, so its first character is the quote and not
    // #.
    QTest::newRow("unclosed quote before #") << QByteArray("\"#A,2008/01/30,1,130,80,72,") << false;
    QTest::newRow("quoted first field with # later") << QByteArray("\"A#\",x") << false;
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
    // FF and 85 40 are not characters in CP932, while 82 A0 is あ. The lines therefore alternate
    // between refused and stored, and a decoder state left over from a bad line would show in the
    // good one after it.
    const QByteArrayList lines = {"A,2008/01/30,1,1,1,1," + sjis("ff"), "A,2008/01/30,1,1,1,1,ok",
                                  "A,2008/01/30,1,1,1,1," + sjis("8540"),
                                  "A,2008/01/30,1,1,1,1," + sjis("82a0")};
    QList<bool> stored;
    for (const QByteArray& line : lines)
        stored.append(std::holds_alternative<NullableMeasurement>(format.readRecordLine(line)));
    QCOMPARE(stored, QList<bool>({false, true, false, true}));
}

void TestCsvFormat::refusedLineMessageNamesTheLine() {
    CsvRefusal refusal;
    refusal.name = u"山田"_qs;
    refusal.dateText = u"2008/01/30"_qs;
    refusal.codeText = u"9"_qs;
    refusal.lineNumber = 12;
    // The message follows the reason it is given and does not check the fields again: code 9 is
    // valid and appears as 夜, yet the BadCode text is printed.
    refusal.reason = CsvRefusal::BadCode;
    QCOMPARE(tolvi::refusedLineMessage(refusal),
             u"以下のデータを追加できません。\n名前:山田\n年月日:2008/01/30\n朝/夜:夜\n"
             u"行番号:12\n理由:朝/夜は 1 か 9 です"_qs);
    // A refused line of a megabyte shows the start of its pieces, not a megabyte of text.
    refusal.name = QString(300, u'x');
    // No stored or file values are set this time, so the message ends after the reason. The name
    // of 300 characters is cut to 200 with an ellipsis.
    refusal.reason = CsvRefusal::DuplicateKey;
    QCOMPARE(tolvi::refusedLineMessage(refusal),
             u"以下のデータを追加できません。\n名前:"_qs + QString(200, u'x') +
                 u"…\n年月日:2008/01/30\n朝/夜:夜\n行番号:12\n理由:既に登録されています"_qs);
}

// The expected lines hold neither CR nor LF, and nothing from 0x1A onwards.
void TestCsvFormat::readsLinesInTextMode_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"};
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"};
    QTest::newRow("last line without line end") << QByteArray("a\r\nb") << QByteArrayList{"a", "b"};
    // The first line loses three carriage returns and becomes "ab". The last one has no line feed,
    // but it has text and so counts as a line.
    QTest::newRow("CR dropped wherever it stands")
        << QByteArray("a\rb\r\r\nc\r") << QByteArrayList{"ab", "c"};
    QTest::newRow("empty lines are lines")
        << QByteArray("\r\n\na\n") << QByteArrayList{"", "", "a"};
    // The text before 0x1A still counts as a line. The literal is split because the c that follows
    // is a hex digit and would become part of the escape.
    QTest::newRow("0x1A ends the input mid-line") << QByteArray("a\r\nb\x1a"
                                                                "c\r\nd\r\n")
                                                  << QByteArrayList{"a", "b"};
    // With nothing between the line start and 0x1A, no further empty line is delivered.
    QTest::newRow("0x1A at a line start") << QByteArray("a\r\n\x1a"
                                                        "b\r\n")
                                          << QByteArrayList{"a"};
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    // Dropped carriage returns leave nothing, and without a line feed there is no line at all. The
    // input "\r\n" would give one empty line.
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
        // Numbers start at 1 and count empty lines too. The check stands before the append, so the
        // size of the list is still one less than the number.
        QCOMPARE(line.number, got.size() + 1);
        QVERIFY(!line.tooLong);
        got.append(line.bytes);
    }
    QCOMPARE(got, lines);
}

void TestCsvFormat::keepsALongLineWholeUpToTheLimit() {
    // Lines span the reader's internal blocks; only a line past the limit is marked.
    const qsizetype limit = 200'000;
    // The input has a line of exactly the limit, one that is a single byte longer, and a short one
    // without a line end.
    QByteArray input = QByteArray(limit, 'a') + "\r\n" + QByteArray(limit + 1, 'b') + "\r\nc";
    QBuffer buffer(&input);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    tolvi::TextLineReader reader(buffer, u"test.csv"_qs, limit);
    tolvi::TextLine line;
    QVERIFY(reader.readLine(line));
    QCOMPARE(line.bytes, QByteArray(limit, 'a'));
    QVERIFY(!line.tooLong);
    QVERIFY(reader.readLine(line));
    // The long line is delivered cut to the first 200,000 bytes and marked, so its last byte is
    // gone from the result.
    QCOMPARE(line.bytes, QByteArray(limit, 'b'));
    QVERIFY(line.tooLong);
    QVERIFY(reader.readLine(line));
    // The rest of the long line was skipped: the next read gives the third line and not a leftover
    // b, and the numbering stays in step with the file.
    QCOMPARE(line.bytes, QByteArray("c"));
    QCOMPARE(line.number, 3);
    QVERIFY(!reader.readLine(line));
}

// The exchange code copies printable ASCII without the converter; CP932 must agree.
void TestCsvFormat::printableAsciiIsTheSameBytesInCp932() {
    tolvi::Cp932Codec codec;
    // The range runs from the blank to the tilde, 0x20 to 0x7E, and leaves out DEL.
    for (char c = 0x20; c < 0x7f; ++c) {
        const QByteArray byte(1, c);
        // The backslash at 0x5C and the tilde at 0x7E matter most here, because some Japanese
        // character sets put a yen sign and an overline in their places.
        QCOMPARE(codec.decode(byte), std::optional<QString>(QString::fromLatin1(byte)));
        QCOMPARE(codec.encode(QString::fromLatin1(byte)), std::optional<QByteArray>(byte));
    }
}

// This main function sets up a QCoreApplication, so the tests run without a display. The moc file
// has to be included after it because a class with Q_OBJECT is defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestCsvFormat)
#include "test_csv_format.moc"
