#pragma once

#include "exchange/csv_import.h"
#include "store/measurement.h"

#include <QString>
#include <vector>

namespace tolvi {

class TableCommands;

// Imports the exchange file at `path` as importFile() does, committing as it goes so that a
// kill keeps what came before, and records what it stored as one step: also when it was
// cancelled or ended in a failure (which is then thrown).
ImportCounts importReadings(TableCommands& commands, const QString& path,
                            const RefusedLineHandler& onRefused,
                            const ProgressHandler& progress = {});

// An import whose file the user did not choose stores nothing; the views still show the
// table afresh, as after every import.
void importNothing(TableCommands& commands);

// What a monitor's import stored.
struct MonitorImported {
    qsizetype added = 0;
    // Of the occasions, those that took the place of a reading the slot held.
    qsizetype replaced = 0;
};

// Stores a monitor's occasions as one step: a slot that holds no reading gets one, a slot
// that holds one has it replaced (the user ticked it knowingly). All or nothing: a failure
// throws and leaves the table as it was; two occasions for one slot are refused
// (RecordRefusedError) before the table is touched.
MonitorImported importOccasions(TableCommands& commands, const std::vector<Measurement>& occasions);

} // namespace tolvi
