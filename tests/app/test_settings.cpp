/*
 * Checks how the program finds, reads and writes its INI settings, working on real files in
 * temporary folders. A guard object points the home and XDG variables at throwaway folders while
 * the lookup tests run, so the user's own configuration is neither read nor changed. The
 * table-driven tests write a file's bytes, call one settings function and compare the values read
 * or the exact bytes left behind. The last tests make reading or saving fail through permissions,
 * a folder in the file's place, a missing folder or a file size limit, and check that an existing
 * file survives.
 */
#include "app/ini_file.h"
#include "app/settings.h"
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>

using tolvi::IniFile;

using tolvi::test::fileBytes;
using tolvi::test::writeFile;

namespace {

// A temporary home folder for one test, with the XDG configuration and data variables set to
// folders of another temporary root or unset; the environment is restored afterwards.
class UserFolders {
public:
    // Both temporary folders are members and so exist before this body runs. Create the object
    // before calling anything that looks up the user's folders, because the variables change here.
    explicit UserFolders(bool xdgVariables) {
        // The old values are saved before the first qputenv, in the order of kNames, since the
        // destructor pairs them by index. An unset variable is stored as nullopt, which keeps it
        // distinct from one set to an empty value.
        for (const char* name : kNames)
            saved_.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                          : std::nullopt);
        qputenv("HOME", QFile::encodeName(home_.path()));
        if (xdgVariables) {
            // These two folders are named but not made; just their root exists. Code under test
            // has to cope with that, or the test has to make them.
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdgRoot() + QStringLiteral("/config")));
            qputenv("XDG_DATA_HOME", QFile::encodeName(xdgRoot() + QStringLiteral("/data")));
        } else {
            // Unsetting matters: values inherited from the session running the tests would
            // otherwise still point to folders outside the temporary home.
            qunsetenv("XDG_CONFIG_HOME");
            qunsetenv("XDG_DATA_HOME");
        }
    }
    // The body runs before the members are destroyed, so the environment is back in place before
    // the temporary folders are removed. It also runs when a failed check returns early from a
    // test.
    ~UserFolders() {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i])
                qputenv(kNames[i], *saved_[i]);
            else
                qunsetenv(kNames[i]);
        }
    }
    // One object stands for one saved environment; a second one made from it would restore the
    // variables a second time, at the wrong moment.
    Q_DISABLE_COPY_MOVE(UserFolders)

    QString home() const { return home_.path(); }
    // Valid also when the XDG variables are unset; some lookup rows then use it simply as a folder
    // unrelated to the home folder.
    QString xdgRoot() const { return xdg_.path(); }

private:
    // The order is shared with saved_, and the length with the loop in the destructor; a name
    // added here needs that loop's bound raised too.
    static constexpr const char* kNames[3] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    QTemporaryDir home_;
    QTemporaryDir xdg_;
    QList<std::optional<QByteArray>> saved_;
};

} // namespace

// Qt Test runs the private slots; a slot ending in _data fills the table for the slot of the same
// name, which then runs once per row. Tests that write files make their own temporary folders, so
// no test relies on what another left behind.
class TestSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Which settings file is in force and what an empty DatabaseName then means. Paths in
    // the table use <home>, <xdg> (a configuration and data root given through the XDG
    // variables) and <program> (the program's folder) for temporary folders.
    void settingsFileAndDataFolderLookup_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("programFile");
        // Empty means nothing is made; a trailing slash asks for a folder instead of a file.
        QTest::addColumn<QString>("besideProgram"); // a file made beside the program
        QTest::addColumn<bool>("xdgVariables");
        QTest::addColumn<QString>("settingsFile");
        QTest::addColumn<QString>("dataFolder");
        const QString program = QStringLiteral("<program>/tolvi");
        QTest::newRow("nothing beside the program: the user's folders")
            << QStringList() << program << QString() << false
            << QStringLiteral("<home>/.config/tolvi/tolvi.ini")
            << QStringLiteral("<home>/.local/share/tolvi");
        QTest::newRow("the user's folders follow the XDG variables")
            << QStringList() << program << QString() << true
            << QStringLiteral("<xdg>/config/tolvi/tolvi.ini") << QStringLiteral("<xdg>/data/tolvi");
        QTest::newRow("portable: the program's ini beside it")
            << QStringList() << program << QStringLiteral("tolvi.ini") << true
            << QStringLiteral("<program>/tolvi.ini") << QStringLiteral("<program>");
        // The ini name comes from the program's file name with its case kept: Tolvi.exe leads to
        // Tolvi.ini, not tolvi.ini.
        QTest::newRow("portable: the extension replaced")
            << QStringList() << QStringLiteral("<program>/Tolvi.exe") << QStringLiteral("Tolvi.ini")
            << false << QStringLiteral("<program>/Tolvi.ini") << QStringLiteral("<program>");
        // Mere existence of the name must not switch to portable mode; it has to be a file.
        QTest::newRow("a folder named like the ini is no settings file")
            << QStringList() << program << QStringLiteral("tolvi.ini/") << false
            << QStringLiteral("<home>/.config/tolvi/tolvi.ini")
            << QStringLiteral("<home>/.local/share/tolvi");
        QTest::newRow("first argument wins over a portable ini, others ignored")
            << QStringList{QStringLiteral("<xdg>/own/a.ini"), QStringLiteral("<xdg>/own/b.ini")}
            << program << QStringLiteral("tolvi.ini") << false << QStringLiteral("<xdg>/own/a.ini")
            << QStringLiteral("<program>");
        // The XDG variables are set here to show that they do not matter: a settings file named by
        // the user keeps its data with the program, not in <xdg>/data/tolvi.
        QTest::newRow("argument without a portable ini: the program's folder as before")
            << QStringList{QStringLiteral("<xdg>/own/a.ini")} << program << QString() << true
            << QStringLiteral("<xdg>/own/a.ini") << QStringLiteral("<program>");
        // The detour through ".." spells the user's own settings file differently. It must still
        // be recognised as that file, otherwise the data folder would become <program>.
        QTest::newRow("the user's settings file named as argument")
            << QStringList{QStringLiteral("<home>/.config/tolvi/../tolvi/tolvi.ini")} << program
            << QString() << false << QStringLiteral("<home>/.config/tolvi/tolvi.ini")
            << QStringLiteral("<home>/.local/share/tolvi");
    }
    // Each row is checked in two steps: first which path is chosen, then, with a file written at
    // that path, which data folder an empty DatabaseName gives.
    void settingsFileAndDataFolderLookup() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, programFile);
        QFETCH(QString, besideProgram);
        QFETCH(bool, xdgVariables);
        QFETCH(QString, settingsFile);
        QFETCH(QString, dataFolder);
        UserFolders user(xdgVariables);
        QTemporaryDir programFolder;
        // Takes the text by value, so the replacements work on a copy and the fetched row stays as
        // it was. With the home folder at /tmp/h, "<home>/.config/tolvi/tolvi.ini" becomes
        // "/tmp/h/.config/tolvi/tolvi.ini".
        const auto place = [&](QString text) {
            return text.replace(QStringLiteral("<home>"), user.home())
                .replace(QStringLiteral("<xdg>"), user.xdgRoot())
                .replace(QStringLiteral("<program>"), programFolder.path());
        };
        // "tolvi.ini/" loses its last character and becomes a folder called tolvi.ini.
        if (besideProgram.endsWith(QLatin1Char('/')))
            QVERIFY(QDir(programFolder.path()).mkdir(besideProgram.chopped(1)));
        else if (!besideProgram.isEmpty())
            writeFile(programFolder.filePath(besideProgram), "[Config]\nDatabaseName=\n");
        for (QString& argument : arguments)
            argument = place(argument);

        const QString path = tolvi::settingsFilePath(arguments, place(programFile));
        // Cleaned before comparing, because the row with ".." in its argument may come back as it
        // was spelled.
        QCOMPARE(QDir::cleanPath(path), place(settingsFile));
        // An empty DatabaseName in that file means the expected data folder.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Written after the lookup, so the file cannot influence which path was chosen. Its folder
        // is made first because several rows name folders that do not exist yet.
        writeFile(path, "[Config]\nDatabaseName=\n");
        // The program's folder is passed in each row, so rows expecting the user's data folder
        // show that the settings file's own location decides.
        QCOMPARE(tolvi::readTableSettings(path, programFolder.path()).databaseName,
                 place(dataFolder));
    }

    void userFoldersAreMadeOnFirstStart() {
        UserFolders user(false);
        tolvi::prepareUserFolders();
        const QString data = user.home() + QStringLiteral("/.local/share/tolvi");
        const QString settings = user.home() + QStringLiteral("/.config/tolvi/tolvi.ini");
        QVERIFY(QFileInfo(data).isDir());
        // "/p" is a made-up program folder; falling back to it would show up in the next
        // comparison.
        const tolvi::TableSettings read = tolvi::readTableSettings(settings, QStringLiteral("/p"));
        QCOMPARE(read.databaseName, data);
        QCOMPARE(read.tableName, QStringLiteral("血圧表.db"));

        // Later starts keep the user's own settings file as it is.
        const QByteArray own = "; mine\n[Config]\nDatabaseName=/elsewhere\nTableName=x.db\n";
        // The comment line and the foreign values differ from what a first start gives, so
        // rewriting the file in any way would change the bytes compared below.
        writeFile(settings, own);
        tolvi::prepareUserFolders();
        QCOMPARE(fileBytes(settings), own);
    }

    void userFoldersThatCannotBeMadeAreReported() {
        UserFolders user(false);
        // A plain file at .config blocks making a folder there whatever the user's rights are, so
        // this failure also occurs for root.
        writeFile(user.home() + QStringLiteral("/.config"), "a file where a folder belongs");
        try {
            tolvi::prepareUserFolders();
            QFAIL("no error reported");
        } catch (const std::runtime_error& e) {
            // The message has to lead the user to the obstacle, so the path is looked for and the
            // rest of the wording is left open.
            QVERIFY2(QString::fromUtf8(e.what()).contains(user.home() + QStringLiteral("/.config")),
                     e.what());
        }
    }

    void templatesAreLookedForBesideTheProgramAndInItsSharedFolder() {
        // The list comparison fixes the order as well: the program's folder comes before the
        // shared one, which is found from the parent of the program's folder (/usr/bin gives
        // /usr/share/tolvi).
        QCOMPARE(tolvi::templateFolders(QStringLiteral("/usr/bin")),
                 (QStringList{QStringLiteral("/usr/bin"), QStringLiteral("/usr/share/tolvi")}));
    }

    void relativeArgumentIsTakenFromWorkingFolder() {
        // The program file is empty here because an argument alone decides the path.
        const QString path = tolvi::settingsFilePath({QStringLiteral("x/my.ini")}, QString());
        QCOMPARE(path, QDir::current().absoluteFilePath(QStringLiteral("x/my.ini")));
    }

    void readsTheTwoKeysWithDefaults_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("databaseName");
        QTest::addColumn<QString>("tableName");
        const QString program = QStringLiteral("/prog");
        QTest::newRow("missing file")
            << QByteArray("<none>") << program << QStringLiteral("血圧表.db");
        QTest::newRow("both keys") << QByteArray("[Config]\nDatabaseName=/data\nTableName=x.db\n")
                                   << QStringLiteral("/data") << QStringLiteral("x.db");
        QTest::newRow("empty DatabaseName gives the program folder")
            << QByteArray("[Config]\nDatabaseName=\n") << program << QStringLiteral("血圧表.db");
        // An empty TableName differs from a missing one: missing gives the default name, empty is
        // passed on. An empty DatabaseName, in contrast, is replaced by the program's folder.
        QTest::newRow("empty TableName stays empty")
            << QByteArray("[Config]\nTableName=\n") << program << QString();
        // Section and key names match in any case, and blanks around key and value are dropped.
        // "/wrong" stands in another section and must not be picked up, although it comes first.
        QTest::newRow("case, blanks, CR LF, comments, other sections")
            << QByteArray("; note\r\n[Other]\r\nDatabaseName=/wrong\r\n\r\n[config]\r\n"
                          "  databasename = /data \r\n# c\r\nTABLENAME=t.db")
            << QStringLiteral("/data") << QStringLiteral("t.db");
        QTest::newRow("double-byte values")
            << QByteArray("[Config]\nDatabaseName=/データ\nTableName=血圧表.db\n")
            << QStringLiteral("/データ") << QStringLiteral("血圧表.db");
        // If the three mark bytes were taken as part of the first line, [Config] would not be
        // found and both values would fall back to their defaults.
        QTest::newRow("UTF-8 byte-order mark before the first section")
            << QByteArray("\xEF\xBB\xBF[Config]\r\nDatabaseName=/data\r\nTableName=x.db\r\n")
            << QStringLiteral("/data") << QStringLiteral("x.db");
    }
    void readsTheTwoKeysWithDefaults() {
        QFETCH(QByteArray, content);
        QFETCH(QString, databaseName);
        QFETCH(QString, tableName);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        if (content != "<none>")
            writeFile(ini, content);
        // The folder passed here has to equal the one the data rows expect as their fallback.
        const tolvi::TableSettings s = tolvi::readTableSettings(ini, QStringLiteral("/prog"));
        QCOMPARE(s.databaseName, databaseName);
        QCOMPARE(s.tableName, tableName);
    }

    void writingKeepsEveryOtherLine_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("missing file gets the section")
            << QByteArray("<none>")
            << QByteArray("[Config]\nDatabaseName=/d\nTableName=血圧表.db\n");
        // The keys stand in the reverse of the order used for a new section; each is replaced on
        // its own line, so the file's order wins.
        QTest::newRow("keys replaced in place, rest kept")
            << QByteArray("; top\n[Config]\nTableName=old.db\nExtra=1\nDatabaseName=/old\n\n"
                          "[Other]\nk=v\n")
            << QByteArray("; top\n[Config]\nTableName=血圧表.db\nExtra=1\nDatabaseName=/d\n\n"
                          "[Other]\nk=v\n");
        // DatabaseName goes after the section's last filled line, so the blank line still
        // separates it from [Z]. The added line ends in CR LF like its neighbours, and "q=1" stays
        // without a line end.
        QTest::newRow("CR LF kept, missing key added before the blank line")
            << QByteArray("[Config]\r\nTableName=a.db\r\n\r\n[Z]\r\nq=1")
            << QByteArray("[Config]\r\nTableName=血圧表.db\r\nDatabaseName=/d\r\n\r\n[Z]\r\nq=1");
        // The last line first gets a line end; without it the new section header would run on as
        // "k=v[Config]".
        QTest::newRow("no final line end, section appended")
            << QByteArray("[Other]\nk=v")
            << QByteArray("[Other]\nk=v\n[Config]\nDatabaseName=/d\nTableName=血圧表.db\n");
        // Overlooking the section behind the mark would append a second [Config] instead of
        // changing the first.
        QTest::newRow("byte-order mark kept, its section found")
            << QByteArray("\xEF\xBB\xBF[Config]\nDatabaseName=/old\nTableName=a.db\n")
            << QByteArray("\xEF\xBB\xBF[Config]\nDatabaseName=/d\nTableName=血圧表.db\n");
    }
    void writingKeepsEveryOtherLine() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        if (before != "<none>")
            writeFile(ini, before);
        // The same two values are written for each row, so the rows differ just in what the file
        // held before.
        tolvi::writeTableSettings(ini, {QStringLiteral("/d"), QStringLiteral("血圧表.db")});
        QCOMPARE(fileBytes(ini), after);
    }

    void monitorSlotTimesWithDefaults_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QTime>("morning");
        QTest::addColumn<QTime>("evening");
        QTest::newRow("missing file") << QByteArray("<none>") << QTime(4, 0) << QTime(12, 0);
        QTest::newRow("both keys")
            << QByteArray("[Bluetooth]\nMorningStarts=5:30\nEveningStarts=13:00\n") << QTime(5, 30)
            << QTime(13, 0);
        // The fallback works key by key: the unreadable morning becomes 4:00 while the valid
        // evening of 18:00 is kept.
        QTest::newRow("unreadable time keeps its default")
            << QByteArray("[Bluetooth]\nMorningStarts=soon\nEveningStarts=18:00\n") << QTime(4, 0)
            << QTime(18, 0);
        // The two times are also judged as a pair. 06:00 is readable, but twice the same time
        // cannot tell morning from evening, so both go back to 4:00 and 12:00.
        QTest::newRow("equal times give both defaults")
            << QByteArray("[Bluetooth]\nMorningStarts=06:00\nEveningStarts=06:00\n") << QTime(4, 0)
            << QTime(12, 0);
    }
    void monitorSlotTimesWithDefaults() {
        QFETCH(QByteArray, content);
        QFETCH(QTime, morning);
        QFETCH(QTime, evening);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        if (content != "<none>")
            writeFile(ini, content);
        const tolvi::MonitorSlotTimes times = tolvi::readMonitorSlotTimes(ini);
        QCOMPARE(times.morningStarts, morning);
        QCOMPARE(times.eveningStarts, evening);
    }

    void reminderSettingsWithDefaults_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QTime>("morning");
        QTest::addColumn<QTime>("evening");
        QTest::addColumn<bool>("closeToTray");
        QTest::newRow("missing file")
            << QByteArray("<none>") << QTime(7, 0) << QTime(21, 30) << false;
        QTest::newRow("every key")
            << QByteArray("[Reminders]\nMorning=6:15\nEvening=22:00\nCloseToTray=1\n")
            << QTime(6, 15) << QTime(22, 0) << true;
        // "yes" does not count as on, while "1" in the row above does. Evening is absent and takes
        // its default as well.
        QTest::newRow("unreadable values keep their defaults")
            << QByteArray("[Reminders]\nMorning=early\nCloseToTray=yes\n") << QTime(7, 0)
            << QTime(21, 30) << false;
        // The key name Morning is the same as in [Reminders]; its section alone keeps it from
        // being read.
        QTest::newRow("the monitor's times are not the reminders'")
            << QByteArray("[Bluetooth]\nMorning=5:00\n") << QTime(7, 0) << QTime(21, 30) << false;
    }
    void reminderSettingsWithDefaults() {
        QFETCH(QByteArray, content);
        QFETCH(QTime, morning);
        QFETCH(QTime, evening);
        QFETCH(bool, closeToTray);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        if (content != "<none>")
            writeFile(ini, content);
        const tolvi::ReminderSettings settings = tolvi::readReminderSettings(ini);
        QCOMPARE(settings.times.morning, morning);
        QCOMPARE(settings.times.evening, evening);
        QCOMPARE(settings.closeToTray, closeToTray);
    }

    void closeToTrayIsWrittenBesideTheOtherLines() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        writeFile(ini, "; mine\r\n[Config]\r\nTableName=x.db\r\n");
        tolvi::writeCloseToTray(ini, true);
        // The new section takes over the CR LF line ends of the existing lines.
        QCOMPARE(
            fileBytes(ini),
            QByteArray("; mine\r\n[Config]\r\nTableName=x.db\r\n[Reminders]\r\nCloseToTray=1\r\n"));
        QVERIFY(tolvi::readReminderSettings(ini).closeToTray);
    }

    // The person is remembered per monitor and user number; the key holds neither the name
    // nor the address's colons, and the other lines stay.
    void monitorPersonIsRememberedPerDeviceAndUser() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        writeFile(ini, "[Config]\nTableName=血圧表.db\n");
        const QString address = QStringLiteral("c0:11:22:33:44:55");
        // The name holds "=", "[" and "]", characters with a meaning in INI files. It must come
        // back whole, so the value has to run from the first "=" to the end of the line.
        tolvi::writeMonitorPerson(ini, address, 1, QStringLiteral("山田 花子=[1]"));
        tolvi::writeMonitorPerson(ini, address, 2, QStringLiteral("山田 太郎"));
        // The address was written in lower case and is asked for in upper case; both lead to the
        // key part C01122334455.
        QCOMPARE(tolvi::readMonitorPerson(ini, QStringLiteral("C0:11:22:33:44:55"), 1),
                 QStringLiteral("山田 花子=[1]"));
        QCOMPARE(tolvi::readMonitorPerson(ini, address, 2), QStringLiteral("山田 太郎"));
        // An unknown user number, or an address differing in its last digit, gives an empty name
        // and not another person's.
        QCOMPARE(tolvi::readMonitorPerson(ini, address, 255), QString());
        QCOMPARE(tolvi::readMonitorPerson(ini, QStringLiteral("C0:11:22:33:44:56"), 1), QString());
        QCOMPARE(fileBytes(ini), QByteArray("[Config]\nTableName=血圧表.db\n[Bluetooth]\n"
                                            "Person_C01122334455_1=山田 花子=[1]\n"
                                            "Person_C01122334455_2=山田 太郎\n"));
    }

    // A settings file that is there but cannot be read is neither taken as empty nor
    // replaced: reading and writing both fail, naming the file, and it stays as it was.
    void unreadableFileFailsAndIsKept_data() {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("no read permission") << false;
        QTest::newRow("a folder in its place") << true;
    }
    void unreadableFileFailsAndIsKept() {
        QFETCH(bool, folderInItsPlace);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        const QByteArray content("[Config]\nDatabaseName=/data\n[Mine]\nk=v\n");
        if (folderInItsPlace) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("t.ini")));
        } else {
            writeFile(ini, content);
            // Writing stays allowed on purpose: a save that ignored the failed read could go
            // through and lose the [Mine] section.
            QFile::setPermissions(ini, QFileDevice::WriteOwner);
            // Root can read the file despite its permissions, so the case cannot be set up for
            // that user and the row is skipped.
            if (QFile f(ini); f.open(QIODevice::ReadOnly))
                QSKIP("the file stays readable to this user (root)");
        }

        // The path and the text follow each other without a separator, and the comparison is
        // exact, so a changed wording has to be changed here too.
        const std::string message =
            (ini + QStringLiteral("ファイルの読み込みに失敗しました。")).toStdString();
        try {
            tolvi::readTableSettings(ini, QStringLiteral("/prog"));
            QFAIL("read an unreadable file");
        } catch (const std::runtime_error& e) {
            QCOMPARE(std::string(e.what()), message);
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 tolvi::writeTableSettings(ini, {QStringLiteral("/d"), {}}));
        if (folderInItsPlace) {
            QVERIFY(QFileInfo(ini).isDir());
        } else {
            // Reading is allowed again so that the test itself can compare the bytes.
            QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(fileBytes(ini), content);
        }
    }

    void writeFailureThrowsAndLeavesNoFile() {
        QTemporaryDir dir;
        // The parent folder is missing, so the save has nowhere to put the file and must report
        // that instead of making the folder silently.
        const QString ini = dir.filePath(QStringLiteral("missing-folder/t.ini"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, tolvi::writeTableSettings(ini, {}));
        QVERIFY(!QFile::exists(ini));
    }

    // On a full disk the save fails with a message and the old file stays whole.
    void saveOnAFullDiskKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        // 2025 bytes in all, well over the 1024 allowed below. As a save keeps the other lines,
        // the new content is too long as well and writing breaks off partway. The file itself is
        // written before the limit is lowered.
        const QByteArray old = "[Config]\nTableName=a.db\n" + QByteArray(2000, '#') + "\n";
        writeFile(ini, old);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Lowering the soft limit alone leaves the hard limit untouched, which lets the process
        // raise it again afterwards.
        rlimit small = saved;
        small.rlim_cur = 1024;
        // Crossing the limit sends SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write fail with an error, much as on a full disk.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The outcome is noted here and checked further down, because a failed check returns from
        // the function and would leave the limit in force for later tests.
        bool thrown = false;
        try {
            tolvi::writeTableSettings(ini, {QStringLiteral("/data"), QStringLiteral("b.db")});
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(thrown);
        QCOMPARE(fileBytes(ini), old);
        // A partly written helper file left beside the settings would appear in this list.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.ini")});
    }

    void writeProtectedFileIsNotReplaced() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        writeFile(ini, "[Config]\nTableName=a.db\n");
        // The folder stays writable, so putting a new file in place of the old one would be
        // possible; the save has to respect the protection of the file itself.
        QFile::setPermissions(ini, QFileDevice::ReadOwner);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, tolvi::writeTableSettings(ini, {}));
        QCOMPARE(fileBytes(ini), QByteArray("[Config]\nTableName=a.db\n"));
    }
};

// The settings functions need no windows, so the tests run with a core application and no display.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
