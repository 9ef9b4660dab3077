#pragma once

#include "store/measurement.h"
#include "undo/reading_change.h"

#include <vector>

namespace tolvi {
class MeasurementTable;
}

namespace tolvi::bluetooth {

// The changes that store a monitor's occasions: a slot that holds no reading gets one, a
// slot that holds one has it replaced (the user ticked it knowingly). Two occasions for one
// slot would replace each other: refused with RecordRefusedError.
std::vector<ReadingChange> occasionChanges(const MeasurementTable& table,
                                           const std::vector<Measurement>& occasions);

} // namespace tolvi::bluetooth
