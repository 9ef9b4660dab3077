#pragma once

#include <QByteArray>
#include <QString>

namespace tolvi::foreign {

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Cp932 };

// A whole file's bytes as text, and the encoding they were read in.
struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// The encoding the bytes are most likely in: a byte-order mark decides; else NUL bytes at
// every other place mark UTF-16; else bytes that are all well-formed UTF-8 are UTF-8; else
// CP932, the encoding of Japanese spreadsheets and of older Windows programs.
TextEncoding guessEncoding(const QByteArray& bytes);

// The bytes as text in `encoding`, without a byte-order mark. Throws std::runtime_error
// naming the encoding when the bytes are not text in it.
QString decodeText(const QByteArray& bytes, TextEncoding encoding);

// The encoding's name as the preview shows it ("UTF-8", "Shift_JIS (CP932)").
QString encodingName(TextEncoding encoding);

} // namespace tolvi::foreign
