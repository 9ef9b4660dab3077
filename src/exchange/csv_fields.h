#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QStringView>
#include <array>

// Fields of a record line at the byte level. In CP932 no second byte of a double-byte
// character is a comma or a double quote, so the bytes are searched as they are and no
// character is ever cut.
namespace tolvi::csv {

inline constexpr int kRecordFields = 7;

// Positions 1 to 7 of a record line, quotes removed: split at the first six commas that
// stand outside a well-formed quoted field; the seventh is the rest of the line (see
// restOfLine). An empty field keeps its place. `count` is how many fields the line has
// (at most seven).
struct RecordFields {
    std::array<QByteArray, kRecordFields> at;
    int count = 0;
};
RecordFields splitRecord(QByteArrayView line);

// Every field of the line, quotes removed.
QByteArrayList splitAll(QByteArrayView line);

// The comment: the rest of the line as it stands, unless it is made of fields of which
// at least one is well-formed quoted and none other holds a quote (as a spreadsheet
// writes a text it split at its commas); then their contents joined by commas.
QByteArray restOfLine(QByteArrayView rest);

// The quoted form of a text: in double quotes, each quote inside doubled.
QByteArray quoted(QByteArrayView text);

// Whether a name (which holds no comma) or a comment must be written quoted to read back
// as itself.
bool nameNeedsQuotes(QByteArrayView name);
bool commentNeedsQuotes(QByteArrayView comment);

// Whether a text holds CR, LF or the end-of-input byte 0x1A: written into a line, it would
// end the line or the file.
bool holdsLineBreak(QStringView text);

} // namespace tolvi::csv
