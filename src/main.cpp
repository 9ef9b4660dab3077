#include "about/program_picture.h"
#include "app/application.h"
#include "app/command_line.h"
#include "app/ini_file.h"
#include "app/main_window.h"
#include "app/report_runner.h"
#include "app/settings.h"
#include "app/settings_refusal.h"
#include "app/windows.h"
#include "editing/clock.h"
#include "store/file_size_limit.h"
#include "translation/language.h"

#include <QIcon>
#include <QLocale>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char** argv) {
    tolvi::letWritesFailAtFileSizeLimit();
    tolvi::CommandLine commandLine;
    // Help and version are answered before the window system is reached, so they work
    // without a display.
    switch (commandLine.parse(argumentsOf(argc, argv))) {
    case tolvi::CommandLine::Request::Help: {
        const QCoreApplication textOnly(argc, argv);
        commandLine.showHelp();
        return 0;
    }
    case tolvi::CommandLine::Request::Version:
        print(stdout, tolvi::CommandLine::versionText());
        return 0;
    default:
        break;
    }
    // A report, an import or a FHIR export from the command line shows no window (nor does
    // its refusal), so it needs no display either.
    if ((commandLine.namesReport() || commandLine.namesForeignRun()) &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    if (const auto request = commandLine.foreignRequest()) {
        const QCoreApplication textOnly(argc, argv);
        const tolvi::ProgramTranslations translations(
            commandLine.language().value_or(tolvi::languageFor(QLocale::system())));
        try {
            const QString settingsPath = tolvi::settingsFilePath(
                commandLine.settingsArguments(), QCoreApplication::applicationFilePath());
            if (settingsPath == tolvi::userSettingsFilePath())
                tolvi::prepareUserFolders();
            return tolvi::runForeignRequest(*request, settingsPath);
        } catch (const std::exception& e) {
            print(stderr, QString::fromUtf8(e.what()) + QLatin1Char('\n'));
            return 1;
        }
    }

    tolvi::TolviApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.tolvi"));
    QGuiApplication::setWindowIcon(QIcon(tolvi::programPicture(64, 64)));
    // Qt has now taken its own options (-platform, -style, ...) out of the arguments.
    if (commandLine.parse(QCoreApplication::arguments()) == tolvi::CommandLine::Request::Refused) {
        print(stderr, commandLine.errorText() + QLatin1Char('\n') + commandLine.helpText());
        return 1;
    }
    // Lives past the windows, so that a failure's box speaks the chosen language too.
    std::optional<tolvi::ProgramTranslations> translations;
    if (commandLine.parse(QCoreApplication::arguments()) == tolvi::CommandLine::Request::Report) {
        try {
            translations.emplace(
                commandLine.language().value_or(tolvi::languageFor(QLocale::system())));
            tolvi::writeRequestedReport(
                commandLine.reportRequest(),
                tolvi::settingsFilePath(commandLine.settingsArguments(),
                                        QCoreApplication::applicationFilePath()),
                tolvi::currentDateTime().date());
            return 0;
        } catch (const std::exception& e) {
            print(stderr, QString::fromUtf8(e.what()) + QLatin1Char('\n'));
            return 1;
        }
    }
    try {
        translations.emplace(
            commandLine.language().value_or(tolvi::languageFor(QLocale::system())));
        QString settingsPath = tolvi::settingsFilePath(commandLine.settingsArguments(),
                                                       QCoreApplication::applicationFilePath());
        // A file named as the settings file that is none (the table itself, a binary or a
        // huge file) is never read as one, nor written.
        if (!commandLine.settingsArguments().isEmpty()) {
            const QString reason = tolvi::notSettingsFileReason(settingsPath);
            if (!reason.isEmpty()) {
                if (!tolvi::askToStartWithUsualSettings(settingsPath, reason))
                    return 0;
                settingsPath = tolvi::settingsFilePath({}, QCoreApplication::applicationFilePath());
            }
        }
        if (settingsPath == tolvi::userSettingsFilePath())
            tolvi::prepareUserFolders();
        tolvi::Windows windows = tolvi::createWindows(settingsPath);
        if (commandLine.startInTray())
            windows.mainWindow->startInTray();
        else
            windows.mainWindow->show();
        return app.exec();
    } catch (const std::exception& e) {
        // A failure while the windows are made is shown, and the program ends normally.
        tolvi::showExceptionBox(QString::fromUtf8(e.what()));
    }
    return 0;
}
