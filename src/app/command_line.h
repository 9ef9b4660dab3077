#pragma once

#include "foreign_command_line.h"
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

    // The arguments that are not options; the first names the settings file.
    QStringList settingsArguments() const;
    // A run without a window that imports a file or writes FHIR, when one is asked for.
    std::optional<ForeignRequest> foreignRequest() const { return foreignRequest_; }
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
    QString refusal_;
    ForeignOptions foreignOptions_;
    std::optional<ForeignRequest> foreignRequest_;
};

} // namespace tolvi
