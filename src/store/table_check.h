#pragma once

#include <QString>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

namespace tolvi {

namespace sqlite {
class Database;
}

// "ok", or the first problem SQLite's quick check finds in the file (a page it cannot read
// included).
QString quickCheck(sqlite::Database& db);

// SQLite's quick check of one table file, run on a read-only connection of its own in a
// thread of its own, so the program can read the table meanwhile.
class BackgroundCheck {
public:
    // Starts with start(). `ended` is called on the check's thread once the verdict is known,
    // never after stop().
    BackgroundCheck(const QString& path, std::function<void()> ended);
    // Stops the check.
    ~BackgroundCheck();
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

    // Starts the check on its thread; does nothing when it has started already.
    void start();
    // Waits for the check to end: "ok", or what it found wrong. A check not yet started
    // runs here and now.
    QString verdict();
    // Interrupts the check and waits for its thread; the verdict is then meaningless.
    void stop();

private:
    void run();

    std::mutex mutex_;
    sqlite3* connection_ = nullptr; // set while the check runs, for stop()
    bool stopping_ = false;
    QString verdict_;
    QString path_;
    bool started_ = false;
    std::function<void()> ended_;
    std::thread thread_;
};

} // namespace tolvi
