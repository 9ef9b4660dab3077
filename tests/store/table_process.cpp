/*
 * Runs a measurement table in a forked child, so that a test can have a second process at work on
 * the same folder. Commands and replies are single lines over two pipes: run() writes one line and
 * blocks until one line comes back, so the two sides stay in step. The child first reports whether
 * the table opened, then serves commands until "close" or until its pipe ends. close() lets it
 * shut the table properly; kill() and the destructor end it with SIGKILL.
 */
#include "table_process.h"

#include "child_process.h"
#include "store/measurement.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "store/time_of_day.h"

#include <QDate>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvi::test {
namespace {

QByteArray readLine(int fd) {
    QByteArray line;
    char c = 0;
    while (true) {
        // Read byte by byte, so nothing after the line end is taken from the pipe and lost. A
        // result of 0 means the other side has closed its end.
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("the table process has gone");
        if (c == '\n')
            return line;
        line.append(c);
    }
}

void writeLine(int fd, const QByteArray& line) {
    const QByteArray bytes = line + '\n';
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write() may take only part of the bytes, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("cannot reach the table process");
        done += n;
    }
}

QDate dayOf(const QString& text) {
    return QDate::fromString(text, Qt::ISODate);
}

// Words are split at single spaces, so a name containing a space changes the word count and the
// command is not recognised.
QString answer(MeasurementTable& table, const QStringList& words) {
    const QString& verb = words.value(0);
    if (verb == QLatin1String("add") && words.size() == 5) {
        Measurement m;
        m.name = words[1];
        m.date = dayOf(words[2]);
        m.timeOfDay = timeOfDayOfStoredCode(words[3].toInt());
        m.systolic = words[4].toInt();
        m.diastolic = 80;
        m.pulse = 70;
        try {
            table.insert(m);
        } catch (const DuplicateKeyError& e) {
            // A duplicate key gets its own prefix, so a test can tell it from the other errors,
            // which serve() reports.
            return QStringLiteral("error dup ") + QString::fromUtf8(e.what());
        }
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("correct") && words.size() == 5) {
        if (!table.locate(words[1], dayOf(words[2]), words[3].toInt()))
            return QStringLiteral("error missing");
        table.edit();
        table.setField(field::systolic, words[4].toInt());
        table.post();
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("delete") && words.size() == 4) {
        if (!table.locate(words[1], dayOf(words[2]), words[3].toInt()))
            return QStringLiteral("error missing");
        table.remove();
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("import") && words.size() == 4) {
        BulkWork bulk(table);
        TableTransaction transaction(table);
        const QDate first = dayOf(words[2]);
        for (int i = 0; i < words[3].toInt(); ++i) {
            Measurement m;
            m.name = words[1];
            m.date = first.addDays(i);
            m.timeOfDay = TimeOfDay::Morning;
            m.systolic = 100 + i % 50;
            m.diastolic = 70;
            m.pulse = 60;
            table.insert(m);
        }
        transaction.commit();
        // Follows the commit, so the whole import is in the table before it is made durable and
        // "ok" is sent.
        bulk.makeDurable();
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("count"))
        return QStringLiteral("ok %1").arg(table.recordCount());
    return QStringLiteral("error unknown command");
}

void serve(const QString& folder, TableProcess::Opening opening, int in, int out) {
    // Before the table is opened: root is not held back by file permissions, so a read-only folder
    // would still be writable.
    if (opening == TableProcess::Opening::ReadOnly)
        dropRoot();
    MeasurementTable table;
    table.setDatabaseName(folder);
    table.setTableName(kDefaultTableName);
    try {
        if (opening == TableProcess::Opening::CheckedBeside) {
            table.openWhileChecking({});
            // Reads go on while the check runs, as the first paint does.
            for (const QString& name : table.distinctNames())
                table.readingsNewestFirst(name);
            table.startCheck();
            table.waitForCheck();
        } else {
            table.open();
        }
        writeLine(out, "ok");
    } catch (const std::exception& e) {
        writeLine(out, QByteArray("error ") + e.what());
        return;
    }
    while (true) {
        const QString line = QString::fromUtf8(readLine(in));
        if (line == QLatin1String("close")) {
            table.close();
            writeLine(out, "ok");
            return;
        }
        QString reply;
        try {
            reply = answer(table, line.split(QLatin1Char(' ')));
        } catch (const std::exception& e) {
            // Drops a half-made append or edit, so the next command starts from a clean record
            // state.
            table.cancel();
            reply = QStringLiteral("error ") + QString::fromUtf8(e.what());
        }
        writeLine(out, reply.toUtf8());
    }
}

} // namespace

TableProcess::TableProcess(const QString& folder, Opening opening) {
    int down[2];
    int up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0)
        throw std::runtime_error("no pipe");
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("no fork");
    if (pid_ == 0) {
        ::close(down[1]);
        ::close(up[0]);
        try {
            serve(folder, opening, down[0], up[1]);
        } catch (...) {
        }
        ::_exit(0);
    }
    ::close(down[0]);
    ::close(up[1]);
    toChild_ = down[1];
    fromChild_ = up[0];
    // Waits until the child has opened the table, so the constructor returns only once it is ready
    // for commands.
    const QByteArray ready = readLine(fromChild_);
    if (ready != "ok") {
        // The destructor does not run when a constructor throws, so the child and the pipes are
        // released here.
        kill();
        throw std::runtime_error("the table process could not open the table: " +
                                 ready.toStdString());
    }
}

TableProcess::~TableProcess() {
    kill();
}

QString TableProcess::run(const QString& command) {
    writeLine(toChild_, command.toUtf8());
    return QString::fromUtf8(readLine(fromChild_));
}

void TableProcess::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Marks the child as reaped; with the descriptors also set to -1, a second call does
        // nothing.
        pid_ = -1;
    }
    for (int* fd : {&toChild_, &fromChild_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void TableProcess::close() {
    if (pid_ <= 0)
        return;
    run(QStringLiteral("close"));
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Cleared before kill(), which then only closes the pipes and does not signal a process number
    // that may already belong to another process.
    pid_ = -1;
    kill();
}

} // namespace tolvi::test
