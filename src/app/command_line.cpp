/*
 * Turns the argument list into one kind of request and keeps its details for later queries. The
 * constructor registers the options with Qt's parser; parse() then settles the kind in a fixed
 * order, leaving the report's details to parseReport() and the import and export options to
 * foreignOptions_. The query methods read the parser's state or the fields filled by parse(), so
 * parse() has to come first. A refusal found here leaves its text in refusal_, one found by Qt
 * stays in the parser, and errorText() picks between them.
 */
#include "command_line.h"

#include <QCoreApplication>
#include <cstdio>

namespace tolvi {

// The class declares parser_ ahead of the options, so it already exists when addHelpOption() and
// addVersionOption() are called on it here. Those two register at once; the other options wait for
// the body.
CommandLine::CommandLine()
    : helpOption_(parser_.addHelpOption())
    , versionOption_(parser_.addVersionOption())
    , languageOption_(QStringLiteral("lang"),
                      QStringLiteral("Language of the windows: ja (Japanese) or en (English). "
                                     "Default: the system's language (LANGUAGE, LANG) when the "
                                     "program speaks it, else Japanese."),
                      QStringLiteral("ja|en"))
    , reportOption_(QStringLiteral("report"),
                    QStringLiteral("Write the doctor's report of the person NAME as PDF to the "
                                   "file given after the name (tolvi --report NAME FILE.pdf "
                                   "[settings-file]) and exit, without a window. Default period: "
                                   "the most recent seven days with a morning reading and seven "
                                   "with an evening reading within the last 28 days."),
                    QStringLiteral("NAME"))
    , fromOption_(QStringLiteral("from"),
                  QStringLiteral("With --report: the period's first day (YYYY-MM-DD)."),
                  QStringLiteral("YYYY-MM-DD"))
    , toOption_(QStringLiteral("to"),
                QStringLiteral("With --report: the period's last day (YYYY-MM-DD); default: "
                               "today with --from, else the default period."),
                QStringLiteral("YYYY-MM-DD"))
    , trayOption_(QStringLiteral("tray"),
                  QStringLiteral("Start in the tray without the window, sending the measurement "
                                 "week's reminders.")) {
    // Single-dash words are whole options, as Qt's own (-platform, -reverse) are, so that
    // none of them reads as -v or -h.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.setApplicationDescription(
        QStringLiteral("カルナリオ (Tolvi): home blood-pressure readings for a family."));
    parser_.addOption(languageOption_);
    parser_.addOption(reportOption_);
    parser_.addOption(fromOption_);
    parser_.addOption(toOption_);
    foreignOptions_.addTo(parser_);
    parser_.addOption(trayOption_);
    // This feeds the help text and does not limit the positional arguments: a report's PDF file is
    // one too.
    parser_.addPositionalArgument(
        QStringLiteral("settings-file"),
        QStringLiteral("Settings file naming the data folder and the table (default: "
                       "<program>.ini beside the program when it exists, else "
                       "~/.config/tolvi/tolvi.ini)."),
        QStringLiteral("[settings-file]"));
}

CommandLine::Request CommandLine::parse(const QStringList& arguments) {
    refusal_.clear();
    // The result is held back until help and version have been looked for; Qt records the options
    // it knows even when it meets one it does not.
    const bool parsed = parser_.parse(arguments);
    if (parser_.isSet(helpOption_) || parser_.isSet(QStringLiteral("help-all")))
        return Request::Help;
    if (parser_.isSet(versionOption_))
        return Request::Version;
    if (!parsed)
        return Request::Refused;
    if (parser_.isSet(languageOption_) && !language()) {
        refusal_ = QStringLiteral("Unknown language '%1' for --lang: use ja or en.")
                       .arg(parser_.value(languageOption_));
        return Request::Refused;
    }
    // An empty result means either no request or a refused one; refusal_, cleared at the start,
    // tells which.
    foreignRequest_ = foreignOptions_.requested(parser_, refusal_);
    if (!refusal_.isEmpty())
        return Request::Refused;
    if (parser_.isSet(reportOption_)) {
        if (foreignRequest_) {
            refusal_ = QStringLiteral("--report cannot be given with --import or --export-fhir.");
            // The request is already stored, so it is dropped to keep foreignRequest() from
            // offering a refused run.
            foreignRequest_.reset();
            return Request::Refused;
        }
        return parseReport();
    }
    if (parser_.isSet(fromOption_) || parser_.isSet(toOption_)) {
        refusal_ = QStringLiteral("--from and --to choose the period of --report.");
        return Request::Refused;
    }
    // An import or export ends here as well: the caller learns of it from foreignRequest(), not
    // from the kind returned.
    return Request::Run;
}

CommandLine::Request CommandLine::parseReport() {
    // Starting afresh drops the days of an earlier call, since the loop below skips options that
    // are not set.
    report_ = {};
    report_.name = parser_.value(reportOption_);
    const QStringList positional = parser_.positionalArguments();
    if (report_.name.isEmpty() || positional.isEmpty()) {
        refusal_ = QStringLiteral("--report needs a person's name and the PDF file to write: "
                                  "tolvi --report NAME FILE.pdf [settings-file]");
        return Request::Refused;
    }
    report_.pdfPath = positional.front();
    for (const auto& [option, day] :
         {std::pair{&fromOption_, &report_.from}, std::pair{&toOption_, &report_.to}}) {
        if (!parser_.isSet(*option))
            continue;
        const QString text = parser_.value(*option);
        const QDate parsed = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // The length test holds out for two-digit months and days: 2024-3-5 has 8 characters and
        // is refused however fromString() reads it.
        if (!parsed.isValid() || text.size() != 10) {
            refusal_ = QStringLiteral("--%1 %2 is not a day: write YYYY-MM-DD.")
                           .arg(option->names().front(), text);
            return Request::Refused;
        }
        *day = parsed;
    }
    // Equal days pass and give a period of one day. A day left out stays empty; no default is
    // filled in here.
    if (report_.from && report_.to && *report_.from > *report_.to) {
        refusal_ = QStringLiteral("--from %1 lies after --to %2.")
                       .arg(report_.from->toString(Qt::ISODate), report_.to->toString(Qt::ISODate));
        return Request::Refused;
    }
    return Request::Report;
}

bool CommandLine::namesReport() const {
    return parser_.isSet(reportOption_) || parser_.isSet(fromOption_) || parser_.isSet(toOption_);
}

ReportRequest CommandLine::reportRequest() const {
    return report_;
}

std::optional<Language> CommandLine::language() const {
    if (!parser_.isSet(languageOption_))
        return std::nullopt;
    return languageNamed(parser_.value(languageOption_));
}

bool CommandLine::startInTray() const {
    return parser_.isSet(trayOption_);
}

QStringList CommandLine::settingsArguments() const {
    QStringList arguments = parser_.positionalArguments();
    // A report's first positional argument is its PDF: for --report NAME a.pdf my.ini the parser
    // lists a.pdf and my.ini, NAME being the option's value, and my.ini is left.
    if (parser_.isSet(reportOption_) && !arguments.isEmpty())
        arguments.removeFirst();
    return arguments;
}

QString CommandLine::errorText() const {
    return refusal_.isEmpty() ? parser_.errorText() : refusal_;
}

QString CommandLine::helpText() const {
    return parser_.helpText();
}

void CommandLine::showHelp() {
    // Only Qt's own handling lists Qt's options; it prints and ends the program.
    if (parser_.isSet(QStringLiteral("help-all")))
        parser_.process(QCoreApplication::arguments());
    std::fputs(helpText().toLocal8Bit().constData(), stdout);
}

QString CommandLine::versionText() {
    // TOLVI_VERSION has to be a string literal, as the compiler joins it to its neighbours. The
    // line feed is already included.
    return QStringLiteral("tolvi " TOLVI_VERSION "\n");
}

} // namespace tolvi
