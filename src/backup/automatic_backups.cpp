/*
 * Decides when a copy is due and has the folder write it, either on a background thread or, at
 * close, on the calling thread. Both paths use folder_ and the change count, so copyAtClose()
 * joins the thread before it looks at either. The destructor joins as well, because the thread
 * works through a captured this.
 */
#include "automatic_backups.h"

#include "store/measurement_table.h"
#include "store/sqlite_db.h"

#include <exception>
#include <sqlite3.h>

namespace tolvi {

AutomaticBackups::AutomaticBackups(BackupFolder folder, bool enabled)
    : folder_(std::move(folder))
    , enabled_(enabled) {}

AutomaticBackups::~AutomaticBackups() {
    wait();
}

qint64 AutomaticBackups::changesOf(const MeasurementTable& table) {
    sqlite3* connection = table.connectionForBackup();
    return connection != nullptr ? sqlite3_total_changes64(connection) : 0;
}

bool AutomaticBackups::startDailyCopy(const MeasurementTable& table,
                                      std::function<void(QString)> ended) {
    // A thread that has finished stays joinable until wait(), so a second call before that starts
    // nothing.
    if (!enabled_ || thread_.joinable() || !table.isOpen() || table.isReadOnly() ||
        table.isChecking() || folder_.hasCopyOfToday())
        return false;
    // Taken before the thread opens its connection, so a change made while the copy runs still
    // counts as new at close.
    changesAtLastCopy_ = changesOf(table);
    thread_ = std::thread([this, path = table.filePath(), ended = std::move(ended)] {
        QString failure;
        try {
            // A connection of this process shares the program's locks on the file.
            sqlite::Database source(path, SQLITE_OPEN_READONLY);
            folder_.backUp(source.handle(), path);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (ended)
            ended(failure);
    });
    return true;
}

void AutomaticBackups::wait() {
    if (thread_.joinable())
        thread_.join();
}

QString AutomaticBackups::copyAtClose(MeasurementTable& table) {
    wait();
    if (!enabled_ || !table.isOpen() || table.isReadOnly() || table.isChecking() ||
        table.isPending())
        return {};
    // The starting mark of -1 is read as 0, so without an earlier copy a single changed row is
    // enough.
    const bool changed = replaced_ || changesOf(table) != std::max<qint64>(changesAtLastCopy_, 0);
    if (!changed && folder_.hasCopyOfToday())
        return {};
    try {
        changesAtLastCopy_ = changesOf(table);
        replaced_ = false;
        folder_.backUp(table.connectionForBackup(), table.filePath());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace tolvi
