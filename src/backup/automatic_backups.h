#pragma once

#include "backup_folder.h"

#include <QString>
#include <functional>
#include <mutex>
#include <thread>

namespace tolvi {

class MeasurementTable;

// The copies the program makes by itself: one at the first start of a day, on a thread of
// its own beside the window, and one at close when readings changed since the last copy.
class AutomaticBackups {
public:
    AutomaticBackups(BackupFolder folder, bool enabled);
    // Waits for a copy still being written.
    ~AutomaticBackups();
    AutomaticBackups(const AutomaticBackups&) = delete;
    AutomaticBackups& operator=(const AutomaticBackups&) = delete;

    BackupFolder& folder() { return folder_; }
    bool isEnabled() const { return enabled_; }

    // For a table open for writing that passed its check: when no copy was written today,
    // starts writing one on a thread of its own, through a read-only connection of its own.
    // `ended` is called on that thread with the failure's message, or "" once the copy is
    // in place. Returns whether a copy was started.
    bool startDailyCopy(const MeasurementTable& table, std::function<void(QString)> ended);
    // Waits for the copy startDailyCopy() started.
    void wait();
    // Before the table closes: when the table changed since the last copy this program made,
    // by this program or any other (or there is none of today), writes one through the
    // table's own connection. Returns
    // the failure's message, or "" when a copy was written or none was needed.
    QString copyAtClose(MeasurementTable& table);
    // The table's contents were replaced: the next close writes a copy.
    void noteContentsReplaced() { replaced_ = true; }

private:
    static qint64 changesOf(const MeasurementTable& table);

    BackupFolder folder_;
    bool enabled_;
    bool replaced_ = false;
    // The table's change count (see MeasurementTable::changeCount) when the last copy was
    // started.
    qint64 changesAtLastCopy_ = -1;
    std::thread thread_;
};

} // namespace tolvi
