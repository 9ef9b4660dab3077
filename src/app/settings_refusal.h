#pragma once

#include <QString>

class QWidget;

namespace tolvi {

// What the program says when the file named as its settings file is no settings file: the
// file, why, that nothing is written into it, what to do, and the question whether to start
// with the usual settings instead.
QString notSettingsFileMessage(const QString& path, const QString& reason);

// Asks that question in a box; true when the user chooses to start with the usual settings.
bool askToStartWithUsualSettings(const QString& path, const QString& reason,
                                 QWidget* parent = nullptr);

} // namespace tolvi
