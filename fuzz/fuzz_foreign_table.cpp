// Reads the input as another program's table of readings, as the import's preview does, and
// works out its import; or, when it starts with "{", as FHIR JSON or NDJSON. Properties:
// every reading to be stored is one the table can keep and the evaluation trusts (values in
// their ranges, the systolic above the diastolic), each slot once, in key order; every row
// is stored, refused or left empty, never two of them at once.
#include "foreign/cell_rows.h"
#include "foreign/fhir_bundle.h"
#include "foreign/foreign_text.h"
#include "foreign/import_layout.h"
#include "foreign/import_plan.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <tuple>

namespace {

using namespace tolvi;
using namespace tolvi::foreign;

[[noreturn]] void fail(const char* what, const QByteArray& input) {
    std::fprintf(stderr, "%s\ninput: %s\n", what, input.toHex(' ').constData());
    std::abort();
}

bool within(std::optional<int> value, MeasureRange range) {
    return value && *value >= range.lowest && *value <= range.highest;
}

void check(const ImportPlan& plan, const CellRows& rows, int headerRows, const QByteArray& input) {
    if (!plan.layoutProblems.isEmpty())
        return;
    const NullableMeasurement* previous = nullptr;
    for (const NullableMeasurement& r : plan.readings) {
        if (!within(r.systolic, kSystolicRange) || !within(r.diastolic, kDiastolicRange) ||
            *r.systolic <= *r.diastolic || (r.pulse && !within(r.pulse, kPulseRange)) ||
            !r.date.isValid() || r.name.isEmpty())
            fail("a reading the import should have refused", input);
        if (previous) {
            const auto key = [](const NullableMeasurement& m) {
                return std::make_tuple(m.date.toJulianDay(), storedCode(m.timeOfDay));
            };
            const int byName = previous->name.compare(r.name);
            if (byName > 0 || (byName == 0 && !(key(*previous) < key(r))))
                fail("readings out of key order, or a slot twice", input);
        }
        previous = &r;
    }
    // A row gives at most two readings (a diary's morning and evening).
    const qint64 dataRows = std::max<qint64>(0, rows.rowCount() - headerRows);
    if (qint64(plan.readings.size()) + plan.alreadyStored > 2 * dataRows ||
        plan.refusedRows > dataRows)
        fail("more readings or refusals than rows", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        if (looksLikeFhir(input)) {
            const ListRows rows(fhirRows(input));
            const ImportPlan plan = planImport(rows, fhirLayout(), {}, nullptr);
            check(plan, rows, 1, input);
            return 0;
        }
        const QString text = decodeText(input, guessEncoding(input));
        const DelimitedRows rows(text, guessDelimiter(text));
        ImportLayout layout = detectLayout(rows);
        layout.person = QStringLiteral("母");
        layout.dateOrderCertain = true;
        check(planImport(rows, layout, {}, nullptr), rows, layout.headerRows, input);
    } catch (const std::runtime_error&) {
        // Not text, or no FHIR JSON: refused whole, as the import refuses it.
    }
    return 0;
}
