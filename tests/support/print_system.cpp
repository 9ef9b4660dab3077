/*
 * Runs a private CUPS scheduler with its files in a temporary folder and one queue that prints
 * into a PDF file there. The constructor writes the configuration, starts cupsd, points this
 * process's CUPS variables at it and adds the queue. A failure it detects is kept in failure_
 * instead of thrown, and waitForPrintedPdf() then returns an empty path at once. Otherwise that
 * method polls lpstat and moves each result away, with taken_ remembering how many finished jobs
 * it has accounted for. The destructor stops the scheduler and puts the variables back.
 */
#include "print_system.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace tolvi::test {
namespace {

const QString kQueue = QStringLiteral("Tolvi_PDF");
const QString kPdfPrinterPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");

// The flush matters: write() may only fill QFile's buffer, and a full disk would show up no
// earlier than here.
bool writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

// qgetenv() gives a null array for a variable that was not set and an empty one for a variable set
// to nothing, so isNull() keeps the two apart.
void restoreVariable(const char* name, const QByteArray& old) {
    if (old.isNull())
        qunsetenv(name);
    else
        qputenv(name, old);
}

} // namespace

PrintSystem::PrintSystem() {
    // Saved before the first early return, because the destructor restores both variables even
    // when the setup has failed.
    oldServer_ = qgetenv("CUPS_SERVER");
    oldDestination_ = qgetenv("LPDEST");
    if (!dir_.isValid()) {
        failure_ = QStringLiteral("no temporary folder");
        return;
    }
    // Only these two folders are searched; an ordinary user's PATH often leaves them out.
    const QString cupsd = QStandardPaths::findExecutable(
        QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (cupsd.isEmpty() || !QFileInfo::exists(kPdfPrinterPpd)) {
        failure_ = QStringLiteral("cupsd or the PDF printer's PPD is missing"
                                  " (Debian's cups and printer-driver-cups-pdf)");
        return;
    }
    const QDir d(dir_.path());
    // The filters run as the scheduler's own user, which must reach the folder and its spool.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    // The names must match the paths written into the configuration below; "out" receives the
    // queue's output.
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "out"})
        d.mkpath(QLatin1String(sub));
    // Temporary files are made here by processes that may run as another user than the test, so
    // everyone may write.
    QFile::setPermissions(d.filePath(QStringLiteral("tmp")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QByteArray root = QFile::encodeName(dir_.path());
    const QByteArray socket = root + "/cups.sock";
    // Listening on a socket file in the folder takes no network port, so this scheduler can run
    // beside the machine's own.
    const QByteArray conf = "Listen " + socket +
                            "\n"
                            "LogLevel info\n"
                            "Browsing No\n"
                            "WebInterface No\n"
                            "DefaultAuthType None\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                            "    Allow all\n  </Limit>\n</Policy>\n";
    // FileDevice is needed for the queue's file: address, which cupsd refuses by default.
    const QByteArray files = "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nCacheDir " +
                             root + "/cache\nStateDir " + root + "/state\nTempDir " + root +
                             "/tmp\nErrorLog " + root + "/log/error_log\nAccessLog " + root +
                             "/log/access_log\nPageLog " + root + "/log/page_log\nPrintcap " +
                             root + "/printcap\nFileDevice Yes\n";
    // The PDF printer's PPD, its jobs handed on as the PDF that CUPS's pdftopdf made of them
    // instead of PostScript for its own backend (which writes only where the machine's
    // configuration says).
    QFile ppd(kPdfPrinterPpd);
    QByteArray ppdText;
    if (ppd.open(QIODevice::ReadOnly))
        ppdText = ppd.readAll();
    // The inserted line names source type, destination type, cost and filter program, where "-"
    // means that no further program is run. If the PPD has no *PCFileName line, the text stays as
    // it was.
    ppdText.replace("*PCFileName:",
                    "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n*PCFileName:");
    if (!writeText(d.filePath(QStringLiteral("cupsd.conf")), conf) ||
        !writeText(d.filePath(QStringLiteral("cups-files.conf")), files) ||
        !writeText(d.filePath(QStringLiteral("pdf.ppd")), ppdText)) {
        failure_ = QStringLiteral("cannot write the print system's configuration");
        return;
    }

    cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -f cupsd stays in the foreground, so cupsd_ is the scheduler itself and the destructor
    // can stop it.
    cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                         d.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                         d.filePath(QStringLiteral("cups-files.conf"))});
    if (!cupsd_.waitForStarted()) {
        failure_ = QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
        return;
    }
    // The command line tools started by run() inherit these, as does CUPS code in this process, so
    // both reach the private scheduler and its queue. They must be set before the first lpstat.
    qputenv("CUPS_SERVER", socket);
    qputenv("LPDEST", kQueue.toUtf8());
    bool ready = false;
    for (QDeadlineTimer deadline(20000); !ready && !deadline.hasExpired();) {
        ready = run(QStringLiteral("lpstat"), {QStringLiteral("-r")});
        if (!ready)
            QThread::msleep(100);
        if (cupsd_.state() != QProcess::Running) {
            failure_ = QStringLiteral("cupsd ended: ") + log();
            return;
        }
    }
    // The scheduler answers before it takes every request: a refused one is tried again.
    const QString printed = d.filePath(QStringLiteral("out/printed.pdf"));
    const QStringList addQueue{QStringLiteral("-p"),
                               kQueue,
                               QStringLiteral("-E"),
                               QStringLiteral("-v"),
                               QStringLiteral("file://") + printed,
                               QStringLiteral("-P"),
                               d.filePath(QStringLiteral("pdf.ppd"))};
    QString refused;
    bool added = false;
    // The queue is made the default only once it has been added. Both commands are repeated
    // together until both succeed, for at most 20 seconds.
    for (QDeadlineTimer deadline(20000); ready && !added && !deadline.hasExpired();) {
        added = run(QStringLiteral("lpadmin"), addQueue, nullptr, &refused) &&
                run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), kQueue}, nullptr, &refused);
        if (!added)
            QThread::msleep(200);
    }
    // Also reached when the scheduler never became ready, since the loop above is then skipped.
    if (!added)
        failure_ = QStringLiteral("cannot set up the PDF queue: ") + refused + u'\n' + log();
}

PrintSystem::~PrintSystem() {
    // dir_ is destroyed after this body, so the scheduler has ended before its folder goes.
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished();
        }
    }
    restoreVariable("CUPS_SERVER", oldServer_);
    restoreVariable("LPDEST", oldDestination_);
}

QString PrintSystem::queueName() const {
    return kQueue;
}

// True only for exit code 0. Output and errors are filled in for other exit codes too, but stay
// untouched when the program cannot start, crashes or exceeds 30 seconds.
bool PrintSystem::run(const QString& program, const QStringList& arguments, QString* output,
                      QString* errors) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output != nullptr)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    if (errors != nullptr)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode() == 0;
}

// A failing lpstat counts as jobs still pending, so the caller keeps waiting.
bool PrintSystem::allJobsEnded() {
    QString pending;
    return run(QStringLiteral("lpstat"),
               {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"),
                kQueue},
               &pending) &&
           pending.trimmed().isEmpty();
}

QString PrintSystem::waitForPrintedPdf(int timeoutMs) {
    if (!failure_.isEmpty())
        return {};
    const QDir d(dir_.path());
    const QString printed = d.filePath(QStringLiteral("out/printed.pdf"));
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired();) {
        // Keeps this program's events moving during the wait, so that printing work queued there
        // can go on.
        QCoreApplication::processEvents();
        QString ended;
        if (run(QStringLiteral("lpstat"),
                {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), kQueue},
                &ended) &&
            ended.count(QLatin1Char('\n')) > taken_ && allJobsEnded()) {
            // lpstat prints a line for each finished job. With taken_ at 1, a second line makes it
            // 2 and the file becomes job-2.pdf. If two jobs finish before the first call, taken_
            // goes from 0 to 2 and one file is returned. The count moves on before the rename, so
            // a job that left no file gives an empty path once and is not waited for again.
            taken_ = static_cast<int>(ended.count(QLatin1Char('\n')));
            const QString copy = d.filePath(QStringLiteral("out/job-%1.pdf").arg(taken_));
            // The file is taken away, so a later job that fails leaves none to be mistaken
            // for its own.
            return QFile::rename(printed, copy) ? copy : QString();
        }
        QThread::msleep(100);
    }
    return {};
}

// Only the last 4000 bytes, to keep failure messages short; empty when there is no log to read.
QString PrintSystem::log() const {
    QFile file(QDir(dir_.path()).filePath(QStringLiteral("log/error_log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(4000))
                                          : QString();
}

} // namespace tolvi::test
