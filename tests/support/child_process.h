#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace tolvi::test {

// How a child process ended, and what it reported on its way out.
struct ChildEnd {
    bool exited = false; // by _exit, not by a signal
    int exitCode = -1;
    int signal = 0;
    QByteArray report;

    // "" when the child exited with code 0 and an empty report, else a description.
    QString failure() const;
};

// Runs `body` in a forked child and waits for it. The child's return value is its report
// ("" for success); an exception becomes the report. The child never runs the parent's
// destructors (it leaves by _exit), so temporary folders stay the parent's to remove.
ChildEnd runInChild(const std::function<QByteArray()>& body);

// Starts `body` in a forked child without waiting; the child leaves by _exit(0) when the
// body returns. For crash tests that kill the child.
pid_t startChild(const std::function<void()>& body);
// Kills the child with SIGKILL (if still running) and reaps it.
ChildEnd killChild(pid_t child);

// The uid a child takes with dropRoot() when the tests run as root.
inline constexpr uid_t kUnprivilegedUser = 65534;
// When running as root: becomes kUnprivilegedUser, so that permission bits apply to this
// process. Only for a child process; throws when the change fails.
void dropRoot();
// Hands `path` (and, for a folder, everything in it) to kUnprivilegedUser when running as
// root, so that a child after dropRoot() owns it.
void giveToUnprivilegedUser(const QString& path);

} // namespace tolvi::test
