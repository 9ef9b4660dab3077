/*
 * Builds backup folders whose clock stands still, and reads tables and folders back as plain
 * string lists that tests can compare directly.
 */
#include "backup_fixture.h"

#include <QDir>
#include <sqlite3.h>
#include <stdexcept>

namespace tolvi::test {

BackupFolder::Clock clockAt(const QString& time) {
    const QDateTime at = QDateTime::fromString(time, QStringLiteral("yyyy-MM-ddThh:mm"));
    if (!at.isValid())
        throw std::invalid_argument("not a time: " + time.toStdString());
    // Captured by value, since the clock outlives this call.
    return [at] {
        return at;
    };
}

BackupFolder backupsOf(const QString& folder, const QString& time) {
    return BackupFolder(folder + QStringLiteral("/backups"), QStringLiteral("血圧表"),
                        clockAt(time));
}

QStringList recordsIn(const QString& path) {
    sqlite3* db = nullptr;
    QStringList records;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, so it must be closed here
        // too.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    sqlite3_stmt* all = nullptr;
    // Sorting by name, day and code makes lists comparable whatever the order of storage.
    sqlite3_prepare_v2(db, "SELECT * FROM 血圧表 ORDER BY 1, 2, 3", -1, &all, nullptr);
    while (all != nullptr && sqlite3_step(all) == SQLITE_ROW) {
        QStringList fields;
        // Numbers come back as text and NULL as an empty field, so a record without a comment ends
        // in "|".
        for (int i = 0; i < sqlite3_column_count(all); ++i)
            fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(all, i)));
        records << fields.join(QLatin1Char('|'));
    }
    sqlite3_finalize(all);
    sqlite3_close(db);
    return records;
}

QStringList fileNamesIn(const QString& folder) {
    // Without Hidden, unfinished copies, whose names start with a dot, would be missed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace tolvi::test
