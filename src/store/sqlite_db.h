#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace tolvi::sqlite {

// One connection to an SQLite file, used by one thread at a time (it is opened without
// SQLite's own connection mutex). Failures are StoreErrors whose message starts with the
// file's path; a violated primary key is a DuplicateKeyError.
class Database {
public:
    // Opens with the given sqlite3_open_v2 flags; throws StoreError when that fails.
    // `openAs`, when given, is the name handed to SQLite instead of `path` (a URI, or a
    // private copy of the file); messages still name `path`.
    Database(const QString& path, int flags, const QString& openAs = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }
    bool isReadOnly() const;
    // Whether closing the last connection copies the log into the file; on by default.
    // Off while the file is only being checked, so a refused file is never written.
    void setCheckpointOnClose(bool on);

    // Runs SQL text fixed in the program (never outside input), statement by statement.
    void exec(const char* sql, const QString& context);

    // Throws the error of result code `rc` (the connection's last error), prefixed by the
    // path and `context` (what the program was doing, e.g. "テーブルを開けません。").
    [[noreturn]] void fail(int rc, const QString& context) const;

private:
    sqlite3* db_ = nullptr;
    QString path_;
    // The device and inode of the file this connection has open, counted while it is.
    std::optional<std::pair<quint64, quint64>> openedFile_;
};

// Throws the StoreError for SQLite's extended result code `extendedCode` on the file at
// `path`, as a connection's own failures are thrown: `context` first, then the reason in
// plain words and SQLite's message. For work that reaches SQLite outside a Database (the
// online backup API).
[[noreturn]] void throwFor(const QString& path, const QString& context, int extendedCode,
                           const char* sqliteMessage, int systemErrno);

// Whether a connection of this process has the file open (for its log, index or journal:
// the file they stand beside). While one has, no code of the
// program may open and close a descriptor of its own on the file, its log or its index:
// on POSIX, closing any descriptor of a file drops every lock the process holds on it.
bool isOpenInThisProcess(const QString& path);

// A prepared statement kept for as long as its owner wants it; values are always bound.
class Statement {
public:
    Statement(Database& db, const char* sql, const QString& context);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, columns from 0, as in SQLite.
    void bind(int index, const QString& text);
    void bind(int index, int value);
    void bindNull(int index);
    // Binds UTF-8 bytes without copying them: they must stay valid and unchanged until the
    // statement is reset.
    void bindUtf8(int index, QByteArrayView utf8);

    // Runs one step: true when a row is ready, false when the statement is done.
    bool step();
    // Makes the statement ready to run again and drops the bound values.
    void reset();

    bool isNull(int column) const;
    int columnInt(int column) const;
    qint64 columnInt64(int column) const;
    QString columnText(int column) const;
    // The column as UTF-8 text, valid until the next step or reset.
    QByteArrayView columnUtf8(int column) const;

private:
    void check(int rc) const;

    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString context_;
};

// Resets a statement when leaving a scope, so a read that throws halfway leaves no
// statement open (an open read would keep a lock on the file).
class StatementScope {
public:
    explicit StatementScope(Statement& statement)
        : statement_(statement) {}
    ~StatementScope();
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    Statement& statement_;
};

} // namespace tolvi::sqlite
