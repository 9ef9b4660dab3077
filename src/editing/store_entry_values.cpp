/*
 * Copies entry values into a table's fields in turn, converting the three figures with
 * integerFromText; its EntryError reaches the caller after the earlier fields are set.
 */
#include "integer_text.h"
#include "reading_entry.h"

namespace tolvi {

void storeEntryValues(MeasurementTable& table, const EntryValues& values) {
    table.setField(field::name, values.name);
    table.setField(field::date, values.date);
    table.setField(field::code, values.code);
    table.setField(field::systolic, integerFromText(values.systolic));
    table.setField(field::diastolic, integerFromText(values.diastolic));
    table.setField(field::pulse, integerFromText(values.pulse));
    table.setField(field::comment, values.comment);
}

} // namespace tolvi
