/*
 * Copies one reading into the table's pending record, turning the time of day into its stored
 * code; a value that throws stops the copy, leaving later fields unassigned.
 */
#include "reading_fields.h"

#include "measurement_table.h"

namespace tolvi {

void setReadingFields(MeasurementTable& table, const Measurement& reading) {
    table.setField(field::name, reading.name);
    table.setField(field::date, reading.date);
    table.setField(field::code, storedCode(reading.timeOfDay));
    table.setField(field::systolic, reading.systolic);
    table.setField(field::diastolic, reading.diastolic);
    table.setField(field::pulse, reading.pulse);
    table.setField(field::comment, reading.comment);
}

} // namespace tolvi
