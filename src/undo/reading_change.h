#pragma once

#include "store/measurement.h"
#include "store/progress.h"
#include "store/store_error.h"

#include <optional>
#include <vector>

namespace tolvi {

class MeasurementTable;

// What one slot (person, day and time of day) held before a change and holds after it;
// nullopt where it held no reading. One step of the user's work is a list of these, each
// slot at most once.
struct ReadingChange {
    ReadingKey key;
    std::optional<NullableMeasurement> before;
    std::optional<NullableMeasurement> after;
};

NullableMeasurement nullableReading(const Measurement& reading);
ReadingKey keyOf(const NullableMeasurement& reading);

// The change of a slot from `before` to `after`, keyed by whichever is there.
ReadingChange readingChange(std::optional<NullableMeasurement> before,
                            std::optional<NullableMeasurement> after);

// A step refused because a slot it would change no longer holds what the step expects: the
// table was changed elsewhere since (a second copy of the program, another tool).
class ChangedElsewhereError : public StoreError {
public:
    using StoreError::StoreError;
};

enum class ChangeDirection { Forward, Back };

// Makes the changes (Forward: before -> after; Back: after -> before) in one transaction.
// Every slot is first compared with what the step expects it to hold; when one differs,
// nothing is changed and ChangedElsewhereError names it. Any other failure rolls back too.
// `progress` hears the slots done of all.
void applyChanges(MeasurementTable& table, const std::vector<ReadingChange>& changes,
                  ChangeDirection direction, const ProgressHandler& progress = {});
// The same inside the caller's transaction, for a step that changes more than readings: a
// refusal throws and leaves the rollback to the caller.
void applyChangesWithin(MeasurementTable& table, const std::vector<ReadingChange>& changes,
                        ChangeDirection direction, const ProgressHandler& progress = {});

} // namespace tolvi
