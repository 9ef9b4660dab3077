#pragma once

#include "store/table_copy.h"

#include <QString>

namespace tolvi {

class BackupFolder;
class MeasurementTable;

struct Restored {
    qint64 readings = 0;           // what the table holds now
    QString safetyCopy;            // the table as it was, kept in the backup folder
    qint64 safetyCopyReadings = 0; // what the safety copy holds
};

// Brings back the readings of the copy at `copyPath` (one of `backups`, or any table file):
// the copy is checked first, by the checks the program's start applies (checkTableFile); then a
// copy of the table as it is now, marked "復元前", is written into `backups`; then the table's
// contents are replaced by the copy's.
//
// A sound table is replaced through SQLite's online backup API into the table's own
// connection, under an exclusive lock on the table file that the restore holds from before
// the safety copy to the end: taking it fails while any other connection (another copy of
// the program, the sqlite3 shell) has the table open, and while it is held nobody else can
// open it. A damaged table, open for reading only, cannot take writes: it is closed, its
// file copied as it is for the safety copy, the chosen copy written beside it through the
// backup API, checked and synced, and put in its place while no one has the table open;
// then the table opens again.
//
// Nothing of the table changes when any step before the replacement fails, and every way
// out leaves the table in normal locking, so that other programs can read it at once.
// Throws StoreError with a message for the user.
Restored restoreTable(MeasurementTable& table, const QString& copyPath, BackupFolder& backups);

} // namespace tolvi
