#include "csv_format.h"

#include <array>
#include <cstring>
#include <limits>

namespace tolvi {
namespace {

constexpr int kFieldCount = 7;

// Positions 1 to 7 of a record line: split at the first six commas, every comma counts
// and an empty field keeps its place; the seventh piece is the rest of the line. In CP932
// no second byte of a double-byte character is a comma, so splitting bytes cuts no
// character.
struct Pieces {
    std::array<QByteArrayView, kFieldCount> at;
    int count = 0;
};

Pieces splitLine(QByteArrayView line) {
    Pieces pieces;
    const char* begin = line.data();
    const char* end = begin + line.size();
    const char* start = begin;
    while (pieces.count < kFieldCount - 1) {
        const auto* comma = static_cast<const char*>(
            start == end ? nullptr : std::memchr(start, ',', static_cast<size_t>(end - start)));
        if (!comma)
            break;
        pieces.at[pieces.count++] = QByteArrayView(start, comma - start);
        start = comma + 1;
    }
    pieces.at[pieces.count++] = QByteArrayView(start, end - start);
    return pieces;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A whole decimal number with an optional sign and blanks around it, that fits 32 bits.
std::optional<int> parseWholeNumber(QByteArrayView text) {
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
    if (i == end)
        return std::nullopt;
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 value = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

QDate parseDate(const QString& text) {
    // "yyyy/M/d" reads the two-digit form the export writes as well as one-digit ones.
    return QDate::fromString(text, u"yyyy/M/d");
}

} // namespace

QString CsvRefusal::reasonText() const {
    switch (reason) {
    case InvalidBytes:
        return QStringLiteral("CP932の文字として読めないバイトがあります。");
    case LineTooLong:
        return QStringLiteral("行が1MiBを超えています。");
    case MissingField:
        return QStringLiteral("項目が足りないか、空の項目があります。");
    case BadDate:
        return QStringLiteral("年月日が日付ではありません。");
    case BadNumber:
        return QStringLiteral("朝/夜、最高血圧、最低血圧、脈拍数のいずれかが整数ではありません。");
    case BadCode:
        return QStringLiteral("朝/夜が1(朝)でも9(夜)でもありません。");
    case DuplicateKey:
        return QStringLiteral("指定した日のデータは既に登録されています。");
    }
    return {};
}

QByteArray CsvFormat::headerLine() {
    // The header's text is fixed; its CP932 bytes written out so no conversion can fail.
    static const QByteArray header =
        Cp932Codec().encode(u"#名前,年月日,朝/夜,最高血圧,最低血圧,脈拍数,コメント\r\n").value();
    return header;
}

bool CsvFormat::isCommentLine(QByteArrayView line) {
    return line.startsWith('#');
}

std::optional<QByteArray> CsvFormat::recordLine(const CsvFieldTexts& fields) {
    qsizetype size = 2 + qsizetype(fields.size());
    for (const QString& text : fields)
        size += text.size();
    QString line;
    line.reserve(size);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        line += fields[i];
    }
    line += u"\r\n";
    return codec_.encode(line);
}

CsvLine CsvFormat::readRecordLine(QByteArrayView line) {
    const Pieces pieces = splitLine(line);
    std::array<QString, kFieldCount> texts;
    for (int i = 0; i < pieces.count; ++i) {
        std::optional<QString> text = codec_.decode(pieces.at[i]);
        if (!text)
            return refusal(line, CsvRefusal::InvalidBytes);
        texts[i] = std::move(*text);
    }

    if (pieces.count < kFieldCount - 1)
        return refusal(line, CsvRefusal::MissingField);
    for (int i = 1; i < kFieldCount - 1; ++i) {
        if (pieces.at[i].isEmpty())
            return refusal(line, CsvRefusal::MissingField);
    }

    Measurement reading;
    reading.name = texts[0];
    reading.date = parseDate(texts[1]);
    if (!reading.date.isValid())
        return refusal(line, CsvRefusal::BadDate);

    std::array<int, 4> numbers{};
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> number = parseWholeNumber(pieces.at[2 + i]);
        if (!number)
            return refusal(line, CsvRefusal::BadNumber);
        numbers[i] = *number;
    }
    reading.code = numbers[0];
    if (reading.code != kMorning && reading.code != kEvening)
        return refusal(line, CsvRefusal::BadCode);
    reading.systolic = numbers[1];
    reading.diastolic = numbers[2];
    reading.pulse = numbers[3];
    reading.comment = texts[6];
    return reading;
}

CsvRefusal CsvFormat::refusal(QByteArrayView line, CsvRefusal::Reason reason) {
    const Pieces pieces = splitLine(line);
    CsvRefusal refused;
    refused.reason = reason;
    refused.name = codec_.decodeForDisplay(pieces.at[0]);
    if (pieces.count > 1)
        refused.dateText = codec_.decodeForDisplay(pieces.at[1]);
    if (pieces.count > 2)
        refused.codeText = codec_.decodeForDisplay(pieces.at[2]);
    return refused;
}

} // namespace tolvi
