#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>
#include <optional>
#include <vector>

namespace tolvi {

// Conversion between program text and the CP932 ("windows-31j") bytes of the exchange
// file. 0x8160 is U+FF5E, as on Windows; the JIS code points of the few glyphs that
// Microsoft maps elsewhere (U+301C wave dash and six more) are written as the same glyph. Each call
// converts one complete piece of text: a lead byte at the end of the input is an error, not
// something kept for the next call.
// Printable ASCII (0x20 to 0x7E): the same bytes in CP932 and in UTF-8, so such text needs
// no converter either way.
bool isPrintableAscii(QByteArrayView bytes);

class Cp932Codec {
public:
    // Throws ExchangeError when this Qt cannot convert CP932 at all.
    Cp932Codec();

    // nullopt when the text holds a character CP932 has no glyph for.
    std::optional<QByteArray> encode(QStringView text);
    // Appends the text's bytes to `out`; false, with `out` as it was, when the text holds a
    // character CP932 has no glyph for.
    bool appendEncoded(QByteArray& out, QStringView text);
    // The index of the first character CP932 has no glyph for, or -1 when it holds them all.
    qsizetype firstOutside(QStringView text);
    // nullopt when the bytes are not valid CP932.
    std::optional<QString> decode(QByteArrayView bytes);
    // Invalid bytes become U+FFFD; only for showing a refused line to the user.
    QString decodeForDisplay(QByteArrayView bytes);

private:
    // The bytes of one character, asked of the converter once and then remembered.
    quint32 bytesOf(char16_t c);

    // Per UTF-16 unit: 0 not yet asked, kUnwritable, else the byte count << 16 | the bytes.
    std::vector<quint32> knownBytes_;
    // Held in optionals to be rebuilt in place: see cp932.cpp.
    std::optional<QStringEncoder> encoder_;
    std::optional<QStringDecoder> decoder_;
};

} // namespace tolvi
