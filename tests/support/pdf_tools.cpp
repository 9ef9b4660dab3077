/*
 * Runs poppler's command line tools on a PDF and hands back their standard output, with a failure
 * turned into text instead of an exception, so that it shows up in a test's comparison.
 */
#include "pdf_tools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace tolvi::test {
namespace {

// A program that cannot start, one that runs past 60 seconds and one with a nonzero exit code all
// take the failure branch.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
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

// The height is yMax minus yMin, so 100.5 and 112.5 give 12. Lines that are not words are skipped,
// and so is run()'s failure text, which leaves the list empty.
QList<PdfWord> pdfWords(const QString& pdf) {
    // One line a word: <word xMin="…" yMin="…" xMax="…" yMax="…">text</word>
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                       "yMax=\"([0-9.]+)\">(.*)</word>"));
    QList<PdfWord> words;
    const QString boxes =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    for (const QString& line : boxes.split(u'\n')) {
        const QRegularExpressionMatch match = word.match(line);
        if (match.hasMatch())
            words.append(
                {match.captured(3), match.captured(2).toDouble() - match.captured(1).toDouble()});
    }
    return words;
}

} // namespace tolvi::test
