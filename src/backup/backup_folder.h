#pragma once

#include "store/table_copy.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace tolvi {

// The folder of the table's copies (by default "backups" in the data folder): writing a
// checked copy, listing the copies and letting old ones go by the keeping rule.
class BackupFolder {
public:
    using Clock = std::function<QDateTime()>;

    // `tableBaseName` names the copies ("血圧表" gives "血圧表-2026-12-16T0930.DB"); `clock`
    // says what time it is, so that tests can hand in a day.
    BackupFolder(QString folder, QString tableBaseName, Clock clock = &QDateTime::currentDateTime);

    const QString& path() const { return folder_; }
    const QString& tableBaseName() const { return tableBaseName_; }
    QDateTime now() const { return clock_(); }

    struct Copy {
        QString path;
        QDateTime time;
        bool beforeRestore = false;
        int number = 1; // of the copies within one minute
    };
    // Every copy that passed its check, newest first; half-written ones never show.
    std::vector<Copy> copies() const;
    // Whether a copy (not one made before a restore) was written today.
    bool hasCopyOfToday() const;

    struct Written {
        QString path;
        CopyCounts counts;
    };
    // Writes a checked copy of the table through `write` (MeasurementTable::copyTo, or
    // copyTableFile), to the path it is given, named by the clock. A copy made before a
    // restore is kept whatever the rule says; after any other copy has passed its check, the
    // copies the keeping rule lets go are deleted. A copy that fails deletes nothing.
    // Throws StoreError.
    using CopyWriter = std::function<CopyCounts(const QString& target)>;
    Written backUp(const CopyWriter& write, bool beforeRestore = false);
    // Removes half-written copies that no running program is still writing.
    void removeLeftovers() const;

private:
    void letOldCopiesGo() const;

    QString folder_;
    QString tableBaseName_;
    Clock clock_;
};

} // namespace tolvi
