#pragma once

#include "command.h"
#include "undo/person_changes.h"

#include <memory>

namespace tolvi {

class TableCommands;

// The changes the user makes to one reading, each run as one step of the history through
// `commands`.

// Adds the reading. Throws DuplicateKeyError, changing and recording nothing, when the
// person holds a reading on that day and time of day already.
void addReading(TableCommands& commands, const Measurement& reading);
// Stores the reading in place of the one with its key. When that one is gone (deleted
// elsewhere since it was shown), the views are told to show the table as it is and
// ReadingMissingError is thrown.
void correctReading(TableCommands& commands, const Measurement& reading);
// Deletes the reading with `key`, read and removed in one checked transaction. A reading
// already gone changes nothing and records no step; the views still show the table afresh.
void deleteReading(TableCommands& commands, const ReadingKey& key);

// The person commands, built before they run so that the user can be asked about them
// (how many readings, a progress dialog for many).
// Gives every reading of `from` the name `to` (see renameChanges), their medicines, events
// and measurement week going along (a PersonCommand); `to` is shown after it, `from` again
// after its undo.
std::unique_ptr<ReadingsCommand> renameCommand(const MeasurementTable& table, const QString& from,
                                               const QString& to, MergeKeeps keeps);
// Deletes every reading of the person, with their medicines, events and measurement week;
// the person is shown again after its undo.
std::unique_ptr<ReadingsCommand> personDeletionCommand(const MeasurementTable& table,
                                                       const QString& name);

} // namespace tolvi
