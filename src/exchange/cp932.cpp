#include "cp932.h"

#include "exchange_error.h"
#include "exchange_messages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tolvi {

bool isPrintableAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

namespace {

const char* const kCodecName = "windows-31j";
constexpr auto kFlags = QStringConverter::Flag::Stateless;

// Glyphs that JIS and Microsoft map to different code points: text from a JIS source
// (a Mac, a web page) holds the first, CP932 has a byte pair only for the second.
constexpr std::array<std::pair<char16_t, char16_t>, 7> kJisToMicrosoft = {{
    {u'\u301C', u'\uFF5E'}, // wave dash
    {u'\u2014', u'\u2015'}, // em dash
    {u'\u2016', u'\u2225'}, // double vertical line
    {u'\u2212', u'\uFF0D'}, // minus sign
    {u'\u00A2', u'\uFFE0'}, // cent sign
    {u'\u00A3', u'\uFFE1'}, // pound sign
    {u'\u00AC', u'\uFFE2'}, // not sign
}};

bool isJisOnly(QChar c) {
    return std::any_of(kJisToMicrosoft.begin(), kJisToMicrosoft.end(),
                       [c](const auto& pair) { return c == pair.first; });
}

QString withMicrosoftGlyphs(QStringView text) {
    QString result = text.toString();
    for (const auto& [jis, microsoft] : kJisToMicrosoft)
        result.replace(QChar(jis), QChar(microsoft));
    return result;
}

} // namespace

Cp932Codec::Cp932Codec() {
    encoder_.emplace(kCodecName, kFlags);
    decoder_.emplace(kCodecName, kFlags);
    if (!encoder_->isValid() || !decoder_->isValid())
        throw ExchangeError(
            ExchangeTexts::tr("このQtではCP932(windows-31j)の文字変換が使えません。"));
}

// A converter's error flag stays set once raised (resetState() does not clear it in
// Qt 6.4), so a converter that met an error is replaced by a fresh one. It is rebuilt in
// place: a converter move-assigned over it no longer reports errors in Qt 6.4.

// CP932 is a stateless code of one or two bytes a character, with no character of its own
// made of two UTF-16 units, so text converts character by character exactly as it converts
// whole; each character is asked of the converter only the first time it is met.
namespace {
constexpr quint32 kUnwritable = 0xffffffffu;
} // namespace

quint32 Cp932Codec::bytesOf(char16_t c) {
    if (knownBytes_.empty())
        knownBytes_.resize(0x10000, 0);
    quint32& known = knownBytes_[c];
    if (known != 0)
        return known;
    known = kUnwritable;
    if (QChar::isSurrogate(c))
        return known; // CP932 holds nothing beyond the basic plane
    const QChar glyph =
        isJisOnly(QChar(c)) ? withMicrosoftGlyphs(QStringView(&c, 1)).at(0) : QChar(c);
    const QByteArray bytes = encoder_->encode(QStringView(&glyph, 1));
    if (encoder_->hasError()) {
        encoder_.emplace(kCodecName, kFlags);
        return known;
    }
    if (bytes.size() == 1)
        known = (1u << 16) | quint8(bytes[0]);
    else if (bytes.size() == 2)
        known = (2u << 16) | (quint32(quint8(bytes[0])) << 8) | quint8(bytes[1]);
    return known;
}

bool Cp932Codec::appendEncoded(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    for (const QChar c : text) {
        const quint32 bytes = bytesOf(c.unicode());
        if (bytes == kUnwritable) {
            out.truncate(start);
            return false;
        }
        if ((bytes >> 16) == 2)
            out += char((bytes >> 8) & 0xff);
        out += char(bytes & 0xff);
    }
    return true;
}

qsizetype Cp932Codec::firstOutside(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() >= 0x80 && bytesOf(text[i].unicode()) == kUnwritable)
            return i;
    }
    return -1;
}

std::optional<QByteArray> Cp932Codec::encode(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    if (!appendEncoded(bytes, text))
        return std::nullopt;
    return bytes;
}

std::optional<QString> Cp932Codec::decode(QByteArrayView bytes) {
    QString text = decoder_->decode(bytes);
    if (decoder_->hasError()) {
        decoder_.emplace(kCodecName, kFlags);
        return std::nullopt;
    }
    return text;
}

QString Cp932Codec::decodeForDisplay(QByteArrayView bytes) {
    QString text = decoder_->decode(bytes);
    if (decoder_->hasError()) {
        decoder_.emplace(kCodecName, kFlags);
        // ICU stands in SUB (0x1A) for some invalid bytes; a line never holds a real one.
        text.replace(QChar(0x1A), QChar::ReplacementCharacter);
    }
    return text;
}

} // namespace tolvi
