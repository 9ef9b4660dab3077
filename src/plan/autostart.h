#pragma once

#include <QString>
#include <QStringList>

namespace tolvi {

// The XDG autostart entry that starts the program with the session, in its tray:
// $XDG_CONFIG_HOME/autostart/tolvi.desktop (~/.config/autostart when the variable is unset
// or not an absolute path).
QString autostartEntryPath();

// The entry's text: the program started with `arguments` (e.g. --tray and a settings file),
// each quoted as the desktop entry format wants.
QString autostartEntryText(const QString& programPath, const QStringList& arguments);

// Writes the entry (checked: the old one is replaced only once the new one is on disk) or
// removes it; both throw std::runtime_error with a message naming the file.
void writeAutostartEntry(const QString& programPath, const QStringList& arguments);
void removeAutostartEntry();
bool hasAutostartEntry();

} // namespace tolvi
