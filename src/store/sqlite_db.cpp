#include "sqlite_db.h"

#include "store_error.h"
#include "store_texts.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace tolvi::sqlite {
namespace {

// Plain words for the failures a user can do something about; SQLite's own message follows.
QString reasonFor(int extendedCode, int systemErrno) {
    // A write past the process's file-size limit (ulimit -f) fails like a full disk.
    // SQLite keeps the system's error only loosely, so a finite limit counts as a cause.
    const int primary = extendedCode & 0xff;
    // The write error is matched by its full code, since other I/O errors share its low byte:
    // SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, plain SQLITE_IOERR. What matches no cause
    // here falls through to the switch.
    if (extendedCode == SQLITE_IOERR_WRITE || primary == SQLITE_FULL) {
        rlimit limit{};
        if (systemErrno == EFBIG ||
            (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY))
            return StoreTexts::tr("ファイルの大きさの上限に達したか、ディスクがいっぱいのため、"
                                  "書き込めません。");
        if (systemErrno == ENOSPC)
            return StoreTexts::tr("ディスクがいっぱいです。");
    }
    if (extendedCode == SQLITE_CONSTRAINT_PRIMARYKEY)
        return StoreTexts::tr("同じ氏名、年月日、回数の記録が既にあります。");
    if (extendedCode == SQLITE_CONSTRAINT_NOTNULL)
        return StoreTexts::tr("氏名、年月日、回数のどれかが空です。");
    // The two constraint codes above had to be compared whole, because both reduce to 19 here;
    // other constraint failures reach the default.
    switch (extendedCode & 0xff) {
    case SQLITE_CANTOPEN:
        return StoreTexts::tr("ファイルを開けません。");
    case SQLITE_NOTADB:
        return StoreTexts::tr("データベースではありません。");
    case SQLITE_CORRUPT:
        return StoreTexts::tr("ファイルが壊れています。");
    case SQLITE_READONLY:
        return StoreTexts::tr("ファイルが読み取り専用です。");
    case SQLITE_FULL:
        return StoreTexts::tr("ディスクがいっぱいです。");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreTexts::tr("ほかのプログラム（もう一つのカルナリオなど）が使用中です。"
                              "しばらくしてからやり直してください。");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return StoreTexts::tr("ファイルを使う権限がありません。");
    case SQLITE_IOERR:
        return StoreTexts::tr("ファイルの読み書きに失敗しました。");
    default:
        // An empty reason makes sentences() return the context alone, so SQLite's own words are
        // the explanation.
        return {};
    }
}

std::string messageFor(const QString& path, const QString& context, int extendedCode,
                       const char* sqliteMessage, int systemErrno = 0) {
    QString text =
        path + QStringLiteral(": ") + sentences(context, reasonFor(extendedCode, systemErrno));
    if (sqliteMessage != nullptr && *sqliteMessage != '\0')
        text += QStringLiteral(" (") + QString::fromUtf8(sqliteMessage) + QLatin1Char(')');
    return text.toStdString();
}

// The files this process's connections have open, by device and inode, so that a file
// reached by another path counts too.
using FileKey = std::pair<quint64, quint64>;
std::optional<FileKey> keyOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileKey{info.st_dev, info.st_ino};
}

std::mutex openFilesMutex;
QHash<FileKey, int>& openFiles() {
    static QHash<FileKey, int> files;
    return files;
}

// Two connections to one file take its count to 2; the first close leaves 1 and the second removes
// the entry. Removal matters because isOpenInThisProcess tests for the key, not for its number.
void countOpen(const FileKey& key, int change) {
    const std::lock_guard lock(openFilesMutex);
    int& count = openFiles()[key];
    count += change;
    if (count <= 0)
        openFiles().remove(key);
}

} // namespace

void throwFor(const QString& path, const QString& context, int extendedCode,
              const char* sqliteMessage, int systemErrno) {
    const std::string message = messageFor(path, context, extendedCode, sqliteMessage, systemErrno);
    // The primary key test comes first because its low byte also equals SQLITE_CONSTRAINT; in the
    // other order a duplicate would be thrown as a plain RecordRefusedError.
    if (extendedCode == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw DuplicateKeyError(message);
    if ((extendedCode & 0xff) == SQLITE_CONSTRAINT)
        throw RecordRefusedError(message);
    throw StoreError(message);
}

bool isOpenInThisProcess(const QString& path) {
    // The log and the index beside an open file are open too (SQLite keeps its locks on
    // the index); they are known by the file they stand beside.
    QString file = path;
    for (const QLatin1String suffix : {QLatin1String("-wal"), QLatin1String("-shm"),
                                       QLatin1String("-journal"), QLatin1String("-wal.owner")}) {
        if (path.endsWith(suffix)) {
            file.chop(suffix.size());
            break;
        }
    }
    const auto key = keyOf(file);
    if (!key)
        return false;
    const std::lock_guard lock(openFilesMutex);
    return openFiles().contains(*key);
}

Database::Database(const QString& path, int flags, const QString& openAs)
    : path_(path) {
    const QByteArray file = (openAs.isEmpty() ? path : openAs).toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, and the message belongs to
        // it, so the text is built before the close. The close is needed here because a
        // constructor that throws gets no destructor call.
        const int code = db_ != nullptr ? sqlite3_extended_errcode(db_) : rc;
        const std::string message =
            messageFor(path, StoreTexts::tr("テーブルを開けません。"), code,
                       db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(message);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A URI names the same file; any other name is a copy of it.
    openedFile_ =
        keyOf(openAs.isEmpty() || openAs.startsWith(QLatin1String("file:")) ? path : openAs);
    if (openedFile_)
        countOpen(*openedFile_, 1);
    // A second program reading the same file holds its lock only briefly.
    sqlite3_busy_timeout(db_, 3000);
}

Database::~Database() {
    // Every statement is finalized by its owner before the connection goes.
    sqlite3_close(db_);
    // The count drops after the close, so the file still shows as open while SQLite holds its
    // descriptors. The stored key keeps the count right even if the file was renamed meanwhile.
    if (openedFile_)
        countOpen(*openedFile_, -1);
}

bool Database::isReadOnly() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

void Database::setCheckpointOnClose(bool on) {
    // SQLite's switch is phrased the other way round: 1 forbids the checkpoint, so on becomes 0.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
}

void Database::exec(const char* sql, const QString& context) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QByteArray message(error != nullptr ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        throwFor(path_, context, sqlite3_extended_errcode(db_), message.constData(),
                 sqlite3_system_errno(db_));
    }
}

void Database::fail(int rc, const QString& context) const {
    const int code = sqlite3_extended_errcode(db_);
    // When the connection has recorded no error, the caller's rc stands in for it.
    throwFor(path_, context, code != SQLITE_OK ? code : rc, sqlite3_errmsg(db_),
             sqlite3_system_errno(db_));
}

Statement::Statement(Database& db, const char* sql, const QString& context)
    : db_(db)
    , context_(context) {
    const int rc =
        sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK)
        db.fail(rc, context);
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK)
        db_.fail(rc, context_);
}

void Statement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, because utf8 is gone when this returns.
    check(sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()),
                            SQLITE_TRANSIENT));
}

void Statement::bind(int index, int value) {
    check(sqlite3_bind_int(stmt_, index, value));
}

void Statement::bindUtf8(int index, QByteArrayView utf8) {
    // An empty view may have no data; SQLite reads a null pointer as NULL, not as "".
    check(sqlite3_bind_text(stmt_, index, utf8.isEmpty() ? "" : utf8.data(),
                            static_cast<int>(utf8.size()), SQLITE_STATIC));
}

void Statement::bindNull(int index) {
    check(sqlite3_bind_null(stmt_, index));
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Read the error before the reset, which would otherwise keep only the primary code.
    const int code = sqlite3_extended_errcode(db_.handle());
    // Copied into a QByteArray, as the reset may overwrite SQLite's own buffer. Resetting before
    // the throw ends the failed read.
    const QByteArray message = sqlite3_errmsg(db_.handle());
    const int systemErrno = sqlite3_system_errno(db_.handle());
    sqlite3_reset(stmt_);
    throwFor(db_.path(), context_, code != SQLITE_OK ? code : rc, message.constData(), systemErrno);
}

void Statement::reset() {
    // The failure of a last step was already thrown by step(); reset repeats it only.
    sqlite3_reset(stmt_);
    // A reset alone keeps the bound values, so a parameter left unbound in the next run would
    // reuse the old one; cleared, it is NULL.
    sqlite3_clear_bindings(stmt_);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int Statement::columnInt(int column) const {
    // NULL reads as 0, so a caller that must tell them apart asks isNull() first.
    return sqlite3_column_int(stmt_, column);
}

qint64 Statement::columnInt64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

QString Statement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The size is asked after the text because sqlite3_column_text may convert the value, and the
    // size has to be that of the UTF-8 form. A NULL column gives a null QString.
    const int size = sqlite3_column_bytes(stmt_, column);
    return text != nullptr ? QString::fromUtf8(text, size) : QString();
}

QByteArrayView Statement::columnUtf8(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return text != nullptr ? QByteArrayView(text, size) : QByteArrayView();
}

StatementScope::~StatementScope() {
    statement_.reset();
}

} // namespace tolvi::sqlite
