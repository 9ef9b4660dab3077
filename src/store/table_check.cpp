/*
 * Runs SQLite's quick check and reports the outcome as text, directly or on a background thread.
 * On that thread run() opens its own connection, publishes the handle for stop() to interrupt, and
 * stores the verdict. mutex_ guards the handle, the stop flag and the storing of the verdict,
 * while joining the thread lets verdict() read it.
 */
#include "table_check.h"

#include "sqlite_db.h"
#include "store_error.h"
#include "store_texts.h"

#include <QScopeGuard>
#include <QtGlobal>
#include <exception>
#include <sqlite3.h>

namespace tolvi {

QString quickCheck(sqlite::Database& db) {
    try {
        sqlite::Statement check(db, "PRAGMA quick_check(1)",
                                StoreTexts::tr("テーブルを確かめられません。"));
        sqlite::StatementScope scope(check);
        return check.step() ? check.columnText(0) : QStringLiteral("ok");
    } catch (const StoreError& e) {
        return QString::fromUtf8(e.what());
    }
}

BackgroundCheck::BackgroundCheck(const QString& path, std::function<void()> ended)
    : path_(path)
    , ended_(std::move(ended)) {}

void BackgroundCheck::start() {
    if (started_)
        return;
    started_ = true;
    thread_ = std::thread([this] { run(); });
}

BackgroundCheck::~BackgroundCheck() {
    stop();
}

void BackgroundCheck::run() {
    QString result;
    try {
        sqlite::Database db(path_, SQLITE_OPEN_READONLY);
        {
            const std::lock_guard lock(mutex_);
            // A stop() that came before the handle was published had nothing to interrupt, so the
            // flag ends the check here.
            if (stopping_)
                return;
            connection_ = db.handle();
        }
        // The connection is forgotten before it closes, whatever happens.
        const auto forget = qScopeGuard([this] {
            const std::lock_guard lock(mutex_);
            connection_ = nullptr;
        });
        result = quickCheck(db);
    } catch (const std::exception& e) {
        result = QString::fromUtf8(e.what());
    }
    const std::lock_guard lock(mutex_);
    verdict_ = result;
    // ended_ runs with mutex_ held, so it must not call stop(), which locks the same mutex.
    if (!stopping_ && ended_)
        ended_();
}

QString BackgroundCheck::verdict() {
    start();
    if (thread_.joinable())
        thread_.join();
    return verdict_;
}

void BackgroundCheck::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // The lock keeps run() from closing the connection during the interrupt.
        if (connection_)
            sqlite3_interrupt(connection_);
    }
    if (thread_.joinable())
        thread_.join();
}

} // namespace tolvi
