#include "cp932.h"

#include "exchange_error.h"

namespace tolvi {
namespace {

const char* const kCodecName = "windows-31j";
constexpr auto kFlags = QStringConverter::Flag::Stateless;

} // namespace

Cp932Codec::Cp932Codec() {
    encoder_.emplace(kCodecName, kFlags);
    decoder_.emplace(kCodecName, kFlags);
    if (!encoder_->isValid() || !decoder_->isValid())
        throw ExchangeError("このQtではCP932(windows-31j)の文字変換が使えません。");
}

// A converter's error flag stays set once raised (resetState() does not clear it in
// Qt 6.4), so a converter that met an error is replaced by a fresh one. It is rebuilt in
// place: a converter move-assigned over it no longer reports errors in Qt 6.4.

std::optional<QByteArray> Cp932Codec::encode(QStringView text) {
    QByteArray bytes = encoder_->encode(text);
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
