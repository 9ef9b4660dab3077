#pragma once

#include "reading_change.h"

#include <QString>
#include <vector>

namespace tolvi {

class MeasurementTable;

// Every stored reading of the person, newest first, as stored (empty measures as nullopt).
// A reading whose day the program cannot name (written by another program in another
// form) cannot be addressed and is not among them.
std::vector<NullableMeasurement> storedReadingsOf(const MeasurementTable& table,
                                                  const QString& name);

// The days and times of day (as `to`'s keys) where both persons hold a reading, newest first.
std::vector<ReadingKey> sharedSlots(const MeasurementTable& table, const QString& from,
                                    const QString& to);

// Whose reading a slot keeps when a person is renamed onto another who holds that slot too.
enum class MergeKeeps { Target, Renamed };

// The changes that give every reading of `from` the name `to`: a slot `to` already holds
// keeps the reading `keeps` says, and the other goes.
std::vector<ReadingChange> renameChanges(const MeasurementTable& table, const QString& from,
                                         const QString& to, MergeKeeps keeps);

// The changes that delete every reading of the person.
std::vector<ReadingChange> personDeletionChanges(const MeasurementTable& table,
                                                 const QString& name);

} // namespace tolvi
