// Reads the input as an exchange file. Properties: the reader's fast way for common lines
// and its general reading come to the same record or the same refusal; every record line
// the reader accepts, written back by the export's line writer, reads back to the same
// record.
#include "exchange/csv_format.h"
#include "exchange/text_line_reader.h"

#include <QBuffer>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace tolvi;

[[noreturn]] void fail(const char* what, const QByteArray& line) {
    std::fprintf(stderr, "%s\nline: %s\n", what, line.toHex(' ').constData());
    std::abort();
}

// The seven texts the table gives for the record, as the export writes them.
QString numberText(const std::optional<int>& n) {
    return n ? QString::number(*n) : QString();
}

CsvFieldTexts fieldTexts(const NullableMeasurement& m) {
    return {m.name,
            m.date.toString(kDateFormat),
            QString::number(storedCode(m.timeOfDay)),
            numberText(m.systolic),
            numberText(m.diastolic),
            numberText(m.pulse),
            m.comment};
}

std::vector<TextLine> linesOf(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TextLineReader reader(buffer, QStringLiteral("fuzz"), kMaxCsvLineBytes);
    std::vector<TextLine> lines;
    for (TextLine line; reader.readLine(line);)
        lines.push_back(line);
    return lines;
}

bool sameReading(const CsvLine& a, const CsvLine& b) {
    if (a.index() != b.index())
        return false;
    if (const auto* record = std::get_if<NullableMeasurement>(&a))
        return *record == std::get<NullableMeasurement>(b);
    const auto& refusal = std::get<CsvRefusal>(a);
    const auto& other = std::get<CsvRefusal>(b);
    return refusal.reason == other.reason && refusal.name == other.name &&
           refusal.dateText == other.dateText && refusal.codeText == other.codeText &&
           refusal.field == other.field && refusal.fieldText == other.fieldText;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CsvFormat format;
    static CsvFormat general;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const TextLine& line : linesOf(input)) {
        if (line.tooLong || CsvFormat::isCommentLine(line.bytes))
            continue;
        const CsvLine parsed = format.readRecordLine(line.bytes);
        if (!sameReading(parsed, general.readRecordLineInGeneral(line.bytes)))
            fail("the fast and the general reading differ", line.bytes);
        const auto* record = std::get_if<NullableMeasurement>(&parsed);
        if (record == nullptr)
            continue;
        const auto writing = format.recordLine(fieldTexts(*record));
        // A spreadsheet may quote a comma or a line break into a name; the export refuses
        // such a record by name rather than write a line that reads back differently. Text
        // read from CP932 always encodes back.
        if (const auto* why = std::get_if<CsvUnwritable>(&writing)) {
            if (*why == CsvUnwritable::OutsideCp932)
                fail("an accepted record cannot be written back", line.bytes);
            continue;
        }
        const QByteArray* written = std::get_if<QByteArray>(&writing);
        if (!written->endsWith("\r\n"))
            fail("a written line lacks its CR LF", line.bytes);
        const std::vector<TextLine> back = linesOf(*written);
        if (back.size() != 1 || back[0].tooLong || CsvFormat::isCommentLine(back[0].bytes))
            fail("a written record is not one record line", line.bytes);
        const CsvLine reread = format.readRecordLine(back[0].bytes);
        const auto* again = std::get_if<NullableMeasurement>(&reread);
        if (again == nullptr || !(*again == *record))
            fail("a written record reads back differently", line.bytes);
    }
    return 0;
}
