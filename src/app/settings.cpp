#include "settings.h"

#include "ini_file.h"
#include "store/table_files.h"

#include <QFileInfo>

namespace tolvi {

QString settingsFilePath(const QStringList& arguments, const QString& programFilePath) {
    if (!arguments.isEmpty())
        return QFileInfo(arguments.first()).absoluteFilePath();
    const QFileInfo program(programFilePath);
    const QString suffix = program.suffix();
    if (suffix.isEmpty())
        return programFilePath + QStringLiteral(".ini");
    return programFilePath.left(programFilePath.size() - suffix.size()) + QStringLiteral("ini");
}

TableSettings readTableSettings(const QString& settingsPath, const QString& programFolder) {
    const IniFile ini(settingsPath);
    TableSettings settings;
    settings.databaseName =
        ini.readString(kSettingsSection, QStringLiteral("DatabaseName"), programFolder);
    if (settings.databaseName.isEmpty())
        settings.databaseName = programFolder;
    settings.tableName =
        ini.readString(kSettingsSection, QStringLiteral("TableName"), kDefaultTableName);
    return settings;
}

void writeTableSettings(const QString& settingsPath, const TableSettings& settings) {
    IniFile ini(settingsPath);
    ini.writeString(kSettingsSection, QStringLiteral("DatabaseName"), settings.databaseName);
    ini.writeString(kSettingsSection, QStringLiteral("TableName"), settings.tableName);
}

} // namespace tolvi
