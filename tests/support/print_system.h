#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tolvi::test {

// A print system of the test's own: CUPS's scheduler (cupsd) started on a unix socket in a
// temporary folder, with one PDF queue (the PDF printer's PPD of Debian's
// printer-driver-cups-pdf, whose jobs CUPS's filters hand on as PDF to a file in that
// folder) set as the default printer. While it lives, this process and the children it
// starts print through it (CUPS_SERVER and LPDEST name it); the machine's own print system
// is not touched.
class PrintSystem {
public:
    PrintSystem();
    // Stops the scheduler and restores the environment.
    ~PrintSystem();
    PrintSystem(const PrintSystem&) = delete;
    PrintSystem& operator=(const PrintSystem&) = delete;

    // Empty when the print system is running, else why it could not be started (cupsd or the
    // PPD missing, say): a test then skips or fails with it.
    QString failure() const { return failure_; }
    QString queueName() const;

    // Waits until every job sent to the queue has ended and gives the path of a copy of the
    // last job's PDF, or an empty string when no job ended within `timeoutMs` (a job that
    // failed included; see log()). Each call takes a job printed after the previous call.
    QString waitForPrintedPdf(int timeoutMs = 60000);
    // The scheduler's error log, for the messages of a test that failed.
    QString log() const;

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr,
             QString* errors = nullptr);
    bool allJobsEnded();

    QTemporaryDir dir_;
    QProcess cupsd_;
    QString failure_;
    QByteArray oldServer_;
    QByteArray oldDestination_;
    int taken_ = 0;
};

} // namespace tolvi::test
