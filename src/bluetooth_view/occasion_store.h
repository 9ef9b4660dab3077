#pragma once

#include "store/measurement.h"
#include "undo/reading_change.h"

#include <vector>

namespace tolvi {
class MeasurementTable;
}

namespace tolvi::bluetooth {

// The changes that store a monitor's occasions, as one step of the history: a slot that holds
// no reading gets one, a slot that holds one has it replaced (the user ticked it knowingly,
// or the occasion joins the monitor's readings already there). Two occasions for one slot are
// refused (RecordRefusedError) before anything is changed.
std::vector<ReadingChange> occasionChanges(const MeasurementTable& table,
                                           const std::vector<Measurement>& occasions);

} // namespace tolvi::bluetooth
