/*
 * Makes the automatic copies through one BackupFolder: the daily one on a worker thread, the
 * closing one on the caller's. The change count noted when a copy starts links them, since
 * copyAtClose() compares the present count with it. The closing copy joins the worker first, so
 * the two never overlap.
 */
#include "automatic_backups.h"

#include "store/measurement_table.h"

#include <exception>

namespace tolvi {

AutomaticBackups::AutomaticBackups(BackupFolder folder, bool enabled)
    : folder_(std::move(folder))
    , enabled_(enabled) {
    // What a copy cut short at the last run left behind.
    folder_.removeLeftovers();
}

AutomaticBackups::~AutomaticBackups() {
    wait();
}

qint64 AutomaticBackups::changesOf(const MeasurementTable& table) {
    return table.isOpen() ? table.changeCount() : 0;
}

bool AutomaticBackups::startDailyCopy(const MeasurementTable& table,
                                      std::function<void(QString)> ended) {
    // A finished thread stays joinable until wait(), so no second daily copy starts before that
    // call.
    if (!enabled_ || thread_.joinable() || !table.isOpen() || table.isReadOnly() ||
        table.isChecking() || folder_.hasCopyOfToday())
        return false;
    // Counted before the thread starts, so a change made during the copy still shows as a
    // difference at close.
    changesAtLastCopy_ = changesOf(table);
    thread_ = std::thread([this, path = table.filePath(), ended = std::move(ended)] {
        QString failure;
        try {
            folder_.backUp([&path](const QString& target) { return copyTableFile(path, target); });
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
    // The initial -1 counts as 0: a table with 0 changes is then unchanged, one with 3 is changed.
    const bool changed = replaced_ || changesOf(table) != std::max<qint64>(changesAtLastCopy_, 0);
    // A daily copy that left no file is made up for here, even without changes.
    if (!changed && folder_.hasCopyOfToday())
        return {};
    try {
        changesAtLastCopy_ = changesOf(table);
        replaced_ = false;
        folder_.backUp([&table](const QString& target) { return table.copyTo(target); });
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace tolvi
