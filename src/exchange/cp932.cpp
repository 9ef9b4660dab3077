#include "cp932.h"

#include "exchange_error.h"
#include "exchange_messages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tolvi {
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

std::optional<QByteArray> Cp932Codec::encode(QStringView text) {
    QByteArray bytes;
    if (std::any_of(text.begin(), text.end(), isJisOnly))
        bytes = encoder_->encode(withMicrosoftGlyphs(text));
    else
        bytes = encoder_->encode(text);
    if (encoder_->hasError()) {
        encoder_.emplace(kCodecName, kFlags);
        return std::nullopt;
    }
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
