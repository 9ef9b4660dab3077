/*
 * Runs test code in forked children and tells the parent how they ended. runInChild carries the
 * body's report back over a pipe, while startChild leaves its child running until killChild ends
 * it; both ways finish in reap, which turns the wait status into a ChildEnd. dropRoot and
 * giveToUnprivilegedUser act only under root, so files must be handed over before the process
 * drops it.
 */
#include "child_process.h"

#include <QDirIterator>
#include <QFile>
#include <csignal>
#include <exception>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvi::test {
namespace {

// The report is read to its end before waiting: a child whose report overfills the pipe stays
// blocked in write() until someone reads, so waiting first would hang both. killChild passes -1,
// which leaves the report empty.
ChildEnd reap(pid_t child, int readEnd) {
    ChildEnd end;
    if (readEnd >= 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(readEnd, buffer, sizeof buffer)) != 0;) {
            if (n < 0)
                break;
            end.report.append(buffer, n);
        }
        ::close(readEnd);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    end.exited = WIFEXITED(status);
    end.exitCode = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

} // namespace

QString ChildEnd::failure() const {
    if (signal != 0)
        return QStringLiteral("child ended by signal %1; report: %2")
            .arg(signal)
            .arg(QString::fromUtf8(report));
    if (!exited || exitCode != 0)
        return QStringLiteral("child exited with %1; report: %2")
            .arg(exitCode)
            .arg(QString::fromUtf8(report));
    return QString::fromUtf8(report);
}

ChildEnd runInChild(const std::function<QByteArray()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(pipeEnds[0]);
        QByteArray report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = QByteArray("exception: ") + e.what();
        }
        for (qsizetype at = 0; at < report.size();) {
            const ssize_t n = ::write(pipeEnds[1], report.constData() + at,
                                      static_cast<size_t>(report.size() - at));
            if (n <= 0)
                break;
            at += n;
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // The parent's write end had to be closed first; while it stayed open, the read in reap would
    // never see the end of the report.
    return reap(child, pipeEnds[0]);
}

pid_t startChild(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // An exception must not leave this block, or the child would go on unwinding through its
        // copy of the parent's stack; it becomes exit code 3.
        try {
            body();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    return child;
}

ChildEnd killChild(pid_t child) {
    ::kill(child, SIGKILL);
    return reap(child, -1);
}

void dropRoot() {
    if (::geteuid() != 0)
        return;
    // The group goes first, since after setuid the process no longer has the right to change it.
    if (::setgid(kUnprivilegedUser) != 0 || ::setuid(kUnprivilegedUser) != 0)
        throw std::runtime_error("cannot give up root");
}

void giveToUnprivilegedUser(const QString& path) {
    if (::geteuid() != 0)
        return;
    auto give = [](const QString& p) {
        if (::chown(QFile::encodeName(p).constData(), kUnprivilegedUser, kUnprivilegedUser) != 0)
            throw std::runtime_error("chown failed: " + p.toStdString());
    };
    give(path);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        give(it.next());
}

} // namespace tolvi::test
