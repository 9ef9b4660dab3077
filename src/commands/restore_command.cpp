/*
 * Runs the restore and, only once it has succeeded, informs the backups and restarts the history;
 * after a failure the undo steps are kept and the exception goes on to the caller.
 */
#include "restore_command.h"

#include "backup/automatic_backups.h"
#include "change_notifier.h"
#include "table_commands.h"

namespace tolvi {

Restored restoreFromCopy(TableCommands& commands, const QString& copyPath,
                         AutomaticBackups& backups) {
    Restored restored;
    try {
        restored = restoreTable(commands.table(), copyPath, backups.folder());
    } catch (...) {
        commands.notifier().notify({QStringList(), QString(), true});
        throw;
    }
    backups.noteContentsReplaced();
    commands.restarted();
    return restored;
}

} // namespace tolvi
