#pragma once

#include "translation/language.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace tolvi {

// The program's command line: --help, --version, --lang and an optional settings file.
class CommandLine final {
public:
    enum class Request { Run, Help, Version, Refused };

    CommandLine();
    Q_DISABLE_COPY_MOVE(CommandLine)

    // Reads `arguments` (the program first). Help wins over version, both over a refusal,
    // so that they are answered even beside options that only the window system knows. A
    // --lang naming a language the program does not speak is refused.
    Request parse(const QStringList& arguments);

    // The language asked for with --lang; nothing when the system's language is to be used.
    std::optional<Language> language() const;

    // --tray: start in the tray (or, where the desktop has none, with no window), sending the
    // measurement week's reminders; the window opens from the tray or a reminder.
    bool startInTray() const;

    // The arguments that are not options; the first names the settings file.
    QStringList settingsArguments() const;
    QString errorText() const;
    QString helpText() const;
    // Prints the help for the last request (with Qt's options for --help-all) to standard
    // output; needs the application object, which names the program in the usage line.
    void showHelp();
    static QString versionText();

private:
    QCommandLineParser parser_;
    QCommandLineOption helpOption_;
    QCommandLineOption versionOption_;
    QCommandLineOption languageOption_;
    QCommandLineOption trayOption_;
    QString refusal_;
};

} // namespace tolvi
