#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace tolvi {

// The encodings the import reads. The described exchange file is CP932; spreadsheets and
// other tools of today write UTF-8.
enum class FileEncoding { Cp932, Utf8 };

// How a file is to be read, decided once from all its bytes before anything is stored.
struct EncodingVerdict {
    FileEncoding encoding = FileEncoding::Cp932;
    bool byteOrderMark = false; // starts with the UTF-8 byte-order mark, which is no text
    bool binary = false;        // NUL bytes, or most lines undecodable: not an exchange file
};

inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// Reads the device from where it stands to its end as the import reads it (carriage returns
// dropped, 0x1A ends the input) and decides:
//  1. a file that starts with the UTF-8 byte-order mark is UTF-8;
//  2. else a first line that is the header, in CP932 or in UTF-8, decides;
//  3. else a file whose bytes are all valid UTF-8 and hold a multi-byte sequence is UTF-8,
//     unless every such sequence is two bytes of CP932's half-width kana (ﾃｽ is valid
//     UTF-8 too), which a CP932 file of half-width kana alone holds far more often;
//  4. else CP932.
// A file with a NUL byte (also after an end-of-input byte), or in which more than half of
// the lines that are not empty cannot be decoded in the chosen encoding, is binary. Throws
// ExchangeError when it cannot be read.
EncodingVerdict decideEncoding(QIODevice& device, const QString& fileName);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most
// U+10FFFF).
bool isValidUtf8(QByteArrayView bytes);

// Whether the bytes are made of CP932's single bytes and well-formed double-byte pairs (a
// pair may still name no character; the converter tells).
bool isWellFormedCp932(QByteArrayView bytes);

} // namespace tolvi
