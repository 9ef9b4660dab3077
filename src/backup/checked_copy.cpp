/*
 * Writes a copy in stages under a temporary name, and reads the counts of finished copies. The
 * temporary file is opened three times, to take the pages, to change its journal mode and to be
 * checked, and each connection closes before the next opens. All are closed before the sync and
 * the rename. The number of readings counted in the source is carried through these stages and
 * compared with what the copy itself reports.
 */
#include "checked_copy.h"

#include "backup_texts.h"
#include "copy_names.h"
#include "store/saved_file.h"
#include "store/sqlite_db.h"
#include "store/store_error.h"
#include "store/store_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace tolvi {
namespace {

[[noreturn]] void fail(const QString& path, const QString& why) {
    throw StoreError((path + QStringLiteral(": ") + why).toStdString());
}

QString cannotCopy() {
    return BackupTexts::tr("バックアップを保存できません。");
}

// Reads errno, so it has to run before any other call that could overwrite it.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Runs `sql` on `db`; a failure is thrown naming `path`.
void run(sqlite3* db, const char* sql, const QString& path, const QString& context) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The text is copied before it is freed; without one, the connection's own message is
        // used.
        const QString message = QString::fromUtf8(error != nullptr ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        fail(path, sentences(context, message));
    }
}

qint64 countReadings(sqlite3* db, const QString& path, const QString& context) {
    sqlite3_stmt* count = nullptr;
    // Captured by reference because the statement is set only later; finalizing a null statement
    // does nothing, so a failed prepare is covered too.
    const auto finalize = qScopeGuard([&count] { sqlite3_finalize(count); });
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM 血圧表", -1, &count, nullptr) != SQLITE_OK ||
        sqlite3_step(count) != SQLITE_ROW)
        fail(path, sentences(context, QString::fromUtf8(sqlite3_errmsg(db))));
    return sqlite3_column_int64(count, 0);
}

QString integrityOf(sqlite::Database& db) {
    // The argument 1 ends the check at the first problem; a sound file gives the single row "ok".
    sqlite::Statement check(db, "PRAGMA integrity_check(1)",
                            BackupTexts::tr("写しを確かめられません。"));
    sqlite::StatementScope scope(check);
    return check.step() ? check.columnText(0) : QStringLiteral("ok");
}

CopyCounts countsOf(sqlite::Database& db) {
    const QString context = BackupTexts::tr("写しを読めません。");
    // Every column the program reads, so a file without them is refused here.
    sqlite::Statement columns(
        db, "SELECT 氏名, 年月日, 回数, 最高血圧, 最低血圧, 脈拍, コメント FROM 血圧表 LIMIT 0",
        context);
    sqlite::Statement counts(db, "SELECT count(*), count(DISTINCT 氏名), max(年月日) FROM 血圧表",
                             context);
    sqlite::StatementScope scope(counts);
    // Aggregates without GROUP BY give one row even for an empty table: 0, 0 and NULL, which ends
    // up as an invalid date.
    counts.step();
    return CopyCounts{counts.columnInt64(0), counts.columnInt64(1),
                      QDate::fromString(counts.columnText(2), Qt::ISODate)};
}

// Copies every page of `source` into `target` in one step, in one read of the source.
void copyPages(sqlite3* source, sqlite3* target, const QString& targetPath) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup == nullptr)
        fail(targetPath, sentences(cannotCopy(), QString::fromUtf8(sqlite3_errmsg(target))));
    // With -1 all remaining pages are copied in this call, so anything but SQLITE_DONE means the
    // copy is incomplete.
    const int stepped = sqlite3_backup_step(backup, -1);
    // Needed after a failed step as well, since it frees the backup object and ends its
    // transactions.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        // The target's message says why writing failed (a full disk), the source's a read.
        const int code = sqlite3_extended_errcode(target);
        sqlite::throwFor(targetPath, cannotCopy(), code != SQLITE_OK ? code : stepped,
                         sqlite3_errmsg(target), sqlite3_system_errno(target));
    }
}

} // namespace

// Closing any descriptor of a file drops all POSIX locks the process holds on it, including those
// SQLite relies on; this is why no connection may have the file open.
void syncFile(const QString& path) {
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        fail(path, sentences(cannotCopy(), systemError()));
    const bool synced = ::fsync(file) == 0;
    // Fetched before close(), which may change errno.
    const QString why = synced ? QString() : systemError();
    ::close(file);
    if (!synced)
        fail(path, sentences(cannotCopy(), why));
}

CopyCounts writeCheckedCopy(sqlite3* source, const QString& sourcePath, const QString& target) {
    const QFileInfo targetInfo(target);
    // In the target's own folder, so the final rename stays within one file system and replaces
    // the name in a single step.
    const QString unfinished = targetInfo.dir().filePath(
        unfinishedCopyName(targetInfo.fileName(), QCoreApplication::applicationPid()));
    const auto removeUnfinished = [&unfinished] {
        for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")})
            QFile::remove(unfinished + suffix);
    };
    // Process ids are reused, so an earlier run may have left files of this name, and SQLite could
    // replay an old journal into the new copy.
    removeUnfinished();
    // Declared before the connections, so when something throws they close first and the files are
    // removed afterwards.
    auto dropOnFailure = qScopeGuard(removeUnfinished);

    qint64 tableReadings = 0;
    {
        sqlite::Database copy(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, unfinished);
        copy.exec("PRAGMA synchronous = FULL", cannotCopy());
        // The count and the pages come from one read of the table, so they agree even while
        // another connection writes.
        run(source, "BEGIN", sourcePath, cannotCopy());
        // Runs on every way out of the block; a transaction left open would make the next BEGIN on
        // this connection fail.
        const auto endRead =
            qScopeGuard([source] { sqlite3_exec(source, "COMMIT", nullptr, nullptr, nullptr); });
        // BEGIN is deferred, so this first read is what fixes the snapshot. If it counts 120
        // readings and another connection then adds one, the pages copied next still hold 120.
        tableReadings = countReadings(source, sourcePath, cannotCopy());
        copyPages(source, copy.handle(), target);
    }
    {
        // A copy is a file on its own: read without a log beside it.
        sqlite::Database copy(target, SQLITE_OPEN_READWRITE, unfinished);
        // WAL mode is recorded in the file header, so the copied pages bring the table's mode
        // along.
        copy.exec("PRAGMA journal_mode = DELETE", cannotCopy());
    }
    CopyCounts counts;
    {
        sqlite::Database copy(target, SQLITE_OPEN_READONLY, unfinished);
        const QString integrity = integrityOf(copy);
        if (integrity != QLatin1String("ok"))
            fail(target,
                 sentences(BackupTexts::tr("写しが壊れていたため、削除しました。"), integrity));
        counts = countsOf(copy);
    }
    // Catches a copy that is sound as a database but holds other contents, such as 119 readings
    // where the table had 120.
    if (counts.readings != tableReadings)
        fail(target, BackupTexts::tr("写しの記録の数（%1件）がテーブルの記録の数（%2件）と合わない"
                                     "ため、写しを削除しました。")
                         .arg(QLocale().toString(counts.readings))
                         .arg(QLocale().toString(tableReadings)));
    // Must come before the rename: otherwise a power failure could leave the final name on a file
    // whose contents never reached the disk.
    syncFile(unfinished);
    if (::rename(QFile::encodeName(unfinished).constData(),
                 QFile::encodeName(target).constData()) != 0)
        fail(target, sentences(cannotCopy(), systemError()));
    // The temporary name is gone after the rename. If the folder sync below throws, the copy still
    // stays under its final name.
    dropOnFailure.dismiss();
    syncFolder(targetInfo.absolutePath());
    return counts;
}

CopyCounts readCopy(const QString& path, bool check) {
    if (!QFileInfo(path).isFile())
        fail(path, sentences(BackupTexts::tr("写しを読めません。"),
                             StoreTexts::tr("ファイルがありません。")));
    sqlite::Database copy(path, SQLITE_OPEN_READONLY);
    // The check reads the whole file; a caller that skips it still has a file without the table or
    // its columns refused by countsOf().
    if (check) {
        const QString integrity = integrityOf(copy);
        if (integrity != QLatin1String("ok"))
            fail(path, sentences(BackupTexts::tr("写しが壊れています。"), integrity));
    }
    return countsOf(copy);
}

} // namespace tolvi
