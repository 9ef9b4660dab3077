// Copies of the table through SQLite's online backup API, checked before they take their
// name, and the table's contents replaced by a copy's.
#include "table_copy.h"

#include "measurement_table_impl.h"
#include "saved_file.h"
#include "schema_steps.h"
#include "sqlite_db.h"
#include "store_error.h"
#include "store_texts.h"
#include "table_opening.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace tolvi {
namespace {

// The translation context the copies' messages have always had.
class CopyTexts {
    Q_DECLARE_TR_FUNCTIONS(Backup)
};

[[noreturn]] void fail(const QString& path, const QString& why) {
    throw StoreError((path + QStringLiteral(": ") + why).toStdString());
}

QString cannotCopy() {
    return CopyTexts::tr("バックアップを保存できません。");
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

qint64 countReadings(sqlite::Database& db, const QString& context) {
    sqlite::Statement count(db, "SELECT count(*) FROM 血圧表", context);
    sqlite::StatementScope scope(count);
    count.step();
    return count.columnInt64(0);
}

QString integrityOf(sqlite::Database& db) {
    sqlite::Statement check(db, "PRAGMA integrity_check(1)",
                            CopyTexts::tr("写しを確かめられません。"));
    sqlite::StatementScope scope(check);
    return check.step() ? check.columnText(0) : QStringLiteral("ok");
}

CopyCounts countsOf(sqlite::Database& db) {
    const QString context = CopyTexts::tr("写しを読めません。");
    // Every column the program reads, so a file without them is refused here.
    sqlite::Statement columns(
        db, "SELECT 氏名, 年月日, 回数, 最高血圧, 最低血圧, 脈拍, コメント FROM 血圧表 LIMIT 0",
        context);
    sqlite::Statement counts(db, "SELECT count(*), count(DISTINCT 氏名), max(年月日) FROM 血圧表",
                             context);
    sqlite::StatementScope scope(counts);
    counts.step();
    return CopyCounts{counts.columnInt64(0), counts.columnInt64(1),
                      QDate::fromString(counts.columnText(2), Qt::ISODate)};
}

// Copies every page of `source` into `target` in one step, in one read of the source: the
// whole copy is one transaction of the target, kept or undone as a whole.
void copyPages(sqlite3* source, sqlite3* target, const QString& targetPath,
               const QString& context) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup == nullptr)
        fail(targetPath, sentences(context, QString::fromUtf8(sqlite3_errmsg(target))));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        // The target's message says why writing failed (a full disk), the source's a read.
        const int code = sqlite3_extended_errcode(target);
        if ((code & 0xff) == SQLITE_READONLY)
            fail(targetPath,
                 sentences(context, CopyTexts::tr("写しのページの大きさがテーブルと違います。")));
        sqlite::throwFor(targetPath, context, code != SQLITE_OK ? code : stepped,
                         sqlite3_errmsg(target), sqlite3_system_errno(target));
    }
}

QString unfinishedName(const QString& target) {
    const QFileInfo info(target);
    return info.dir().filePath(QStringLiteral(".%1.unfinished-%2")
                                   .arg(info.fileName())
                                   .arg(QCoreApplication::applicationPid()));
}

// The folder a copy goes into, said in the program's words when it cannot take one.
void requireWritableFolder(const QString& target) {
    const QFileInfo folder(QFileInfo(target).absolutePath());
    if (!folder.exists())
        fail(folder.filePath(), sentences(cannotCopy(), StoreTexts::tr("フォルダがありません。")));
    if (!folder.isDir())
        fail(folder.filePath(),
             sentences(cannotCopy(), CopyTexts::tr("フォルダではなくファイルです。")));
    if (::access(QFile::encodeName(folder.filePath()).constData(), W_OK) != 0)
        fail(folder.filePath(),
             sentences(cannotCopy(),
                       CopyTexts::tr("フォルダに書き込めません（読み取り専用です）。")));
}

CopyCounts writeCheckedCopy(sqlite::Database& source, const QString& target) {
    requireWritableFolder(target);
    const QString unfinished = unfinishedName(target);
    const auto removeUnfinished = [&unfinished] {
        for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")})
            QFile::remove(unfinished + suffix);
    };
    removeUnfinished();
    auto dropOnFailure = qScopeGuard(removeUnfinished);

    qint64 tableReadings = 0;
    {
        sqlite::Database copy(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, unfinished);
        copy.exec("PRAGMA synchronous = FULL", cannotCopy());
        // The count and the pages come from one read of the table, so they agree even while
        // another connection writes.
        source.exec("BEGIN", cannotCopy());
        const auto endRead = qScopeGuard([&source] {
            try {
                source.exec("COMMIT", cannotCopy());
            } catch (const StoreError&) {
            }
        });
        tableReadings = countReadings(source, cannotCopy());
        copyPages(source.handle(), copy.handle(), target, cannotCopy());
    }
    {
        // A copy is a file on its own: read without a log beside it.
        sqlite::Database copy(target, SQLITE_OPEN_READWRITE, unfinished);
        copy.exec("PRAGMA journal_mode = DELETE", cannotCopy());
    }
    CopyCounts counts;
    {
        sqlite::Database copy(target, SQLITE_OPEN_READONLY, unfinished);
        const QString integrity = integrityOf(copy);
        if (integrity != QLatin1String("ok"))
            fail(target,
                 sentences(CopyTexts::tr("写しが壊れていたため、削除しました。"), integrity));
        counts = countsOf(copy);
    }
    if (counts.readings != tableReadings)
        fail(target, CopyTexts::tr("写しの記録の数（%1件）がテーブルの記録の数（%2件）と合わない"
                                   "ため、写しを削除しました。")
                         .arg(QLocale().toString(counts.readings))
                         .arg(QLocale().toString(tableReadings)));
    syncFile(unfinished);
    if (::rename(QFile::encodeName(unfinished).constData(),
                 QFile::encodeName(target).constData()) != 0)
        fail(target, sentences(cannotCopy(), systemError()));
    dropOnFailure.dismiss();
    syncFolder(QFileInfo(target).absolutePath());
    return counts;
}

QString cannotRestore() {
    return CopyTexts::tr("復元できません。");
}

[[noreturn]] void refuseRestore(const QString& path, const QString& why) {
    fail(path, sentences(cannotRestore(), why));
}

QString inUseByOthers() {
    return CopyTexts::tr("ほかのプログラム（もう一つのカルナリオなど）がテーブルを開いています。"
                         "そちらを終了してからやり直してください。");
}

// The table file locked against every other connection for as long as this lives. In WAL
// mode each connection holds a shared lock on the file while it is open, so the exclusive
// lock is refused at once while another one has the table open, even an idle one. Every way
// out, a refusal included, returns the table to normal locking, so that others can read it
// as soon as the user is told.
class ExclusiveHold {
public:
    explicit ExclusiveHold(sqlite::Database& db)
        : db_(db) {
        sqlite3_busy_timeout(db_.handle(), 0);
        try {
            db_.exec("PRAGMA locking_mode = EXCLUSIVE", cannotRestore());
            // The first write transaction in exclusive locking mode takes the lock and keeps it.
            db_.exec("BEGIN IMMEDIATE", cannotRestore());
            db_.exec("COMMIT", cannotRestore());
        } catch (const StoreError&) {
            const int code = sqlite3_extended_errcode(db_.handle());
            release();
            if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
                refuseRestore(db_.path(), inUseByOthers());
            throw;
        }
    }
    ~ExclusiveHold() { release(); }
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

private:
    // Back to normal locking; the next read drops the exclusive lock.
    void release() noexcept {
        sqlite3* db = db_.handle();
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA locking_mode = NORMAL", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db, 3000);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }

    sqlite::Database& db_;
};

} // namespace

void syncFile(const QString& path) {
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        fail(path, sentences(cannotCopy(), systemError()));
    const bool synced = ::fsync(file) == 0;
    const QString why = synced ? QString() : systemError();
    ::close(file);
    if (!synced)
        fail(path, sentences(cannotCopy(), why));
}

CopyCounts copyTableFile(const QString& sourcePath, const QString& target) {
    sqlite::Database source(sourcePath, SQLITE_OPEN_READONLY);
    return writeCheckedCopy(source, target);
}

CopyCounts readCopy(const QString& path, bool check) {
    if (!QFileInfo(path).isFile())
        fail(path, sentences(CopyTexts::tr("写しを読めません。"),
                             StoreTexts::tr("ファイルがありません。")));
    sqlite::Database copy(path, SQLITE_OPEN_READONLY);
    if (check) {
        const QString integrity = integrityOf(copy);
        if (integrity != QLatin1String("ok"))
            fail(path, sentences(CopyTexts::tr("写しが壊れています。"), integrity));
    }
    return countsOf(copy);
}

TableFileCheck checkTableFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {StoreTexts::tr("ファイルがありません。"), {}};
    if (!info.isFile())
        return {notARegularFile(), {}};
    try {
        sqlite::Database copy(path, SQLITE_OPEN_READONLY);
        const QString fault = schemaFault(copy);
        if (!fault.isEmpty())
            return {fault, {}};
        const QString integrity = integrityOf(copy);
        if (integrity != QLatin1String("ok"))
            return {sentences(CopyTexts::tr("写しが壊れています。"), integrity), {}};
        return {QString(), countsOf(copy)};
    } catch (const StoreError& e) {
        // The reason after the path SQLite's failures are named by.
        const QString message = QString::fromUtf8(e.what());
        return {message.startsWith(path + QStringLiteral(": ")) ? message.mid(path.size() + 2)
                                                                : message,
                {}};
    }
}

CopyCounts MeasurementTable::copyTo(const QString& target) const {
    d->requireOpen();
    if (d->opened.check)
        d->fail(sentences(cannotCopy(), StoreTexts::tr("テーブルを確かめている途中です。")));
    return writeCheckedCopy(*d->opened.db, target);
}

qint64 MeasurementTable::changeCount() const {
    d->requireOpen();
    sqlite::Statement& s = d->sql->dataVersion;
    sqlite::StatementScope scope(s);
    s.step();
    // Each rises on its own: the data version with every commit of another connection, the
    // total with this connection's own changes.
    return s.columnInt64(0) + sqlite3_total_changes64(d->opened.db->handle());
}

CopyCounts
MeasurementTable::replaceContentsFrom(const QString& copyPath,
                                      const std::function<CopyCounts()>& beforeReplacing) {
    d->requireBrowsing();
    d->requireWritable();
    const QString path = d->path();
    CopyCounts kept;
    {
        std::optional<ExclusiveHold> hold;
        try {
            hold.emplace(*d->opened.db);
        } catch (const StoreError&) {
            // A lock asked for in exclusive locking mode and refused stays half taken by
            // the connection, keeping every new reader out, until it closes: the table is
            // opened afresh before the refusal is said.
            close();
            open();
            throw;
        }
        kept = beforeReplacing();
        // The safety copy must be the table that is replaced: nothing can have changed under
        // the lock, and a copy that does not match is no reason to go on.
        const qint64 now = countReadings(*d->opened.db, cannotRestore());
        if (now != kept.readings)
            refuseRestore(path, CopyTexts::tr("復元前の写し（%1件）が今のテーブル（%2件）と"
                                              "合いません。")
                                    .arg(QLocale().toString(kept.readings))
                                    .arg(QLocale().toString(now)));
        sqlite::Database copy(copyPath, SQLITE_OPEN_READONLY);
        copyPages(copy.handle(), d->opened.db->handle(), path, cannotRestore());
    }
    d->tableChanged();
    // A copy of an older version is brought up to the program's, as at every start.
    migrateSchema(*d->opened.db);
    first();
    return kept;
}

} // namespace tolvi
