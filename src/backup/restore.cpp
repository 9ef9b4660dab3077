#include "restore.h"

#include "backup_folder.h"
#include "backup_texts.h"
#include "copy_names.h"
#include "store/log_owner.h"
#include "store/measurement_table.h"
#include "store/saved_file.h"
#include "store/sqlite_db.h"
#include "store/store_error.h"
#include "store/store_texts.h"
#include "store/table_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <sqlite3.h>

namespace tolvi {
namespace {

QString cannotRestore() {
    return BackupTexts::tr("復元できません。");
}

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw StoreError((path + QStringLiteral(": ") + sentences(cannotRestore(), why)).toStdString());
}

QString inUseByOthers() {
    return BackupTexts::tr("ほかのプログラム（もう一つのカルナリオなど）がテーブルを開いています。"
                           "そちらを終了してからやり直してください。");
}

void exec(sqlite3* db, const char* sql, const QString& path) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite::throwFor(path, cannotRestore(), sqlite3_extended_errcode(db), sqlite3_errmsg(db),
                         sqlite3_system_errno(db));
}

// The table file locked against every other connection for as long as this lives. In WAL
// mode each connection holds a shared lock on the file while it is open, so the exclusive
// lock is refused at once while another one has the table open, even an idle one.
class ExclusiveHold {
public:
    ExclusiveHold(sqlite3* db, QString path)
        : db_(db)
        , path_(std::move(path)) {
        sqlite3_busy_timeout(db_, 0);
        exec(db_, "PRAGMA locking_mode = EXCLUSIVE", path_);
        // The first write transaction in exclusive locking mode takes the lock and keeps it.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(db_);
            const QByteArray message = sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            release();
            if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
                refuse(path_, inUseByOthers());
            sqlite::throwFor(path_, cannotRestore(), code, message.constData(), 0);
        }
    }
    ~ExclusiveHold() { release(); }
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

private:
    // Back to normal locking; the next read drops the exclusive lock.
    void release() {
        sqlite3_exec(db_, "PRAGMA locking_mode = NORMAL; SELECT count(*) FROM sqlite_master",
                     nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db_, 3000);
    }

    sqlite3* db_;
    QString path_;
};

void copyPagesInto(sqlite3* target, sqlite3* source, const QString& targetPath) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup == nullptr)
        sqlite::throwFor(targetPath, cannotRestore(), sqlite3_extended_errcode(target),
                         sqlite3_errmsg(target), 0);
    // One step: the whole copy is one transaction of the table, kept or undone as a whole.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(target);
        if ((code & 0xff) == SQLITE_READONLY)
            refuse(targetPath, BackupTexts::tr("写しのページの大きさがテーブルと違います。"));
        sqlite::throwFor(targetPath, cannotRestore(), code != SQLITE_OK ? code : stepped,
                         sqlite3_errmsg(target), sqlite3_system_errno(target));
    }
}

Restored restoreSoundTable(MeasurementTable& table, const QString& copyPath,
                           const CopyCounts& chosen, BackupFolder& backups) {
    const QString tablePath = table.filePath();
    sqlite3* connection = table.connectionForBackup();
    Restored restored;
    {
        const ExclusiveHold hold(connection, tablePath);
        restored.safetyCopy = backups.backUp(connection, tablePath, true).path;
        sqlite::Database copy(copyPath, SQLITE_OPEN_READONLY);
        copyPagesInto(connection, copy.handle(), tablePath);
    }
    table.contentsReplaced();
    table.flushToDisk();
    restored.readings = table.recordCount();
    if (restored.readings != chosen.readings)
        refuse(tablePath, BackupTexts::tr("復元した記録の数（%1件）が写しの記録の数（%2件）と"
                                          "合いません。")
                              .arg(QLocale().toString(restored.readings))
                              .arg(QLocale().toString(chosen.readings)));
    return restored;
}

// The damaged table's file, and its log when it has one, copied as they are.
QString keepDamagedTable(const QString& tablePath, BackupFolder& backups) {
    if (!QDir().mkpath(backups.path()))
        refuse(backups.path(), BackupTexts::tr("フォルダを作れません。"));
    const QDateTime time = backups.now();
    CopyName name{QDateTime(time.date(), QTime(time.time().hour(), time.time().minute())), true, 1};
    QString path;
    do {
        path = QDir(backups.path()).filePath(copyFileName(backups.tableBaseName(), name));
        ++name.number;
    } while (QFileInfo::exists(path));
    // Written under a name that never counts as a copy, and named only once on the disk.
    const QString unfinished =
        QDir(backups.path())
            .filePath(
                unfinishedCopyName(QFileInfo(path).fileName(), QCoreApplication::applicationPid()));
    const QString log = log_owner::logPath(tablePath);
    const bool withLog = QFileInfo(log).size() > 0;
    const auto removeUnfinished = [&unfinished] {
        QFile::remove(unfinished);
        QFile::remove(log_owner::logPath(unfinished));
    };
    removeUnfinished();
    auto dropOnFailure = qScopeGuard(removeUnfinished);
    if (!QFile::copy(tablePath, unfinished) ||
        (withLog && !QFile::copy(log, log_owner::logPath(unfinished))))
        refuse(tablePath, BackupTexts::tr("今のテーブルの写しを保存できません。"));
    syncFile(unfinished);
    if (withLog)
        syncFile(log_owner::logPath(unfinished));
    // The log goes first: a copy named without its log would be read without its readings.
    if ((withLog && !QFile::rename(log_owner::logPath(unfinished), log_owner::logPath(path))) ||
        !QFile::rename(unfinished, path))
        refuse(tablePath, BackupTexts::tr("今のテーブルの写しを保存できません。"));
    dropOnFailure.dismiss();
    syncFolder(backups.path());
    return path;
}

Restored restoreDamagedTable(MeasurementTable& table, const QString& copyPath,
                             const CopyCounts& chosen, BackupFolder& backups) {
    const QString tablePath = table.filePath();
    table.close();
    // The table opens again whatever happens; as it was when the restore did not happen.
    // A guard's work must not throw: a failure to reopen shows as a closed table.
    auto reopen = qScopeGuard([&table] {
        try {
            table.open();
        } catch (const std::exception& e) {
            qWarning("%s", e.what());
        }
    });
    // The damaged file is copied by plain reads, so nothing of this process may hold it,
    // and nothing of another may use it.
    if (log_owner::otherProcessHasTableOpen(tablePath))
        refuse(tablePath, inUseByOthers());
    Restored restored;
    restored.safetyCopy = keepDamagedTable(tablePath, backups);
    const QString replacement = QFileInfo(tablePath).dir().filePath(
        unfinishedCopyName(QFileInfo(tablePath).fileName(), QCoreApplication::applicationPid()));
    {
        sqlite::Database copy(copyPath, SQLITE_OPEN_READONLY);
        writeCheckedCopy(copy.handle(), copyPath, replacement);
    }
    // The damaged file's log would be replayed into the copy put in its place.
    if (QFileInfo::exists(log_owner::logPath(tablePath)))
        log_owner::moveLogAside(tablePath);
    if (::rename(QFile::encodeName(replacement).constData(),
                 QFile::encodeName(tablePath).constData()) != 0) {
        QFile::remove(replacement);
        refuse(tablePath, BackupTexts::tr("写しをテーブルの場所に移せません。"));
    }
    syncFolder(QFileInfo(tablePath).absolutePath());
    reopen.dismiss();
    table.open();
    restored.readings = table.recordCount();
    if (restored.readings != chosen.readings || table.isReadOnly())
        refuse(tablePath, BackupTexts::tr("復元したテーブルを確かめられません。"));
    return restored;
}

} // namespace

Restored restoreTable(MeasurementTable& table, const QString& copyPath, BackupFolder& backups) {
    const QString tablePath = table.filePath();
    if (!table.isOpen())
        refuse(tablePath, StoreTexts::tr("テーブルが開いていません。"));
    if (isTableOrCompanion(tablePath, copyPath))
        refuse(copyPath, BackupTexts::tr("テーブルそのものからは復元できません。"));
    if (table.isChecking())
        refuse(tablePath, StoreTexts::tr("テーブルを確かめている途中です。"));
    if (table.isPending())
        refuse(tablePath, StoreTexts::tr("記録の追加または修正が終わっていません。"));
    if (table.isReadOnly() && !table.isDamaged())
        refuse(tablePath, StoreTexts::tr("ファイルまたはフォルダが読み取り専用です。"));
    const CopyCounts chosen = readCopy(copyPath, true);
    return table.isDamaged() ? restoreDamagedTable(table, copyPath, chosen, backups)
                             : restoreSoundTable(table, copyPath, chosen, backups);
}

} // namespace tolvi
