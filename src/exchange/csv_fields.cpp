#include "csv_fields.h"

namespace tolvi::csv {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';

// Index of the quote that closes the one at `open`, doubled quotes being a quote inside;
// -1 when the text ends first.
qsizetype closingQuote(QByteArrayView text, qsizetype open) {
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] != kQuote)
            continue;
        if (i + 1 < text.size() && text[i + 1] == kQuote) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

// One past the end of the well-formed quoted field that starts at `start`: it begins with
// a quote and its closing quote is followed by a comma or the line's end. -1 otherwise.
qsizetype quotedFieldEnd(QByteArrayView line, qsizetype start) {
    if (start >= line.size() || line[start] != kQuote)
        return -1;
    const qsizetype close = closingQuote(line, start);
    if (close < 0)
        return -1;
    if (close + 1 == line.size() || line[close + 1] == kComma)
        return close + 1;
    return -1;
}

QByteArray unquoted(QByteArrayView field) {
    QByteArray text = field.sliced(1, field.size() - 2).toByteArray();
    text.replace("\"\"", "\"");
    return text;
}

// The field starting at `start`: its content and one past its end.
struct Field {
    QByteArray content;
    qsizetype end = 0;
    bool wasQuoted = false;
};

Field fieldAt(QByteArrayView line, qsizetype start) {
    const qsizetype quotedEnd = quotedFieldEnd(line, start);
    if (quotedEnd >= 0)
        return {unquoted(line.sliced(start, quotedEnd - start)), quotedEnd, true};
    qsizetype comma = line.indexOf(kComma, start);
    if (comma < 0)
        comma = line.size();
    return {line.sliced(start, comma - start).toByteArray(), comma, false};
}

} // namespace

RecordFields splitRecord(QByteArrayView line) {
    RecordFields fields;
    qsizetype start = 0;
    while (fields.count < kRecordFields - 1) {
        Field field = fieldAt(line, start);
        fields.at[fields.count++] = std::move(field.content);
        if (field.end == line.size())
            return fields;
        start = field.end + 1;
    }
    fields.at[fields.count++] = restOfLine(line.sliced(start));
    return fields;
}

QByteArrayList splitAll(QByteArrayView line) {
    QByteArrayList fields;
    qsizetype start = 0;
    for (;;) {
        Field field = fieldAt(line, start);
        fields.append(std::move(field.content));
        if (field.end == line.size())
            return fields;
        start = field.end + 1;
    }
}

QByteArray restOfLine(QByteArrayView rest) {
    if (!rest.contains(kQuote))
        return rest.toByteArray();
    QByteArray joined;
    bool anyQuoted = false;
    qsizetype start = 0;
    for (;;) {
        const Field field = fieldAt(rest, start);
        if (!field.wasQuoted && field.content.contains(kQuote))
            return rest.toByteArray();
        anyQuoted = anyQuoted || field.wasQuoted;
        joined += field.content;
        if (field.end == rest.size())
            break;
        joined += kComma;
        start = field.end + 1;
    }
    return anyQuoted ? joined : rest.toByteArray();
}

QByteArray quoted(QByteArrayView text) {
    QByteArray result;
    result.reserve(text.size() + 2);
    result += kQuote;
    for (const char c : text) {
        if (c == kQuote)
            result += kQuote;
        result += c;
    }
    result += kQuote;
    return result;
}

bool nameNeedsQuotes(QByteArrayView name) {
    if (!name.startsWith(kQuote))
        return false;
    // Written plainly, a comma follows the name. A closing quote at its end would make it a
    // quoted field; no closing quote inside it would let the field run on into the line.
    const qsizetype close = closingQuote(name, 0);
    return close < 0 || close + 1 == name.size();
}

bool commentNeedsQuotes(QByteArrayView comment) {
    return restOfLine(comment) != comment;
}

bool holdsLineBreak(QStringView text) {
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n' || c == QChar(0x1A))
            return true;
    }
    return false;
}

} // namespace tolvi::csv
