#pragma once

#include <QDate>
#include <QString>

struct sqlite3;

namespace tolvi {

// What a copy of the table holds, read from the copy itself.
struct CopyCounts {
    qint64 readings = 0;
    qint64 persons = 0;
    QDate newestDay; // invalid when the copy holds no reading
};

// Writes a copy of the table read through `source`, a connection of this process to the
// table at `sourcePath`, to `target` through SQLite's online backup API: into a hidden
// temporary name beside `target` first, then checked (PRAGMA integrity_check, and as many
// readings as the table held at the moment of the copy), synced, and only then renamed into
// place. A copy that fails is removed and never takes the target's name; an older file of
// that name stays as it was. `source` must not be inside a transaction. Throws StoreError.
CopyCounts writeCheckedCopy(sqlite3* source, const QString& sourcePath, const QString& target);

// The counts of the copy at `path`, read for reading only; with `check`, only after PRAGMA
// integrity_check found it sound. Throws StoreError when the file is no sound table copy.
CopyCounts readCopy(const QString& path, bool check);

// Writes `path` to the disk through a descriptor of its own; only for a file no connection
// of this process has open. Throws StoreError.
void syncFile(const QString& path);

} // namespace tolvi
