#pragma once

#include "plan/measurement_week.h"

#include <QString>
#include <QStringList>
#include <QTime>

namespace tolvi {

// Where the table lives, as the settings file names it.
struct TableSettings {
    QString databaseName;
    QString tableName;
};

inline const QString kSettingsSection = QStringLiteral("Config");

// The settings file in force, `arguments` excluding the program itself:
// - the first argument when there is one, made absolute against the working folder;
// - else the program file's path with ".ini" in place of its extension (appended when it
//   has none), when that file exists: a portable setup that keeps everything beside the
//   program;
// - else the user's settings file (userSettingsFilePath).
QString settingsFilePath(const QStringList& arguments, const QString& programFilePath);

// "tolvi/tolvi.ini" in the user's configuration folder (~/.config/tolvi/tolvi.ini).
QString userSettingsFilePath();

// "tolvi" in the user's data folder (~/.local/share/tolvi): the readings of an installed
// program.
QString userDataFolder();

// What an absent or empty DatabaseName means for the settings file at `settingsPath`: the
// user's data folder for the user's settings file, else the program's folder.
QString defaultDataFolder(const QString& settingsPath, const QString& programFolder);

// Makes the user's configuration and data folders and, when it is missing, the user's
// settings file with the default values; throws with a message naming what could not be
// made.
void prepareUserFolders();

// The folders that may hold the table templates besides the data folder: the program's
// folder (a build tree) and the installed program's shared data folder
// (<prefix>/share/tolvi beside <prefix>/bin).
QStringList templateFolders(const QString& programFolder);

// Reads the two keys; an absent or empty DatabaseName gives defaultDataFolder(), an absent
// TableName the default table name, an empty one stays empty. A missing file reads as if
// both keys were absent; a file that is there but cannot be read throws std::runtime_error
// naming it.
TableSettings readTableSettings(const QString& settingsPath, const QString& programFolder);

// Writes both keys, leaving every other line of the file as it was; throws on failure.
void writeTableSettings(const QString& settingsPath, const TableSettings& settings);

// Whether the chart shows its reference lines (key ReferenceLines): a whole number other
// than 0 shows them; an absent key, 0 or any other text hides them. Reading fails as
// readTableSettings does.
bool readReferenceLinesShown(const QString& settingsPath);
// Writes the key as 1 or 0, leaving every other line of the file as it was; an absent key
// stays absent while the lines are hidden. Throws on failure.
void writeReferenceLinesShown(const QString& settingsPath, bool shown);
// The same for the medicine bands on the chart (key MedicineBands).
bool readMedicineBandsShown(const QString& settingsPath);
void writeMedicineBandsShown(const QString& settingsPath, bool shown);

// The failure of the copy made as the program last closed (key CloseBackupFailure), said at
// the next start once the window has gone: empty when there was none. Writing an empty
// text to a file without the key leaves the file as it was. Both throw as above.
QString readCloseBackupFailure(const QString& settingsPath);
void writeCloseBackupFailure(const QString& settingsPath, const QString& failure);

// Where the table's copies go and whether the program makes them by itself.
struct BackupSettings {
    QString folder;
    bool automatic = true;
};

// Reads the keys BackupFolder (absent or empty: "backups" in `dataFolder`; a relative path
// is taken from `dataFolder`) and Backups (0 turns the automatic copies off; absent or any
// other value leaves them on). Reading fails as readTableSettings does.
BackupSettings readBackupSettings(const QString& settingsPath, const QString& dataFolder);

// Where a monitor's readings fall between morning and evening (section [Bluetooth], keys
// MorningStarts and EveningStarts, "hh:mm"). An absent or unreadable key, or two equal
// times, gives the defaults 04:00 and 12:00. Reading fails as readTableSettings does.
struct MonitorSlotTimes {
    QTime morningStarts{4, 0};
    QTime eveningStarts{12, 0};
};
MonitorSlotTimes readMonitorSlotTimes(const QString& settingsPath);

// The person a monitor's readings went to last, per monitor (its Bluetooth address) and the
// user number the monitor gives its readings (255 when it gives none); empty when none is
// remembered. Kept in the section [Bluetooth] under a key made of the address and the number
// only, so that no name ever becomes part of a key.
QString readMonitorPerson(const QString& settingsPath, const QString& address, int userId);
void writeMonitorPerson(const QString& settingsPath, const QString& address, int userId,
                        const QString& person);
// The readings stored from a monitor's user, in the text form of bluetooth::rememberedText
// (key "Readings_C01122334455_1"); empty when none.
QString readMonitorReadings(const QString& settingsPath, const QString& address, int userId);
void writeMonitorReadings(const QString& settingsPath, const QString& address, int userId,
                          const QString& readings);
// The last record sequence numbers stored from a monitor's users, in the text form of
// bluetooth::recordNumbersText (key "Records_C01122334455").
QString readMonitorRecords(const QString& settingsPath, const QString& address);
void writeMonitorRecords(const QString& settingsPath, const QString& address,
                         const QString& numbers);

// The measurement week's reminders (section [Reminders]): the times a plan's reminders ask
// at unless it sets its own (keys Morning and Evening, "hh:mm"; absent or unreadable: 07:00
// and 21:30), and whether closing the window keeps the program in the tray (CloseToTray=1;
// off by default). Reading fails as readTableSettings does.
struct ReminderSettings {
    ReminderTimes times;
    bool closeToTray = false;
};
ReminderSettings readReminderSettings(const QString& settingsPath);
// Writes CloseToTray as 1 or 0, leaving every other line as it was; throws on failure.
void writeCloseToTray(const QString& settingsPath, bool closeToTray);

} // namespace tolvi
