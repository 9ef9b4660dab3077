#pragma once

#include "backup/restore.h"

#include <QString>

namespace tolvi {

class AutomaticBackups;
class TableCommands;

// Brings back the readings of the copy at `copyPath` (see restoreTable) and starts the
// history afresh: the steps made before describe the table it replaced, and the restore's
// safety copy is the way back. The next close writes a copy. The views show the table
// afresh also when the restore fails (StoreError, thrown).
Restored restoreFromCopy(TableCommands& commands, const QString& copyPath,
                         AutomaticBackups& backups);

} // namespace tolvi
