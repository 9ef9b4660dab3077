#pragma once

#include <QDate>
#include <QString>

namespace tolvi {

// What a copy of the table holds, read from the copy itself.
struct CopyCounts {
    qint64 readings = 0;
    qint64 persons = 0;
    QDate newestDay; // invalid when the copy holds no reading
};

// Writes a copy of the table file at `sourcePath` to `target` as MeasurementTable::copyTo()
// does, read through a read-only connection of its own (of this process, so that it shares
// the program's locks on the file). Throws StoreError.
CopyCounts copyTableFile(const QString& sourcePath, const QString& target);

// The counts of the copy at `path`, read for reading only; with `check`, only after PRAGMA
// integrity_check found it sound. Throws StoreError when the file is no sound table copy.
CopyCounts readCopy(const QString& path, bool check);

// Checks the table file at `path` by the checks a table passes when the program opens it:
// a regular file holding the readings' table with its columns and key, of a schema version
// the program knows, sound by PRAGMA integrity_check. Reads only. Gives the reason it fails
// in the program's words ("" when it passes) and the counts of a file that passes.
struct TableFileCheck {
    QString fault;
    CopyCounts counts;
};
TableFileCheck checkTableFile(const QString& path);

// Writes `path` to the disk through a descriptor of its own; only for a file no connection
// of this process has open. Throws StoreError.
void syncFile(const QString& path);

} // namespace tolvi
