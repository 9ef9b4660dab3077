#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace tolvi {

struct TextLine {
    QByteArray bytes;     // without its line end and without carriage returns
    bool tooLong = false; // longer than the limit; bytes then hold its first `limit` bytes
    qint64 number = 0;    // 1 for the file's first line
};

// Reads a file in text mode, line by line: carriage returns are dropped wherever they
// stand, a line feed ends a line, a byte 0x1A ends the input as if the file ended there,
// and the last line needs no line feed. A line of any length is one line; only its first
// `limit` bytes are kept.
class TextLineReader {
public:
    // fileName names the file in error messages; the device must be open for reading.
    TextLineReader(QIODevice& device, QString fileName, qsizetype limit);

    // False at the end of the input. Throws ExchangeError when the device cannot be read.
    bool readLine(TextLine& line);
    // Bytes of the file taken by the lines read so far.
    qint64 bytesRead() const { return filled_ - (buffer_.size() - position_); }

private:
    bool fill();
    void append(TextLine& line, const char* bytes, qsizetype size) const;

    QIODevice& device_;
    QString fileName_;
    qsizetype limit_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    qint64 lineNumber_ = 0;
    qint64 filled_ = 0;
    bool ended_ = false;
};

} // namespace tolvi
