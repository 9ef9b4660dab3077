#include "command_line.h"

#include <QCoreApplication>
#include <cstdio>

namespace tolvi {

CommandLine::CommandLine()
    : helpOption_(parser_.addHelpOption())
    , versionOption_(parser_.addVersionOption())
    , languageOption_(QStringLiteral("lang"),
                      QStringLiteral("Language of the windows: ja (Japanese) or en (English). "
                                     "Default: the system's language (LANGUAGE, LANG) when the "
                                     "program speaks it, else Japanese."),
                      QStringLiteral("ja|en")) {
    // Single-dash words are whole options, as Qt's own (-platform, -reverse) are, so that
    // none of them reads as -v or -h.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.setApplicationDescription(
        QStringLiteral("カルナリオ (Tolvi): home blood-pressure readings for a family."));
    parser_.addOption(languageOption_);
    foreignOptions_.addTo(parser_);
    parser_.addPositionalArgument(
        QStringLiteral("settings-file"),
        QStringLiteral("Settings file naming the data folder and the table (default: "
                       "<program>.ini beside the program when it exists, else "
                       "~/.config/tolvi/tolvi.ini)."),
        QStringLiteral("[settings-file]"));
}

CommandLine::Request CommandLine::parse(const QStringList& arguments) {
    refusal_.clear();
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
    foreignRequest_ = foreignOptions_.requested(parser_, refusal_);
    if (!refusal_.isEmpty())
        return Request::Refused;
    return Request::Run;
}

std::optional<Language> CommandLine::language() const {
    if (!parser_.isSet(languageOption_))
        return std::nullopt;
    return languageNamed(parser_.value(languageOption_));
}

QStringList CommandLine::settingsArguments() const {
    return parser_.positionalArguments();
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
    return QStringLiteral("tolvi " TOLVI_VERSION "\n");
}

} // namespace tolvi
