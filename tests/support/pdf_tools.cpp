/*
 * Runs the poppler command-line tools on a PDF and returns what they print; a failure comes back
 * as text, so a test's comparison shows it.
 */
#include "pdf_tools.h"

#include <QProcess>
#include <QStringList>

namespace tolvi::test {
namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started ends here too, since waitForFinished() then returns false.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString pdfInfo(const QString& pdf) {
    return run(QStringLiteral("pdfinfo"), {pdf});
}

QString pdfText(const QString& pdf) {
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

} // namespace tolvi::test
