/*
 * Turns exchange file lines into readings and readings into lines, and words the messages for
 * lines that are refused. Reading works on raw bytes: a quick path takes lines without quotes and
 * hands what it cannot judge to a general path, and both finish in the same number step with
 * either a reading or a CsvRefusal. setEncoding() has to come before takeFirstLine(), which
 * compares the header in the current encoding and keeps the padding later stripped from record
 * lines. Encoding, padding and the last name live on between lines, so one CsvFormat object reads
 * one file at a time. Writing ignores the encoding and padding and produces CP932.
 */
#include "csv_format.h"

#include "csv_fields.h"
#include "exchange_messages.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace tolvi {
namespace {

using csv::kRecordFields;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

enum class NumberRead { Ok, NotANumber, TooLarge };

// A whole decimal number with an optional sign and blanks around it, that fits 32 bits.
NumberRead parseWholeNumber(QByteArrayView text, int& number) {
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Nothing is left after blanks and a sign, so an empty field, "  " and "-" all end here.
    // `number` is set only on Ok.
    if (i == end)
        return NumberRead::NotANumber;
    // The negative side reaches one further: "-2147483648" is read, while "2147483648" is too
    // large. The limit is held in 64 bits because the negated minimum does not fit an int.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 value = 0;
    bool tooLarge = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return NumberRead::NotANumber;
        // Once over the limit the value stops growing, so a long run of digits cannot overflow it,
        // but the scan goes on: "99999999999x" is NotANumber, not TooLarge.
        if (!tooLarge) {
            value = value * 10 + (c - '0');
            tooLarge = value > limit;
        }
    }
    if (tooLarge)
        return NumberRead::TooLarge;
    number = static_cast<int>(negative ? -value : value);
    return NumberRead::Ok;
}

// Reads from minDigits to maxDigits digits at `pos`; false when there are fewer, or more.
bool readDigits(QStringView text, qsizetype& pos, int minDigits, int maxDigits, int& value) {
    value = 0;
    int digits = 0;
    while (pos < text.size() && digits < maxDigits && isDigit(text[pos])) {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    // A further digit after maxDigits fails the read instead of being left for the caller, so
    // "20245/1/1" does not pass as the year 2024. `pos` has moved even when the result is false.
    return digits >= minDigits && (pos == text.size() || !isDigit(text[pos]));
}

// "yyyy/M/d" or "yyyy-M-d": a four-digit year from 0001 to 9999, no sign, no blanks. The
// export writes "yyyy/MM/dd"; a spreadsheet may give the ISO form back.
QDate parseDate(QStringView text) {
    qsizetype pos = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    // The end check keeps text[pos++] below within the text: "2024" alone stops here.
    if (!readDigits(text, pos, 4, 4, year) || pos == text.size())
        return {};
    const QChar separator = text[pos++];
    if (separator != u'/' && separator != u'-')
        return {};
    // The second separator must repeat the first, so "2024/4-1" is no date.
    if (!readDigits(text, pos, 1, 2, month) || pos == text.size() || text[pos++] != separator)
        return {};
    if (!readDigits(text, pos, 1, 2, day) || pos != text.size() || year < 1)
        return {};
    // Month and day ranges are left to QDate: "2024/2/30" gives an invalid date, which callers
    // find with isValid().
    return QDate(year, month, day);
}

// A month and day without a year, as spreadsheets show a day they recognised: "4/1",
// "4-1" or "4月1日".
bool isDayWithoutYear(QStringView text) {
    // Looks only at the shape and not at ranges, so "13/45" counts as well. It picks the message
    // after parseDate() has failed and never makes a line acceptable.
    qsizetype pos = 0;
    int month = 0;
    int day = 0;
    if (!readDigits(text, pos, 1, 2, month) || pos == text.size())
        return false;
    const QChar separator = text[pos++];
    if (separator == u'/' || separator == u'-')
        return readDigits(text, pos, 1, 2, day) && pos == text.size();
    // In "4月1日" exactly one character must remain after the day's digits, and it must be the
    // closing one.
    return separator == u'月' && readDigits(text, pos, 1, 2, day) && pos + 1 == text.size() &&
           text[pos] == u'日';
}

} // namespace

// Numbers outside 1 to 7, such as the 0 of a refusal that names no field, give a null string.
QString csvFieldLabel(int field) {
    switch (field) {
    case 1:
        return ExchangeTexts::tr("名前");
    case 2:
        return ExchangeTexts::tr("年月日");
    case 3:
        return ExchangeTexts::tr("朝/夜");
    case 4:
        return ExchangeTexts::tr("最高血圧");
    case 5:
        return ExchangeTexts::tr("最低血圧");
    case 6:
        return ExchangeTexts::tr("脈拍");
    case 7:
        return ExchangeTexts::tr("コメント");
    }
    return {};
}

// refusal() leaves both readings unset, so this stays false until whoever found the duplicate has
// filled them in.
bool CsvRefusal::sameAsStored() const {
    return reason == DuplicateKey && stored && fromFile && *stored == *fromFile;
}

QString CsvRefusal::reasonText() const {
    switch (reason) {
    case InvalidBytes:
        return encoding == FileEncoding::Utf8
                   ? ExchangeTexts::tr("UTF-8 で読めない文字があります")
                   : ExchangeTexts::tr("Shift_JIS で読めない文字があります");
    case OutsideCp932:
        return ExchangeTexts::tr("%1に、このプログラムでは扱えない文字「%2」があります")
            .arg(csvFieldLabel(field), fieldText);
    case LineTooLong:
        return ExchangeTexts::tr("行が長すぎます");
    case MissingField:
        return ExchangeTexts::tr("項目が足りません");
    case EmptyName:
        return ExchangeTexts::tr("名前がありません");
    case EmptyField:
        return ExchangeTexts::tr("%1が空です").arg(csvFieldLabel(field));
    case BadDate:
        return ExchangeTexts::tr("日付が正しくありません");
    case NoYear:
        return ExchangeTexts::tr("年がありません。表計算ソフトが日付を書き換えたのかもしれません。"
                                 "年月日の列を文字列として開くか、日付を yyyy/mm/dd の形で"
                                 "保存してください");
    case NotANumber:
        // Label and text go in through one arg() call. With two chained calls, a "%2" or similar
        // inside the file's own text could be taken for a placeholder.
        return ExchangeTexts::tr("%1「%2」は整数ではありません")
            .arg(csvFieldLabel(field), fieldText);
    case NumberTooLarge:
        return ExchangeTexts::tr("%1「%2」は大きすぎます").arg(csvFieldLabel(field), fieldText);
    case BadCode:
        return ExchangeTexts::tr("朝/夜は 1 か 9 です");
    case DuplicateKey:
        return sameAsStored() ? ExchangeTexts::tr("同じ値で既に登録されています")
                              : ExchangeTexts::tr("既に登録されています");
    case RefusedByTable:
        return ExchangeTexts::tr("データベースが受け付けない値があります");
    }
    return {};
}

QString unwritableReasonText(CsvUnwritable why) {
    switch (why) {
    case CsvUnwritable::OutsideCp932:
        return ExchangeTexts::tr("Shift_JIS で書けない文字があります。");
    case CsvUnwritable::LineBreak:
        return ExchangeTexts::tr("名前かコメントに改行があります。");
    case CsvUnwritable::CommaInName:
        return ExchangeTexts::tr("名前に「,」があります。");
    case CsvUnwritable::HashAtName:
        return ExchangeTexts::tr("名前が「#」で始まっています。");
    case CsvUnwritable::BrokenText:
        return ExchangeTexts::tr("名前かコメントが、文字として読めないバイトで保存されています。");
    }
    return {};
}

namespace {

// Both encodings of the header are derived from this text, and headerPadding() compares against
// them. The leading "#" makes isCommentLine() skip the header, and the final CR LF is what
// chopped(2) removes there.
const char16_t kHeaderText[] = u"#名前,年月日,朝/夜,最高血圧,最低血圧,脈拍数,コメント\r\n";

// The header's fields in the encoding; empty ones after them are a spreadsheet's padding
// (-1 when the fields are not the header).
qsizetype headerPadding(const QByteArrayList& fields, FileEncoding encoding) {
    // Built once, on first use. Without dropping the CR LF the last label would carry it and never
    // equal a field of a line read without its line end.
    static const QByteArrayList cp932Labels = CsvFormat::headerLine().chopped(2).split(',');
    static const QByteArrayList utf8Labels = CsvFormat::utf8HeaderLine().chopped(2).split(',');
    const QByteArrayList& labels = encoding == FileEncoding::Utf8 ? utf8Labels : cp932Labels;
    if (fields.size() < labels.size() || fields.mid(0, labels.size()) != labels)
        return -1;
    for (qsizetype i = labels.size(); i < fields.size(); ++i) {
        if (!fields[i].isEmpty())
            return -1;
    }
    // The header followed by ",,," splits into ten fields and gives 3; the bare header gives 0,
    // which still means it is the header.
    return fields.size() - labels.size();
}

} // namespace

QByteArray CsvFormat::headerLine() {
    // The header's text is fixed; its CP932 bytes written out so no conversion can fail.
    static const QByteArray header = Cp932Codec().encode(kHeaderText).value();
    return header;
}

QByteArray CsvFormat::utf8HeaderLine() {
    static const QByteArray header = QString::fromUtf16(kHeaderText).toUtf8();
    return header;
}

bool CsvFormat::isHeaderLine(QByteArrayView line, FileEncoding encoding) {
    return headerPadding(csv::splitAll(line), encoding) >= 0;
}

void CsvFormat::setEncoding(FileEncoding encoding) {
    encoding_ = encoding;
    // The same bytes can be other text in the new encoding, so the remembered name must not be
    // matched again.
    lastNameBytes_ = QByteArray();
}

void CsvFormat::takeFirstLine(QByteArrayView line) {
    // The -1 for "not the header" becomes 0, which also clears padding kept from a file read
    // earlier.
    padding_ = std::max<qsizetype>(0, headerPadding(csv::splitAll(line), encoding_));
}

bool CsvFormat::isCommentLine(QByteArrayView line) {
    if (line.startsWith('#'))
        return true;
    // A quoted first field: its content begins right after the opening quote.
    if (!line.startsWith("\"#"))
        return false;
    const QByteArrayList fields = csv::splitAll(line);
    // Quotes come off only a well-formed field. The line "#a"b, with its stray letter after the
    // closing quote, keeps its opening quote here and so is not a comment.
    if (!fields.constFirst().startsWith('#'))
        return false;
    // With fewer than six fields the line cannot be a reading. With six or more it is left to be
    // read as a record, unless it is the header; both encodings are tried because this static
    // function does not know the file's.
    return fields.size() < kRecordFields - 1 || headerPadding(fields, FileEncoding::Cp932) >= 0 ||
           headerPadding(fields, FileEncoding::Utf8) >= 0;
}

QByteArrayView CsvFormat::withoutPadding(QByteArrayView line) const {
    qsizetype dropped = 0;
    // Only commas at the very end go, and at most padding_ of them. With a padding of 2,
    // "...,60,,," becomes "...,60,", which still has its empty seventh field.
    while (dropped < padding_ && line.endsWith(',')) {
        line.chop(1);
        ++dropped;
    }
    return line;
}

std::variant<QByteArray, CsvUnwritable> CsvFormat::recordLine(const CsvFieldTexts& fields) {
    const QString& name = fields[0];
    for (const QString& text : fields) {
        if (csv::holdsLineBreak(text))
            return CsvUnwritable::LineBreak;
    }
    // Only the name is checked for commas, so the date, code and measures must come without them.
    // A comment may hold them, being the rest of the line.
    if (name.contains(u','))
        return CsvUnwritable::CommaInName;
    if (name.startsWith(u'#'))
        return CsvUnwritable::HashAtName;

    QByteArray line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::optional<QByteArray> bytes = codec_.encode(fields[i]);
        if (!bytes)
            return CsvUnwritable::OutsideCp932;
        // Decided on the encoded bytes, since those are what the reader splits. The name "A" with
        // its quotes is written as """A""", while "A"B stays plain because its closing quote is
        // not at the end. A comment a,"b",c is quoted, as it would otherwise read back as a,b,c.
        const bool needsQuotes = i == 0                   ? csv::nameNeedsQuotes(*bytes)
                                 : i == fields.size() - 1 ? csv::commentNeedsQuotes(*bytes)
                                                          : false;
        if (i > 0)
            line += ',';
        line += needsQuotes ? csv::quoted(*bytes) : *bytes;
    }
    line += "\r\n";
    return line;
}

// In CP932 and UTF-8 the printable ASCII bytes are the same characters, so such text needs
// no converter.
std::optional<QString> CsvFormat::decodeText(QByteArrayView bytes) {
    if (isPrintableAscii(bytes))
        return QString::fromLatin1(bytes);
    if (encoding_ == FileEncoding::Utf8) {
        // QString::fromUtf8() replaces bad bytes without reporting them, so validity is tested
        // first and nullopt tells the caller.
        if (!isValidUtf8(bytes))
            return std::nullopt;
        return QString::fromUtf8(bytes);
    }
    return codec_.decode(bytes);
}

QString CsvFormat::decodeForDisplay(QByteArrayView bytes) {
    if (encoding_ == FileEncoding::Utf8)
        return QString::fromUtf8(bytes); // invalid bytes become U+FFFD
    return codec_.decodeForDisplay(bytes);
}

std::optional<CsvRefusal> CsvFormat::outsideRepertoire(QByteArrayView line, int field,
                                                       const QString& text) {
    if (encoding_ != FileEncoding::Utf8)
        return std::nullopt; // what CP932 bytes name, CP932 holds
    const qsizetype at = codec_.firstOutside(text);
    if (at < 0)
        return std::nullopt;
    // A character beyond U+FFFF takes two UTF-16 units. Both are cut out together so the message
    // shows the whole character and not half of it.
    const qsizetype length =
        text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return refusal(line, CsvRefusal::OutsideCp932, field, text.mid(at, length));
}

// The common line, without quotes and with the day and numbers in ASCII: fields are the text
// between commas, and only the name and comment need converting; a name that repeats the
// line before's is not converted again. Gives the same result as the general reading, or
// nullopt for a line it leaves to that.
std::optional<CsvLine> CsvFormat::readPlainLine(QByteArrayView line) {
    const QByteArrayView fields = withoutPadding(line);
    // Quotes can hide commas or doubled quotes, which only the general reading resolves.
    if (fields.contains('"'))
        return std::nullopt;
    std::array<QByteArrayView, kRecordFields> at;
    int count = 0;
    qsizetype start = 0;
    while (count < kRecordFields - 1) {
        const qsizetype comma = fields.indexOf(',', start);
        if (comma < 0)
            break;
        at[count++] = fields.sliced(start, comma - start);
        start = comma + 1;
    }
    at[count++] = fields.sliced(start);
    // Covers positions 2 to 6, leaving out the name and comment. A day such as "4月1日" goes to the
    // general reading here.
    for (int i = 1; i < std::min(count, kRecordFields - 1); ++i) {
        if (!isPrintableAscii(at[i]))
            return std::nullopt;
    }
    // This also bounds the copy into dayText below, which has room for ten characters, the length
    // of "2024/04/01". The two sizes must change together.
    if (count > 1 && at[1].size() > 10)
        return std::nullopt; // not a day; the general reading tells why

    // An empty name equals a null array, so isNull() keeps it from passing for a repeat when
    // nothing is remembered.
    if (at[0] != QByteArrayView(lastNameBytes_) || lastNameBytes_.isNull()) {
        std::optional<QString> name = decodeText(at[0]);
        if (!name)
            return refusal(line, CsvRefusal::InvalidBytes);
        if (auto refused = outsideRepertoire(line, 1, *name))
            return std::move(*refused);
        // Remembered only after decoding and the character check have succeeded, which is why a
        // repeated name can skip both.
        lastName_ = std::move(*name);
        lastNameBytes_ = at[0].toByteArray();
    }
    std::optional<QString> comment;
    if (count == kRecordFields) {
        comment = decodeText(at[kRecordFields - 1]);
        if (!comment)
            return refusal(line, CsvRefusal::InvalidBytes);
        if (auto refused = outsideRepertoire(line, kRecordFields, *comment))
            return std::move(*refused);
    }

    // Comes after the decoding, so a short line with unreadable bytes is reported for its bytes
    // and not for its missing fields.
    if (count < kRecordFields - 1)
        return refusal(line, CsvRefusal::MissingField);
    if (at[0].isEmpty())
        return refusal(line, CsvRefusal::EmptyName);
    // Day and code must be present; withNumbers() relies on the code not being empty. Empty
    // measures are allowed.
    for (int i = 1; i <= 2; ++i) {
        if (at[i].isEmpty())
            return refusal(line, CsvRefusal::EmptyField, i + 1);
    }

    NullableMeasurement reading;
    reading.name = lastName_;
    // The day is known to be ASCII and short, so widening each byte on the stack yields its text
    // without a QString. `day` points into this array.
    std::array<char16_t, 10> dayText{};
    std::copy(at[1].begin(), at[1].end(), dayText.begin());
    const QStringView day(dayText.data(), at[1].size());
    reading.date = parseDate(day);
    if (!reading.date.isValid())
        return refusal(line, isDayWithoutYear(day) ? CsvRefusal::NoYear : CsvRefusal::BadDate);
    return withNumbers(line, std::move(reading), {at[2], at[3], at[4], at[5]},
                       comment ? std::move(*comment) : QString());
}

CsvLine CsvFormat::withNumbers(QByteArrayView line, NullableMeasurement reading,
                               const std::array<QByteArrayView, 4>& texts, QString comment) {
    // The code is never empty here; an empty measure is one the reading does not have.
    std::array<std::optional<int>, 4> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Only a truly empty field counts as absent. One holding just blanks goes on to the parser
        // and is refused as NotANumber.
        if (texts[i].isEmpty())
            continue;
        int number = 0;
        // texts[0] is the code, field 3 in the file, and texts[3] the pulse, field 6.
        const int field = int(i) + 3;
        switch (parseWholeNumber(texts[i], number)) {
        case NumberRead::Ok:
            numbers[i] = number;
            break;
        case NumberRead::NotANumber:
            return refusal(line, CsvRefusal::NotANumber, field, decodeForDisplay(texts[i]));
        case NumberRead::TooLarge:
            return refusal(line, CsvRefusal::NumberTooLarge, field, decodeForDisplay(texts[i]));
        }
    }
    // Runs after all four numbers are parsed, so a line with code 5 and a systolic of "x" is
    // refused for the systolic.
    reading.timeOfDay = timeOfDayOfStoredCode(numbers[0].value_or(0));
    if (reading.timeOfDay != TimeOfDay::Morning && reading.timeOfDay != TimeOfDay::Evening)
        return refusal(line, CsvRefusal::BadCode);
    reading.systolic = numbers[1];
    reading.diastolic = numbers[2];
    reading.pulse = numbers[3];
    reading.comment = std::move(comment);
    return reading;
}

CsvLine CsvFormat::readRecordLine(QByteArrayView line) {
    // A refusal from the quick path is an answer too and is returned as it is; only nullopt leads
    // on to the general reading.
    if (std::optional<CsvLine> plain = readPlainLine(line))
        return std::move(*plain);
    return readRecordLineInGeneral(line);
}

CsvLine CsvFormat::readRecordLineInGeneral(QByteArrayView line) {
    const csv::RecordFields pieces = csv::splitRecord(withoutPadding(line));
    std::array<QString, kRecordFields> texts;
    for (int i = 0; i < pieces.count; ++i) {
        std::optional<QString> text = decodeText(pieces.at[i]);
        if (!text)
            return refusal(line, CsvRefusal::InvalidBytes);
        texts[i] = std::move(*text);
    }
    // The other fields need no such check, because the date and number parsers accept only ASCII
    // digits and a few signs. With six fields the comment is a null string and passes.
    for (const int i : {0, kRecordFields - 1}) {
        if (auto refused = outsideRepertoire(line, i + 1, texts[i]))
            return std::move(*refused);
    }

    if (pieces.count < kRecordFields - 1)
        return refusal(line, CsvRefusal::MissingField);
    if (pieces.at[0].isEmpty())
        return refusal(line, CsvRefusal::EmptyName);
    for (int i = 1; i <= 2; ++i) {
        if (pieces.at[i].isEmpty())
            return refusal(line, CsvRefusal::EmptyField, i + 1);
    }

    NullableMeasurement reading;
    reading.name = texts[0];
    reading.date = parseDate(texts[1]);
    if (!reading.date.isValid())
        return refusal(line, isDayWithoutYear(texts[1]) ? CsvRefusal::NoYear : CsvRefusal::BadDate);

    // The numbers go on as bytes, which is what the parser reads; their decoded texts served only
    // to detect invalid bytes. The views point into `pieces`, which outlives the call.
    return withNumbers(line, std::move(reading),
                       {pieces.at[2], pieces.at[3], pieces.at[4], pieces.at[5]},
                       std::move(texts[6]));
}

CsvRefusal CsvFormat::refusal(QByteArrayView line, CsvRefusal::Reason reason, int field,
                              const QString& fieldText) {
    // Expects the line with its padding still on, since it is stripped here; passing an already
    // stripped line could remove commas that belong to it.
    const csv::RecordFields pieces = csv::splitRecord(withoutPadding(line));
    CsvRefusal refused;
    refused.reason = reason;
    refused.field = field;
    refused.fieldText = fieldText;
    refused.encoding = encoding_;
    // Uses the display decoding because the refusal may be about these very bytes. No count check
    // is needed, as splitRecord() gives at least one field even for an empty line.
    refused.name = decodeForDisplay(pieces.at[0]);
    if (pieces.count > 1)
        refused.dateText = decodeForDisplay(pieces.at[1]);
    if (pieces.count > 2)
        refused.codeText = decodeForDisplay(pieces.at[2]);
    return refused;
}

} // namespace tolvi
