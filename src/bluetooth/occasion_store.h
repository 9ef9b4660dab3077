#pragma once

#include "store/measurement.h"

#include <utility>
#include <vector>

namespace tolvi {
class MeasurementTable;
}

namespace tolvi::bluetooth {

// What storing a monitor's occasions did, so that it can be told and taken back.
struct StoredOccasions {
    std::vector<Measurement> added;
    // The reading a slot held before, and what replaced it.
    std::vector<std::pair<NullableMeasurement, Measurement>> replaced;
};

// Stores the occasions in one transaction: a slot that holds no reading gets one, a slot
// that holds one has it replaced (the user ticked it knowingly). All or nothing: a failure
// throws the store's error and leaves the table as it was.
StoredOccasions storeOccasions(MeasurementTable& table, const std::vector<Measurement>& occasions);

} // namespace tolvi::bluetooth
