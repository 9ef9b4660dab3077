/*
 * Finds the settings file and the user's folders, and turns the file's text into typed settings
 * and back. settingsFilePath chooses the path, which the other functions take as an argument; each
 * of them opens the file anew, so nothing is remembered between calls. Values that are absent or
 * cannot be understood fall back to defaults instead of failing. Keys for blood pressure monitors
 * are built from the device address, so one section can hold several monitors and users.
 */
#include "settings.h"

#include "ini_file.h"
#include "store/table_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

namespace tolvi {
namespace {

// The folders are named after the program file, in lower case as Linux programs' folders
// are; the application name ("Tolvi") would give ~/.config/Tolvi.
const QString kFolderName = QStringLiteral("tolvi");
const QString kReferenceLinesKey = QStringLiteral("ReferenceLines");
const QString kCloseBackupFailureKey = QStringLiteral("CloseBackupFailure");
const QString kMedicineBandsKey = QStringLiteral("MedicineBands");
const QString kBluetoothSection = QStringLiteral("Bluetooth");
const QString kRemindersSection = QStringLiteral("Reminders");

// Swaps the part after the last dot and keeps the dot itself: "tolvi.exe" loses its three letters
// and becomes "tolvi.ini", while "tolvi" has no suffix and gets ".ini" appended.
QString portableSettingsFilePath(const QString& programFilePath) {
    const QFileInfo program(programFilePath);
    const QString suffix = program.suffix();
    if (suffix.isEmpty())
        return programFilePath + QStringLiteral(".ini");
    return programFilePath.left(programFilePath.size() - suffix.size()) + QStringLiteral("ini");
}

// The path is cleaned so that defaultDataFolder can compare it as plain text.
QString inUserFolder(QStandardPaths::StandardLocation location, const QString& name) {
    return QDir::cleanPath(QStandardPaths::writableLocation(location) + QLatin1Char('/') + name);
}

// Missing parent folders are made too, and a folder that already exists counts as success, so
// calling this at every start does no harm.
void makeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        throw std::runtime_error((path + QStringLiteral(": ") +
                                  QCoreApplication::translate("Settings", "フォルダを作れません。"))
                                     .toStdString());
}

// Accepts the hour with one or two digits, so "7:05" and "07:05" read alike, and ignores blanks
// around the value. Text such as "25:00" gives no valid time and so yields the fallback. Keys
// outside the Bluetooth section need the section passed explicitly.
QTime readTime(const IniFile& ini, const QString& key, QTime fallback,
               const QString& section = kBluetoothSection) {
    const QTime time = QTime::fromString(ini.readString(section, key, QString()).trimmed(),
                                         QStringLiteral("H:mm"));
    return time.isValid() ? time : fallback;
}

// "Person_C01122334455_1": the address's hexadecimal digits and the user number, so the key
// holds nothing an INI line could misread.
QString monitorKey(const QString& kind, const QString& address) {
    // Separators are dropped and letters put in upper case, so "c0:11:22:33:44:55" and
    // "C0:11:22:33:44:55" lead to the same key, "C01122334455" after the kind.
    QString digits;
    for (const QChar c : address) {
        if (c.isDigit() || (c.toUpper() >= u'A' && c.toUpper() <= u'F'))
            digits.append(c.toUpper());
    }
    return kind + u'_' + digits;
}

// For values kept per user of a monitor; the form without a number serves values kept once per
// monitor.
QString monitorKey(const QString& kind, const QString& address, int userId) {
    return monitorKey(kind, address) + u'_' + QString::number(userId);
}

QString monitorPersonKey(const QString& address, int userId) {
    return monitorKey(QStringLiteral("Person"), address, userId);
}

} // namespace

// An argument wins even when no such file exists yet, whereas the portable file counts only when
// it is there.
QString settingsFilePath(const QStringList& arguments, const QString& programFilePath) {
    if (!arguments.isEmpty())
        return QFileInfo(arguments.first()).absoluteFilePath();
    const QString portable = portableSettingsFilePath(programFilePath);
    // isFile rather than exists: a folder that happens to have this name does not make the setup
    // portable.
    if (QFileInfo(portable).isFile())
        return portable;
    return userSettingsFilePath();
}

QString userSettingsFilePath() {
    return inUserFolder(QStandardPaths::GenericConfigLocation,
                        kFolderName + QLatin1Char('/') + kFolderName + QStringLiteral(".ini"));
}

QString userDataFolder() {
    return inUserFolder(QStandardPaths::GenericDataLocation, kFolderName);
}

QString defaultDataFolder(const QString& settingsPath, const QString& programFolder) {
    // Both sides are absolute and cleaned, so a path written with "." or ".." still matches the
    // user's file. Symbolic links are not resolved, so the same file reached through a link counts
    // as another one and gets the program's folder.
    if (QDir::cleanPath(QFileInfo(settingsPath).absoluteFilePath()) == userSettingsFilePath())
        return userDataFolder();
    return programFolder;
}

void prepareUserFolders() {
    const QString settingsPath = userSettingsFilePath();
    // The folder has to exist before the settings file can be written into it. A settings file
    // already there is left untouched.
    makeFolder(QFileInfo(settingsPath).path());
    makeFolder(userDataFolder());
    if (!QFileInfo::exists(settingsPath))
        writeTableSettings(settingsPath, {userDataFolder(), kDefaultTableName});
}

QStringList templateFolders(const QString& programFolder) {
    // The macro is a string literal joined to "/" at compile time; cleaning the result folds any
    // ".." steps in it.
    return {programFolder,
            QDir::cleanPath(programFolder + QStringLiteral("/" TOLVI_TEMPLATES_FROM_PROGRAM))};
}

TableSettings readTableSettings(const QString& settingsPath, const QString& programFolder) {
    const IniFile ini(settingsPath);
    const QString fallback = defaultDataFolder(settingsPath, programFolder);
    TableSettings settings;
    settings.databaseName =
        ini.readString(kSettingsSection, QStringLiteral("DatabaseName"), fallback);
    // The fallback given to readString covers an absent key only, so a key that is present without
    // a value is caught here.
    if (settings.databaseName.isEmpty())
        settings.databaseName = fallback;
    settings.tableName =
        ini.readString(kSettingsSection, QStringLiteral("TableName"), kDefaultTableName);
    return settings;
}

void writeTableSettings(const QString& settingsPath, const TableSettings& settings) {
    IniFile ini(settingsPath);
    ini.writeString(kSettingsSection, QStringLiteral("DatabaseName"), settings.databaseName);
    ini.writeString(kSettingsSection, QStringLiteral("TableName"), settings.tableName);
}

namespace {

// Text that is not a whole number counts as off: "1" and "-1" turn the switch on, "0", "yes" and
// an absent key do not.
bool readSwitch(const QString& settingsPath, const QString& key) {
    const IniFile ini(settingsPath);
    bool isNumber = false;
    const int value = ini.readString(kSettingsSection, key, QString()).toInt(&isNumber);
    return isNumber && value != 0;
}

void writeSwitch(const QString& settingsPath, const QString& key, bool on) {
    IniFile ini(settingsPath);
    // A file whose owner never turned the switch on keeps just the keys it had.
    const QString absent = QStringLiteral("\n");
    // A value takes one line and cannot hold a line break, so getting this text back proves that
    // the key is absent. A key that is present, even with an empty value, is overwritten with 0.
    if (!on && ini.readString(kSettingsSection, key, absent) == absent)
        return;
    ini.writeString(kSettingsSection, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

bool readReferenceLinesShown(const QString& settingsPath) {
    return readSwitch(settingsPath, kReferenceLinesKey);
}

void writeReferenceLinesShown(const QString& settingsPath, bool shown) {
    writeSwitch(settingsPath, kReferenceLinesKey, shown);
}

bool readMedicineBandsShown(const QString& settingsPath) {
    return readSwitch(settingsPath, kMedicineBandsKey);
}

void writeMedicineBandsShown(const QString& settingsPath, bool shown) {
    writeSwitch(settingsPath, kMedicineBandsKey, shown);
}

QString readCloseBackupFailure(const QString& settingsPath) {
    return IniFile(settingsPath).readString(kSettingsSection, kCloseBackupFailureKey, QString());
}

void writeCloseBackupFailure(const QString& settingsPath, const QString& failure) {
    IniFile ini(settingsPath);
    // Nothing to say and nothing stored: the file is not touched. An earlier failure, however, is
    // overwritten with the empty text, so that it is not reported again.
    if (failure.isEmpty() && ini.readString(kSettingsSection, kCloseBackupFailureKey, {}).isEmpty())
        return;
    // One line of the file: a message's own line breaks become spaces.
    QString line = failure;
    // Each character is replaced by itself, so a "\r\n" pair becomes two spaces.
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    ini.writeString(kSettingsSection, kCloseBackupFailureKey, line);
}

BackupSettings readBackupSettings(const QString& settingsPath, const QString& dataFolder) {
    const IniFile ini(settingsPath);
    BackupSettings settings;
    const QString folder = ini.readString(kSettingsSection, QStringLiteral("BackupFolder"), {});
    // absoluteFilePath leaves an absolute folder as it is and puts a relative one under
    // dataFolder: "copies" with "/data" gives "/data/copies".
    settings.folder = QDir::cleanPath(
        QDir(dataFolder).absoluteFilePath(folder.isEmpty() ? QStringLiteral("backups") : folder));
    // Only the exact text "0", blanks aside, turns the copies off; "00" or "off" leaves them on.
    // readSwitch cannot be used here, since it treats an absent key as off.
    settings.automatic =
        ini.readString(kSettingsSection, QStringLiteral("Backups"), {}).trimmed() != u"0";
    return settings;
}

MonitorSlotTimes readMonitorSlotTimes(const QString& settingsPath) {
    const IniFile ini(settingsPath);
    const MonitorSlotTimes defaults;
    MonitorSlotTimes times{readTime(ini, QStringLiteral("MorningStarts"), defaults.morningStarts),
                           readTime(ini, QStringLiteral("EveningStarts"), defaults.eveningStarts)};
    // Compared after the defaults are filled in, so a single key can cause this:
    // MorningStarts=12:00 without EveningStarts makes both 12:00, and both times go back to 04:00
    // and 12:00. Equal times would leave no span between the two starts.
    if (times.morningStarts == times.eveningStarts)
        return defaults;
    return times;
}

QString readMonitorPerson(const QString& settingsPath, const QString& address, int userId) {
    const IniFile ini(settingsPath);
    return ini.readString(kBluetoothSection, monitorPersonKey(address, userId), QString());
}

void writeMonitorPerson(const QString& settingsPath, const QString& address, int userId,
                        const QString& person) {
    IniFile ini(settingsPath);
    ini.writeString(kBluetoothSection, monitorPersonKey(address, userId), person);
}

// Uses the same address and user number as the person's key; the prefix "Readings" keeps the two
// entries apart.
QString readMonitorReadings(const QString& settingsPath, const QString& address, int userId) {
    const IniFile ini(settingsPath);
    return ini.readString(kBluetoothSection,
                          monitorKey(QStringLiteral("Readings"), address, userId), QString());
}

void writeMonitorReadings(const QString& settingsPath, const QString& address, int userId,
                          const QString& readings) {
    IniFile ini(settingsPath);
    ini.writeString(kBluetoothSection, monitorKey(QStringLiteral("Readings"), address, userId),
                    readings);
}

QString readMonitorRecords(const QString& settingsPath, const QString& address) {
    const IniFile ini(settingsPath);
    // The key carries no user number, because one text holds the numbers of all the monitor's
    // users.
    return ini.readString(kBluetoothSection, monitorKey(QStringLiteral("Records"), address),
                          QString());
}

void writeMonitorRecords(const QString& settingsPath, const QString& address,
                         const QString& numbers) {
    IniFile ini(settingsPath);
    ini.writeString(kBluetoothSection, monitorKey(QStringLiteral("Records"), address), numbers);
}

ReminderSettings readReminderSettings(const QString& settingsPath) {
    const IniFile ini(settingsPath);
    const ReminderTimes defaults;
    ReminderSettings settings;
    // The section is named for both times, as readTime would otherwise look under Bluetooth. Each
    // time falls back by itself, so one unreadable key does not disturb the other.
    settings.times = {
        readTime(ini, QStringLiteral("Morning"), defaults.morning, kRemindersSection),
        readTime(ini, QStringLiteral("Evening"), defaults.evening, kRemindersSection)};
    // Stricter than readSwitch: only "1" turns this on, and another number such as "2" leaves it
    // off.
    settings.closeToTray =
        ini.readString(kRemindersSection, QStringLiteral("CloseToTray"), {}).trimmed() == u"1";
    return settings;
}

// Unlike writeSwitch, this writes 0 even when the key was absent.
void writeCloseToTray(const QString& settingsPath, bool closeToTray) {
    IniFile ini(settingsPath);
    ini.writeString(kRemindersSection, QStringLiteral("CloseToTray"),
                    closeToTray ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace tolvi
