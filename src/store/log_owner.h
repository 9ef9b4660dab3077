#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace tolvi {

// SQLite replays a "-wal" log into whatever table file carries the log's name, so a log
// left by a crash beside a table that was later replaced (a copy put back) would be
// written into the wrong file. While the program has a table open it keeps, beside the
// log, an owner file: the log's salts (drawn anew each time SQLite starts the log over)
// and the identity of the table file as the program last knew it under that log (device,
// inode, size and modification time to the nanosecond). Only checkpoints write the table
// file while a log is in use, and each of the program's own checkpoints is recorded. A
// copy put back in its place has another modification time, unless it was copied with its
// time kept from this very version of the file, and then it holds the same bytes.
//
// Reading the files for this never costs the table its locks: while a connection of the
// process has the table open, its log is read through that connection, and the files are
// read directly only when none has.
namespace log_owner {

QString logPath(const QString& tablePath);
QString ownerPath(const QString& tablePath);
QString indexPath(const QString& tablePath);

enum class Verdict {
    NoLog,   // no log, or one holding no frames: nothing would be replayed
    InUse,   // another connection has the table open: the log is live and is theirs too
    Belongs, // the owner file vouches for the log
    Unknown, // nothing proves where the log belongs (no owner file, the sqlite3 shell's)
    Foreign, // the log belongs to another table file: it must not be replayed
};

// Judges the log beside the table before this process opens it. A log is Foreign only
// when the owner file names this very log and the table file has since been changed by
// something other than a checkpoint of it.
Verdict judgeLog(const QString& tablePath);

// Whether another process has the table open (holds SQLite's shared lock on the file or
// on its index). While a connection of this process has the table open it cannot be asked
// without dropping that connection's locks, and the answer is true.
bool otherProcessHasTableOpen(const QString& tablePath);

// Moves the log to "<table>-wal.stale-<yyyyMMdd-HHmmss>" and removes the shared-memory
// index built from it and the owner file. Returns the new path; throws StoreError.
QString moveLogAside(const QString& tablePath);

// Records, through the open connection `db`, that the table file as it is now owns the
// log; `backfilled` is how many of the log's frames have been copied into the file.
// Throws StoreError.
void recordSettled(sqlite3* db, const QString& tablePath, qint64 backfilled);
// Records that a checkpoint is about to copy the current log into the table file.
void recordCheckpointing(sqlite3* db, const QString& tablePath);
// The same once no connection of this process has the table open any more.
void recordSettledAfterClose(const QString& tablePath);
// The salts of the log as the connection `db` sees it; empty before the log holds a frame.
QByteArray logSalts(sqlite3* db);
// Removes the owner file once no log is left; a missing file is no error.
void forget(const QString& tablePath);

} // namespace log_owner
} // namespace tolvi
