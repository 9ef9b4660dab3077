#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTemporaryDir;

namespace tolvi {

class BackgroundCheck;
class LeftByCheck;
namespace sqlite {
class Database;
}

// What opening a table file found and did: the connection and what it stands on, what the
// user should be told, and why the table refuses changes, if it does.
struct OpenedTable {
    OpenedTable();
    ~OpenedTable();
    OpenedTable(OpenedTable&&) noexcept;
    OpenedTable& operator=(OpenedTable&&) noexcept;

    // The copy a read-only table with a pending log is read from, or the sound file the
    // readings of a damaged table were saved into; it outlives the connection opened on it.
    std::unique_ptr<QTemporaryDir> privateCopy;
    // The empty log and index the open created, removed again if the table is refused
    // once the connection is closed; settled once the table is in use for writing.
    std::unique_ptr<LeftByCheck> companions;
    std::unique_ptr<sqlite::Database> db;
    // Each a whole message naming the file: a log moved aside, a read-only table.
    QStringList notices;
    // Empty when the table may be written.
    QString readOnlyReason;
    // The file failed its check; what could be read of it is read from a sound file of its
    // own, without the rows that were not readings, counted here.
    bool damaged = false;
    qint64 leftOutRows = 0;
    // A log no owner file vouched for was replayed; if the table then fails its check,
    // the log rather than the file may be at fault.
    bool unknownLog = false;
    // The check of a table opened for writing with its check beside the reads; nothing is
    // written until its verdict has been taken.
    std::unique_ptr<BackgroundCheck> check;

    bool isWritable() const { return db != nullptr && readOnlyReason.isEmpty(); }
    // The table is in use for writing: what the open created beside it stays.
    void settle();

private:
    void close();
};

// Opens an existing table file; never creates or repairs one. A foreign log beside it is
// moved aside before SQLite sees it. A file that cannot be written, or that fails SQLite's
// quick check, opens for reading only, and nothing is written into it. A table that may be
// written comes back checked (or, with `checkBeside`, with its check ready to start and
// `checkEnded` called on the check's thread when the verdict is ready) but not yet set up
// for writing, which is the caller's to do. `folder` names the data folder in messages.
// Throws StoreError when the file holds no readable measurement table.
OpenedTable openTableFile(const QString& path, const QString& folder, bool checkBeside,
                          std::function<void()> checkEnded);

// Takes the verdict of the check run beside the reads: "ok" leaves the table as it is;
// anything else closes it and opens it again as openTableFile() would have after that
// verdict (for reading only, or writable once a log it did not fit was moved aside).
void takeCheckVerdict(OpenedTable& table, const QString& verdict);

[[noreturn]] void refuseOpen(const QString& path, const QString& reason);

// Why the file open on `db` is no measurement table the program can use (no readings'
// table, its columns or key not ours, a newer schema version), or "" when it is one.
// Reads only.
QString schemaFault(sqlite::Database& db);

} // namespace tolvi
