#pragma once

#include "backup/backup_folder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace tolvi::test {

// A list of texts written as plain literals.
inline QStringList strings(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// A clock that always says "yyyy-MM-ddThh:mm".
BackupFolder::Clock clockAt(const QString& time);
// The backup folder of the table in `folder`, under the program's default name.
BackupFolder backupsOf(const QString& folder, const QString& time);
// Every record of the table file at `path`, in key order, one "name|day|code|sys|dia|pulse|
// comment" each, read through a read-only connection of its own.
QStringList recordsIn(const QString& path);
// The names of the files in `folder`, sorted.
QStringList fileNamesIn(const QString& folder);

} // namespace tolvi::test
