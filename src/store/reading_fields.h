#pragma once

#include "measurement.h"

namespace tolvi {

class MeasurementTable;

// Assigns a reading to the seven fields of the table's pending record, in the record's
// order. Throws StoreError for a value the table refuses; catches nothing, so the caller
// decides whether the pending record is posted or cancelled.
void setReadingFields(MeasurementTable& table, const Measurement& reading);

} // namespace tolvi
