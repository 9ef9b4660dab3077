#pragma once

#include <QByteArray>
#include <QString>

namespace tolvi {

// SQLite replays a "-wal" log into whatever table file carries the log's name, so a log
// left by a crash beside a table that was later replaced (a backup put back) would be
// written into the wrong file. While the program has a table open it keeps, beside the log,
// an owner file naming the table file the log belongs to: the table file's size and a hash
// of its first page, which in WAL mode change only when a checkpoint writes the log into
// the table. Around each checkpoint the owner file says so and names the log being copied
// (by its salts), because a checkpoint cut short by a crash leaves a half-written table
// whose only repair is that very log.
namespace log_owner {

QString logPath(const QString& tablePath);
QString ownerPath(const QString& tablePath);

enum class Verdict {
    NoLog,   // no log, or one holding no frames: nothing would be replayed
    Belongs, // the owner file vouches for the log
    Unknown, // a log without a readable owner file (left by the sqlite3 shell, say)
    Foreign, // the owner file names another table file: the log must not be replayed
};

// Judges the log beside the table by plain file reads; SQLite has not seen either file.
Verdict judgeLog(const QString& tablePath);

// Moves the log to "<table>-wal.stale-<yyyyMMdd-HHmmss>" and removes the shared-memory
// index built from it and the owner file. Returns the new path; throws StoreError.
QString moveLogAside(const QString& tablePath);

// Records that the table file as it is now owns the log. Throws StoreError.
void recordSettled(const QString& tablePath);
// Records that a checkpoint is about to copy the current log into the table file.
void recordCheckpointing(const QString& tablePath);
// Removes the owner file once no log is left; a missing file is no error.
void forget(const QString& tablePath);

} // namespace log_owner
} // namespace tolvi
