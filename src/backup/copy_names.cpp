/*
 * Turns a copy's time, kind and number into a file name and back, so the name alone carries them.
 * Both directions share the same constants; changing one makes copies already on the disk
 * unrecognisable. Temporary names end in the owner's number instead of the extension, so parsing
 * rejects them.
 */
#include "copy_names.h"

#include <QRegularExpression>

namespace tolvi {
namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHHmm");
const QString kBeforeRestore = QStringLiteral("-復元前");
const QString kExtension = QStringLiteral(".DB");
const QString kUnfinished = QStringLiteral(".unfinished-");

} // namespace

QString copyFileName(const QString& tableBaseName, const CopyName& name) {
    QString fileName = tableBaseName + QLatin1Char('-') + name.time.toString(kTimeFormat);
    if (name.beforeRestore)
        fileName += kBeforeRestore;
    if (name.number > 1)
        fileName += QLatin1Char('-') + QString::number(name.number);
    return fileName + kExtension;
}

std::optional<CopyName> parseCopyName(const QString& tableBaseName, const QString& fileName) {
    // The table's name is escaped, so a dot in it matches only a dot. Ignoring case lets ".db"
    // count as well as ".DB".
    const QRegularExpression pattern(
        QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2}T\\d{4})(%2)?(?:-(\\d{1,4}))?\\.db$")
            .arg(QRegularExpression::escape(tableBaseName), kBeforeRestore),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    CopyName name;
    name.time = QDateTime::fromString(match.captured(1), kTimeFormat);
    // The pattern only counts digits, so 2026-13-40T0930 gets past it and is turned away here.
    if (!name.time.isValid())
        return std::nullopt;
    name.beforeRestore = match.hasCaptured(2);
    // At most four digits were matched, so toInt() cannot overflow.
    name.number = match.hasCaptured(3) ? match.captured(3).toInt() : 1;
    return name;
}

QString unfinishedCopyName(const QString& copyFileName, qint64 owner) {
    return QLatin1Char('.') + copyFileName + kUnfinished + QString::number(owner);
}

bool isUnfinishedCopyName(const QString& fileName) {
    // Looks for the marker anywhere after the dot, so a temporary file's "-journal" or "-wal"
    // companion is recognised too.
    return fileName.startsWith(QLatin1Char('.')) && fileName.contains(kUnfinished);
}

} // namespace tolvi
