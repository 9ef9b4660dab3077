#pragma once

#include "foreign_command_line.h"
#include "translation/language.h"

#include <QCommandLineParser>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tolvi {

// What --report asks for: the person, the file to write and, when given, the period.
struct ReportRequest {
    QString name;
    QString pdfPath;
    std::optional<QDate> from;
    std::optional<QDate> to;
};

// The program's command line: --help, --version, --lang, --report and an optional settings
// file.
class CommandLine final {
public:
    enum class Request { Run, Help, Version, Report, Refused };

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

    // The arguments that are not options; the first names the settings file. For a report,
    // the arguments after the report's file.
    QStringList settingsArguments() const;
    // The report asked for; only for Request::Report.
    ReportRequest reportRequest() const;
    // The last command line named --report, --from or --to, refused or not: it needs no
    // window, so no display either.
    bool namesReport() const;
    // A run without a window that imports a file or writes FHIR, when one is asked for.
    std::optional<ForeignRequest> foreignRequest() const { return foreignRequest_; }
    // The last command line named --import, --export-fhir or --person, refused or not: such a
    // run shows no window.
    bool namesForeignRun() const { return foreignOptions_.named(parser_); }
    QString errorText() const;
    QString helpText() const;
    // Prints the help for the last request (with Qt's options for --help-all) to standard
    // output; needs the application object, which names the program in the usage line.
    void showHelp();
    static QString versionText();

private:
    Request parseReport();

    QCommandLineParser parser_;
    QCommandLineOption helpOption_;
    QCommandLineOption versionOption_;
    QCommandLineOption languageOption_;
    QCommandLineOption reportOption_;
    QCommandLineOption fromOption_;
    QCommandLineOption toOption_;
    QCommandLineOption trayOption_;
    QString refusal_;
    ReportRequest report_;
    ForeignOptions foreignOptions_;
    std::optional<ForeignRequest> foreignRequest_;
};

} // namespace tolvi
