/*
 * Guesses the encoding of a text file from its bytes and decodes it strictly, throwing where bytes
 * don't fit instead of letting replacement characters into the cells. guessEncoding() only
 * proposes; decodeText() does the checking and also accepts an encoding chosen otherwise.
 */
#include "foreign_text.h"

#include "exchange/cp932.h"
#include "exchange/file_encoding.h"
#include "foreign_texts.h"

#include <QStringDecoder>
#include <stdexcept>

namespace tolvi::foreign {
namespace {

// The length of `mark` is found by its closing NUL, so a mark cannot contain one.
bool startsWith(const QByteArray& bytes, const char* mark) {
    return bytes.startsWith(QByteArrayView(mark));
}

// UTF-16 text of Latin letters and digits holds a NUL in every other byte.
std::optional<TextEncoding> utf16ByNuls(const QByteArray& bytes) {
    // At most 4096 bytes, rounded down to whole pairs: 7 bytes are probed as 6.
    const qsizetype probe = std::min<qsizetype>(bytes.size() & ~qsizetype(1), 4096);
    if (probe < 4)
        return std::nullopt;
    qsizetype evenNuls = 0;
    qsizetype oddNuls = 0;
    for (qsizetype i = 0; i < probe; i += 2) {
        evenNuls += bytes[i] == '\0';
        oddNuls += bytes[i + 1] == '\0';
    }
    const qsizetype pairs = probe / 2;
    // Little-endian puts the zero byte of a Latin character second, at the odd place. More than a
    // third of the pairs must have it there and less than a tenth at the other place. Eight Latin
    // letters give 8 odd NULs in 8 pairs, 24 > 8, and 0 < 8. The share of a third leaves room for
    // Japanese text among the digits.
    if (oddNuls * 3 > pairs && evenNuls * 10 < pairs)
        return TextEncoding::Utf16LittleEndian;
    if (evenNuls * 3 > pairs && oddNuls * 10 < pairs)
        return TextEncoding::Utf16BigEndian;
    return std::nullopt;
}

QString decodeUtf16(QByteArrayView bytes, QStringConverter::Encoding encoding) {
    // The decoding happens on conversion to QString, so hasError() can be asked only after it. An
    // odd number of bytes leaves half a character and is refused too.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || bytes.size() % 2 != 0)
        throw std::runtime_error(
            ForeignTexts::tr("ファイルは UTF-16 の文字として読めません。").toStdString());
    return text;
}

} // namespace

// The order matters. Byte order marks are the surest sign. NULs come before the UTF-8 check
// because a NUL is valid UTF-8, and unmarked UTF-16 of Latin text would pass it. CP932 is what
// remains, not something recognised.
TextEncoding guessEncoding(const QByteArray& bytes) {
    if (startsWith(bytes, "\xEF\xBB\xBF"))
        return TextEncoding::Utf8;
    if (startsWith(bytes, "\xFF\xFE"))
        return TextEncoding::Utf16LittleEndian;
    if (startsWith(bytes, "\xFE\xFF"))
        return TextEncoding::Utf16BigEndian;
    if (const auto utf16 = utf16ByNuls(bytes))
        return *utf16;
    if (isValidUtf8(bytes))
        return TextEncoding::Utf8;
    return TextEncoding::Cp932;
}

QString decodeText(const QByteArray& bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8: {
        // The mark is cut off, else it would become part of the first cell.
        const QByteArrayView body = startsWith(bytes, "\xEF\xBB\xBF")
                                        ? QByteArrayView(bytes).sliced(3)
                                        : QByteArrayView(bytes);
        // Checked beforehand because fromUtf8() replaces bad bytes without reporting them.
        if (!isValidUtf8(body))
            throw std::runtime_error(
                ForeignTexts::tr("ファイルは UTF-8 の文字として読めません。").toStdString());
        return QString::fromUtf8(body);
    }
    case TextEncoding::Utf16LittleEndian:
        return decodeUtf16(startsWith(bytes, "\xFF\xFE") ? QByteArrayView(bytes).sliced(2)
                                                         : QByteArrayView(bytes),
                           QStringConverter::Utf16LE);
    case TextEncoding::Utf16BigEndian:
        return decodeUtf16(startsWith(bytes, "\xFE\xFF") ? QByteArrayView(bytes).sliced(2)
                                                         : QByteArrayView(bytes),
                           QStringConverter::Utf16BE);
    case TextEncoding::Cp932:
        break;
    }
    // Reached for CP932 only. As guessEncoding() falls back on it, a failure here can mean that no
    // encoding fits, which is what the message says.
    Cp932Codec codec;
    std::optional<QString> text = codec.decode(bytes);
    if (!text)
        throw std::runtime_error(ForeignTexts::tr("ファイルは UTF-8、UTF-16、Shift_JIS (CP932) "
                                                  "のどの文字としても読めません。")
                                     .toStdString());
    return *std::move(text);
}

QString encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LittleEndian:
        return QStringLiteral("UTF-16 (LE)");
    case TextEncoding::Utf16BigEndian:
        return QStringLiteral("UTF-16 (BE)");
    case TextEncoding::Cp932:
        break;
    }
    return QStringLiteral("Shift_JIS (CP932)");
}

} // namespace tolvi::foreign
