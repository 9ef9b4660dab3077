#pragma once

#include <QString>
#include <QStringList>

namespace tolvi {

// Where the table lives, as the settings file names it.
struct TableSettings {
    QString databaseName;
    QString tableName;
};

inline const QString kSettingsSection = QStringLiteral("Config");

// The settings file in force: the first command-line argument when there is one (made
// absolute against the working folder), else the program file's path with ".ini" in place of
// its extension (appended when it has none). `arguments` excludes the program itself.
QString settingsFilePath(const QStringList& arguments, const QString& programFilePath);

// Reads the two keys; an absent or empty DatabaseName gives the program folder, an absent
// TableName the default table name, an empty one stays empty. A missing file reads as if
// both keys were absent; a file that is there but cannot be read throws std::runtime_error
// naming it.
TableSettings readTableSettings(const QString& settingsPath, const QString& programFolder);

// Writes both keys, leaving every other line of the file as it was; throws on failure.
void writeTableSettings(const QString& settingsPath, const TableSettings& settings);

} // namespace tolvi
