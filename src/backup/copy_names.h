#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tolvi {

// A copy's file name says what it is: "<table>-2026-12-16T0930.DB", with "-復元前" before
// the extension for the copy of the table as it was before a restore, and "-2", "-3"... for
// a second copy within the same minute.
struct CopyName {
    QDateTime time; // to the minute
    bool beforeRestore = false;
    int number = 1;
};

QString copyFileName(const QString& tableBaseName, const CopyName& name);
// The copy's name read back; nothing for any other file (a half-written copy included).
std::optional<CopyName> parseCopyName(const QString& tableBaseName, const QString& fileName);

// The name a copy is written under until it has passed its check: hidden, and never read
// as a copy. `owner` tells the writing process's temporary files apart.
QString unfinishedCopyName(const QString& copyFileName, qint64 owner);
bool isUnfinishedCopyName(const QString& fileName);

} // namespace tolvi
