/*
 * Measures text in code page 932 character by character, so that one character it cannot hold is
 * counted without spoiling the rest. The byte count and the fit check are both read from that one
 * measurement.
 */
#include "cp932_text.h"

#include <QStringEncoder>

namespace tolvi {

Cp932Measure measureCp932(QStringView text) {
    Cp932Measure measure;
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        const QStringView character = text.mid(i, length);
        i += length;
        if (length == 1 && character[0].unicode() < 0x80) {
            ++measure.bytes;
            continue;
        }
        // An error stays set in the encoder until it is reset and would otherwise count against
        // the next character.
        encoder.resetState();
        const QByteArray bytes = encoder.encode(character);
        if (encoder.hasError() || bytes.isEmpty()) {
            ++measure.unrepresentable;
            // "Aあ😀" gives 1 + 2 + 2 = 5 bytes with one unrepresentable.
            measure.bytes += 2;
        } else {
            measure.bytes += bytes.size();
        }
    }
    return measure;
}

qsizetype cp932ByteCount(QStringView text) {
    return measureCp932(text).bytes;
}

bool fitsCp932(QStringView text) {
    return measureCp932(text).unrepresentable == 0;
}

} // namespace tolvi
