/*
 * Splits a device's bytes into lines through one reused block. readLine() looks for a line feed or
 * the end-of-input byte, passes the stretches between carriage returns to append(), and calls
 * fill() when the block is used up, so a line may span several blocks. The position and the ended
 * flag carry over between calls.
 */
#include "text_line_reader.h"

#include "exchange_error.h"
#include "exchange_messages.h"

#include <QIODevice>
#include <algorithm>

namespace tolvi {
namespace {

constexpr qsizetype kBlockSize = 64 * 1024;
constexpr char kEndOfInput = '\x1a';

} // namespace

TextLineReader::TextLineReader(QIODevice& device, QString fileName, qsizetype limit)
    : device_(device)
    , fileName_(std::move(fileName))
    , limit_(limit) {}

void TextLineReader::append(TextLine& line, const char* bytes, qsizetype size) const {
    // With a limit of 10 and 8 bytes held, 5 more keep 2 and mark the line too long; exactly 2
    // more would not.
    const qsizetype room = limit_ - line.bytes.size();
    if (size > room) {
        line.tooLong = true;
        size = room;
    }
    line.bytes.append(bytes, size);
}

bool TextLineReader::fill() {
    buffer_.resize(kBlockSize);
    const qint64 got = device_.read(buffer_.data(), kBlockSize);
    if (got < 0)
        throw ExchangeError(cannotReadMessage(fileName_, device_.errorString()));
    buffer_.resize(got);
    filled_ += got;
    position_ = 0;
    return got > 0;
}

bool TextLineReader::readLine(TextLine& line) {
    line.bytes.clear();
    line.tooLong = false;
    bool readAny = false; // a byte other than a carriage return belongs to this line
    while (!ended_) {
        if (position_ == buffer_.size() && !fill()) {
            ended_ = true;
            break;
        }
        const char* begin = buffer_.constData() + position_;
        const char* end = buffer_.constData() + buffer_.size();
        const char* stop =
            std::find_if(begin, end, [](char c) { return c == '\n' || c == kEndOfInput; });
        for (const char* p = begin; p != stop;) {
            const char* cr = std::find(p, stop, '\r');
            if (cr != p) {
                readAny = true;
                append(line, p, cr - p);
            }
            p = cr == stop ? stop : cr + 1;
        }
        position_ = stop - buffer_.constData();
        // The block ran out inside the line, so the next round refills it and goes on with the
        // same line.
        if (stop == end)
            continue;
        // The position stays on this byte, so bytesRead() does not count it.
        if (*stop == kEndOfInput) {
            ended_ = true;
            break;
        }
        ++position_;
        // An empty line counts as a line too, which keeps the line numbers true to the file.
        readAny = true;
        break;
    }
    if (!readAny)
        return false;
    line.number = ++lineNumber_;
    return true;
}

} // namespace tolvi
