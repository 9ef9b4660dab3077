#pragma once

#include "commands/change_notifier.h"
#include "commands/table_commands.h"
#include "data_folder.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QStringList>

namespace tolvi::test {

// A new table file in a data folder of its own, holding `readings` (written as addReadings
// takes them), with the one history of commands and its notifier over it.
struct CommandsTable {
    DataFolder folder;
    MeasurementTable table;
    ChangeNotifier notifier;
    TableCommands commands{table, notifier};

    explicit CommandsTable(const QStringList& readings = {}) {
        ensureTableFiles(folder.path(), kDefaultTableName);
        table.setDatabaseName(folder.path());
        table.setTableName(kDefaultTableName);
        table.open();
        if (!readings.isEmpty())
            addReadings(table, readings);
    }
    // Every reading as the sqlite3 shell reads it from its own process.
    QString dump() const { return shellDump(table.filePath()); }
    QString shell(const QString& sql) const { return sqliteShell(table.filePath(), sql); }
};

} // namespace tolvi::test
