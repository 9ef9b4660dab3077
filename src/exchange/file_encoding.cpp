/*
 * Judges from a file's bytes whether they are UTF-8, CP932 or no text at all. decideEncoding()
 * goes through the lines once: the first may settle the encoding by its byte-order mark or header,
 * while two byte scans count the lines that fail in each encoding. It then searches what lies
 * behind the last line for NUL bytes, picks the encoding if that is still open, and lets the
 * failures in the chosen one decide whether the file is binary. The device stays where reading
 * stopped, so a caller must seek before reading it again.
 */
#include "file_encoding.h"

#include "csv_format.h"
#include "text_line_reader.h"

#include <QIODevice>
#include <optional>

namespace tolvi {
namespace {

bool isContinuation(quint8 b) {
    return (b & 0xC0) == 0x80;
}

bool isHalfWidthKana(quint8 b) {
    return b >= 0xA1 && b <= 0xDF;
}

// What the UTF-8 reading of one line finds.
struct Utf8Scan {
    bool valid = true;
    bool multiByte = false;
    bool onlyKanaPairs = true; // every multi-byte sequence is two half-width kana bytes
};

// `cutAtEnd`: the line was cut at the reader's limit, so a sequence may end unfinished.
Utf8Scan scanUtf8(QByteArrayView bytes, bool cutAtEnd = false) {
    Utf8Scan scan;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const quint8 b = quint8(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        // Range allowed for the second byte. Some lead bytes narrow it below, as the lead alone
        // cannot rule out overlong forms, surrogates or values that are too high.
        quint8 low = 0x80;
        quint8 high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0; // no overlong form
            else if (b == 0xED)
                high = 0x9F; // no surrogate
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F; // at most U+10FFFF
        } else {
            scan.valid = false;
            return scan;
        }
        // A sequence that runs past the end is an error in a whole line but not in a cut one: E3
        // 81 at the end passes only with cutAtEnd.
        if (i + length > n) {
            scan.valid = cutAtEnd;
            return scan;
        }
        const quint8 second = quint8(bytes[i + 1]);
        if (second < low || second > high) {
            scan.valid = false;
            return scan;
        }
        for (int k = 2; k < length; ++k) {
            if (!isContinuation(quint8(bytes[i + k]))) {
                scan.valid = false;
                return scan;
            }
        }
        scan.multiByte = true;
        // C3 BD keeps the flag, as both bytes lie in A1 to DF; C3 80 clears it, and so does any
        // sequence of three or four bytes.
        if (length != 2 || !isHalfWidthKana(b) || !isHalfWidthKana(second))
            scan.onlyKanaPairs = false;
        i += length;
    }
    return scan;
}

// The gap between the two ranges holds the single-byte half-width kana, A1 to DF.
bool isCp932Lead(quint8 b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isCp932Trail(quint8 b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

} // namespace

bool isValidUtf8(QByteArrayView bytes) {
    return scanUtf8(bytes).valid;
}

bool isWellFormedCp932(QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 b = quint8(bytes[i]);
        if (isCp932Lead(b)) {
            if (i + 1 == n || !isCp932Trail(quint8(bytes[i + 1])))
                return false;
            // Steps over the trail byte, which must not be judged by itself: in 83 5C the second
            // byte is also the ASCII backslash, and others look like lead bytes.
            ++i;
        } else if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
            return false;
        }
    }
    return true;
}

EncodingVerdict decideEncoding(QIODevice& device, const QString& fileName) {
    TextLineReader reader(device, fileName, kMaxCsvLineBytes);
    EncodingVerdict verdict;
    // Stays empty until the first line settles the encoding; the counts are still needed then, for
    // the binary test.
    std::optional<FileEncoding> decided;
    bool allUtf8 = true;
    bool anyMultiByte = false;
    bool onlyKanaPairs = true;
    qint64 lines = 0;
    qint64 badUtf8 = 0;
    qint64 badCp932 = 0;
    TextLine line;
    while (reader.readLine(line)) {
        QByteArrayView bytes = line.bytes;
        if (line.number == 1) {
            if (bytes.startsWith(kUtf8ByteOrderMark)) {
                verdict.byteOrderMark = true;
                decided = FileEncoding::Utf8;
                bytes = bytes.sliced(3);
            } else if (CsvFormat::isHeaderLine(bytes, FileEncoding::Cp932)) {
                decided = FileEncoding::Cp932;
            } else if (CsvFormat::isHeaderLine(bytes, FileEncoding::Utf8)) {
                decided = FileEncoding::Utf8;
            }
        }
        if (bytes.contains('\0')) {
            verdict.binary = true;
            return verdict;
        }
        if (bytes.isEmpty())
            continue;
        ++lines;
        const Utf8Scan scan = scanUtf8(bytes, line.tooLong);
        if (!scan.valid) {
            allUtf8 = false;
            ++badUtf8;
        }
        anyMultiByte = anyMultiByte || scan.multiByte;
        // Lines without multi-byte sequences leave this true, so it means something only together
        // with anyMultiByte.
        onlyKanaPairs = onlyKanaPairs && scan.onlyKanaPairs;
        // A line cut at the limit may end in half a character.
        if (!isWellFormedCp932(line.tooLong ? bytes.chopped(1) : bytes))
            ++badCp932;
    }
    // What follows an end-of-input byte is no text either way, but a text file holds no
    // NUL there (a picture's header holds 0x1A early on).
    if (device.seek(reader.bytesRead())) {
        // Starts at the end-of-input byte itself, which the reader does not consume, and goes
        // block by block so that a long rest is never held whole.
        while (!device.atEnd()) {
            const QByteArray block = device.read(64 * 1024);
            if (block.isEmpty())
                break;
            if (block.contains('\0')) {
                verdict.binary = true;
                return verdict;
            }
        }
    }
    if (!decided) {
        // Pure ASCII has no multi-byte sequence and becomes CP932. A file whose only such
        // sequences are like C3 BD is CP932 too, unless some line is malformed as CP932.
        const bool utf8 = allUtf8 && anyMultiByte && !(onlyKanaPairs && badCp932 == 0);
        decided = utf8 ? FileEncoding::Utf8 : FileEncoding::Cp932;
    }
    verdict.encoding = *decided;
    const qint64 undecodable = verdict.encoding == FileEncoding::Utf8 ? badUtf8 : badCp932;
    // Exactly half is still text: 5 bad lines of 10 give 10 > 10, which is false, while 6 give 12
    // > 10. A file without filled lines gives 0 > 0 and is not binary.
    verdict.binary = undecodable * 2 > lines;
    return verdict;
}

} // namespace tolvi
