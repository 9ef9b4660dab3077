#pragma once

#include <QString>
#include <sys/types.h>

namespace tolvi::test {

// The program's table class in a process of its own, driven line by line over a pipe, so
// that a test can put a second process beside it and kill either at any moment.
//
// Commands (one line each; the reply is one line, "ok ..." or "error <message>"):
//   add <name> <yyyy-MM-dd> <code> <systolic>     stores a reading ("ok" or "error dup ...")
//   correct <name> <yyyy-MM-dd> <code> <systolic> changes a reading's systolic pressure
//   delete <name> <yyyy-MM-dd> <code>             removes a reading
//   import <name> <first yyyy-MM-dd> <count>      bulk work as the import does it
//   count                                         "ok <number of readings>"
//   close                                         closes the table; the process ends
class TableProcess {
public:
    enum class Opening {
        Writing,       // open() as the program opens a table
        CheckedBeside, // openWhileChecking(): reads at once, the check on its own thread
        ReadOnly,      // the file cannot be written (the child gives up root first)
    };

    // Starts the child and waits until it has opened the table in `folder`. Throws when
    // the child cannot.
    TableProcess(const QString& folder, Opening opening = Opening::Writing);
    // Kills a child still running.
    ~TableProcess();
    TableProcess(const TableProcess&) = delete;
    TableProcess& operator=(const TableProcess&) = delete;

    // Sends one command and returns the reply; throws when the child has gone.
    QString run(const QString& command);
    // SIGKILL, as a crash or a power cut of the program would end it.
    void kill();
    // "close", then waits for the child to end.
    void close();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

} // namespace tolvi::test
