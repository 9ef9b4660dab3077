/*
 * Hands argument lists to the command-line parser, checks the request it returns, then reads what
 * the parser object holds: settings arguments, tray flag, language, report request or error text.
 * Those answers describe the list parsed last, so parse comes before each of them. Three of the
 * checks are tables: a slot ending in _data fills rows, and Qt Test runs the slot of the same name
 * once for each row. The table of system languages goes past the parser and asks languageFor
 * directly.
 */
#include "app/command_line.h"

#include <QTest>

using Request = tolvi::CommandLine::Request;
using tolvi::Language;

// Lets an optional language be a column of a test table. The macro specialises a template of Qt's
// own, so it stands at global scope and names the type in full.
Q_DECLARE_METATYPE(std::optional<tolvi::Language>)

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A refused row still fills the third column, since a row needs a value for each column, but
    // requests() does not compare it.
    void requests_data() {
        QTest::addColumn<QStringList>("arguments"); // after the program's own name
        QTest::addColumn<Request>("request");
        QTest::addColumn<QStringList>("settingsArguments");
        QTest::newRow("none") << QStringList() << Request::Run << QStringList();
        QTest::newRow("settings file") << QStringList{QStringLiteral("家族.ini")} << Request::Run
                                       << QStringList{QStringLiteral("家族.ini")};
        QTest::newRow("further arguments are kept for the caller to ignore")
            << QStringList{QStringLiteral("a.ini"), QStringLiteral("b")} << Request::Run
            << QStringList{QStringLiteral("a.ini"), QStringLiteral("b")};
        // After -- each argument is a plain one, so --help is a file name here and the program
        // runs. The -- itself is not handed on.
        QTest::newRow("a file named like an option after --")
            << QStringList{QStringLiteral("--"), QStringLiteral("--help")} << Request::Run
            << QStringList{QStringLiteral("--help")};
        for (const char* option : {"--help", "-h"})
            QTest::newRow(option) << QStringList{QString::fromLatin1(option)} << Request::Help
                                  << QStringList();
        for (const char* option : {"--version", "-v"})
            QTest::newRow(option) << QStringList{QString::fromLatin1(option)} << Request::Version
                                  << QStringList();
        // --version stands first in the list, so the row shows that the order of the two does not
        // decide.
        QTest::newRow("help wins over version")
            << QStringList{QStringLiteral("--version"), QStringLiteral("--help")} << Request::Help
            << QStringList();
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--colour")} << Request::Refused << QStringList();
        // The parser accepts -platform but does not know that a value follows. So offscreen counts
        // as a plain argument and turns up among the settings arguments.
        QTest::newRow("version beside the window system's options")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                           QStringLiteral("-v")}
            << Request::Version << QStringList{QStringLiteral("offscreen")};
        // Read letter by letter, -reverse would contain -v. Taken as one word it is an unknown
        // option, and the request is refused.
        QTest::newRow("a window system option is not read as letters")
            << QStringList{QStringLiteral("-reverse")} << Request::Refused << QStringList();
    }
    // A new parser for each row keeps one row's result out of the next. After a refusal only the
    // request itself is compared.
    void requests() {
        QFETCH(QStringList, arguments);
        QFETCH(Request, request);
        QFETCH(QStringList, settingsArguments);
        tolvi::CommandLine commandLine;
        QCOMPARE(commandLine.parse(QStringList{QStringLiteral("tolvi")} + arguments), request);
        if (request != Request::Refused)
            QCOMPARE(commandLine.settingsArguments(), settingsArguments);
    }

    // The autostart entry's command: the tray, and the settings file it was made with.
    void trayIsAskedForBesideTheSettingsFile() {
        tolvi::CommandLine commandLine;
        // The file name holds a space, a percent sign and Japanese characters, and has to come
        // back as one argument, unchanged.
        QCOMPARE(commandLine.parse({QStringLiteral("tolvi"), QStringLiteral("--tray"),
                                    QStringLiteral("/home/me/家族 100%.ini")}),
                 Request::Run);
        QVERIFY(commandLine.startInTray());
        QCOMPARE(commandLine.settingsArguments(),
                 QStringList{QStringLiteral("/home/me/家族 100%.ini")});
        // The same object parses a second list without --tray. The flag has to fall back to false,
        // so nothing of the first parse may remain.
        QCOMPARE(commandLine.parse({QStringLiteral("tolvi")}), Request::Run);
        QVERIFY(!commandLine.startInTray());
    }

    void refusalNamesTheOption() {
        tolvi::CommandLine commandLine;
        commandLine.parse({QStringLiteral("tolvi"), QStringLiteral("--colour")});
        // The name is looked for without its dashes, which leaves the wording around it free. On
        // failure the whole text is printed.
        QVERIFY2(commandLine.errorText().contains(QStringLiteral("colour")),
                 qPrintable(commandLine.errorText()));
    }

    // --lang chooses the language; a language the program does not speak is refused and
    // named, and without --lang the system's language decides.
    void languageChoice_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Request>("request");
        QTest::addColumn<std::optional<Language>>("language");
        // Without --lang the answer is an empty optional, not a default language, so the caller
        // can tell "not asked for" from a choice.
        QTest::newRow("none") << QStringList{QStringLiteral("家族.ini")} << Request::Run
                              << std::optional<Language>();
        QTest::newRow("English") << QStringList{QStringLiteral("--lang"), QStringLiteral("en")}
                                 << Request::Run << std::optional(Language::English);
        QTest::newRow("Japanese, with a settings file")
            << QStringList{QStringLiteral("--lang=ja"), QStringLiteral("家族.ini")} << Request::Run
            << std::optional(Language::Japanese);
        // Read as single letters, -lang would be four options; here it has to mean the same as
        // --lang.
        QTest::newRow("single dash, as Qt's own options")
            << QStringList{QStringLiteral("-lang"), QStringLiteral("en")} << Request::Run
            << std::optional(Language::English);
        QTest::newRow("a language the program lacks")
            << QStringList{QStringLiteral("--lang"), QStringLiteral("fr")} << Request::Refused
            << std::optional<Language>();
        // The option ends the list, so there is no value to take, and that is refused instead of
        // falling back to the system's language.
        QTest::newRow("no language given") << QStringList{QStringLiteral("--lang")}
                                           << Request::Refused << std::optional<Language>();
    }
    void languageChoice() {
        QFETCH(QStringList, arguments);
        QFETCH(Request, request);
        QFETCH(std::optional<Language>, language);
        tolvi::CommandLine commandLine;
        QCOMPARE(commandLine.parse(QStringList{QStringLiteral("tolvi")} + arguments), request);
        // The language is read only after a parse that succeeded. In both refused rows the error
        // text has to contain lang, also where it was the value fr that was wrong.
        if (request == Request::Run)
            QVERIFY(commandLine.language() == language);
        else
            QVERIFY2(commandLine.errorText().contains(QStringLiteral("lang")),
                     qPrintable(commandLine.errorText()));
    }

    // The system's languages, first preferred first: English when it is among them before
    // Japanese, Japanese when the program speaks none of them.
    void systemLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Language>("language");
        QTest::newRow("Japan") << QStringLiteral("ja_JP") << Language::Japanese;
        QTest::newRow("United States") << QStringLiteral("en_US") << Language::English;
        QTest::newRow("Britain") << QStringLiteral("en_GB") << Language::English;
        QTest::newRow("a language without a translation")
            << QStringLiteral("de_DE") << Language::Japanese;
        // Qt's C locale formats numbers in the American way, yet it does not count as English here
        // and falls back to Japanese like German does.
        QTest::newRow("the C locale") << QStringLiteral("C") << Language::Japanese;
    }
    void systemLanguage() {
        QFETCH(QString, locale);
        QFETCH(Language, language);
        // The locale is built from its name, so the result does not depend on the machine that
        // runs the test.
        QCOMPARE(tolvi::languageFor(QLocale(locale)), language);
    }

    // The report's request: the name, the file after it, the settings file after that.
    void reportRequest() {
        tolvi::CommandLine commandLine;
        // --from stands after the plain arguments, so options may follow them. The PDF's name is
        // taken out of the plain arguments, which leaves the settings file alone in
        // settingsArguments below.
        QCOMPARE(commandLine.parse({QStringLiteral("tolvi"), QStringLiteral("--report"),
                                    QStringLiteral("母"), QStringLiteral("母.pdf"),
                                    QStringLiteral("家族.ini"), QStringLiteral("--from"),
                                    QStringLiteral("2025-03-01")}),
                 Request::Report);
        const tolvi::ReportRequest request = commandLine.reportRequest();
        QCOMPARE(request.name, QStringLiteral("母"));
        QCOMPARE(request.pdfPath, QStringLiteral("母.pdf"));
        QCOMPARE(request.from, std::optional(QDate(2025, 3, 1)));
        // A missing --to stays empty; the parser does not put today or any other day in its place.
        QCOMPARE(request.to, std::optional<QDate>());
        QCOMPARE(commandLine.settingsArguments(), QStringList{QStringLiteral("家族.ini")});
        QVERIFY(commandLine.namesReport());
        // A day written another way is refused rather than guessed.
        QCOMPARE(commandLine.parse({QStringLiteral("tolvi"), QStringLiteral("--report"),
                                    QStringLiteral("母"), QStringLiteral("母.pdf"),
                                    QStringLiteral("--to"), QStringLiteral("2025/03/31")}),
                 Request::Refused);
    }

    void helpAndVersionTexts() {
        tolvi::CommandLine commandLine;
        commandLine.parse({QStringLiteral("tolvi"), QStringLiteral("--help")});
        const QString help = commandLine.helpText();
        for (const char* part :
             {"--help", "--version", "--lang", "[settings-file]", "~/.config/tolvi",
              "--report <NAME>", "FILE.pdf", "--from <YYYY-MM-DD>", "--to <YYYY-MM-DD>"})
            QVERIFY2(help.contains(QLatin1String(part)), qPrintable(help));
        // The whole text is compared, line end included, so a new version number has to be entered
        // here too.
        QCOMPARE(tolvi::CommandLine::versionText(), QStringLiteral("tolvi 1.1.10.1\n"));
    }
};

// A core application is enough: the window system options above are only strings in a list and no
// window is opened.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
