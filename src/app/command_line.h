#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace tolvi {

// The program's command line: --help, --version and an optional settings file.
class CommandLine final {
public:
    enum class Request { Run, Help, Version, Refused };

    CommandLine();
    Q_DISABLE_COPY_MOVE(CommandLine)

    // Reads `arguments` (the program first). Help wins over version, both over a refusal,
    // so that they are answered even beside options that only the window system knows.
    Request parse(const QStringList& arguments);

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
};

} // namespace tolvi
