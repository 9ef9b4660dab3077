#include "app/ini_file.h"
#include "app/settings.h"
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using tolvi::IniFile;

using tolvi::test::fileBytes;
using tolvi::test::writeFile;

class TestSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void settingsPathIsFirstArgumentOrProgramIni_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no argument, no extension")
            << QStringList() << QStringLiteral("/opt/t/tolvi")
            << QStringLiteral("/opt/t/tolvi.ini");
        QTest::newRow("no argument, extension replaced")
            << QStringList() << QStringLiteral("/opt/t/Tolvi.exe")
            << QStringLiteral("/opt/t/Tolvi.ini");
        QTest::newRow("first argument wins, others ignored")
            << QStringList{QStringLiteral("/etc/a.ini"), QStringLiteral("/etc/b.ini")}
            << QStringLiteral("/opt/t/tolvi") << QStringLiteral("/etc/a.ini");
    }
    void settingsPathIsFirstArgumentOrProgramIni() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, program);
        QFETCH(QString, expected);
        QCOMPARE(tolvi::settingsFilePath(arguments, program), expected);
    }

    void relativeArgumentIsTakenFromWorkingFolder() {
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
        QTest::newRow("empty TableName stays empty")
            << QByteArray("[Config]\nTableName=\n") << program << QString();
        QTest::newRow("case, blanks, CR LF, comments, other sections")
            << QByteArray("; note\r\n[Other]\r\nDatabaseName=/wrong\r\n\r\n[config]\r\n"
                          "  databasename = /data \r\n# c\r\nTABLENAME=t.db")
            << QStringLiteral("/data") << QStringLiteral("t.db");
        QTest::newRow("double-byte values")
            << QByteArray("[Config]\nDatabaseName=/データ\nTableName=血圧表.db\n")
            << QStringLiteral("/データ") << QStringLiteral("血圧表.db");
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
        QTest::newRow("keys replaced in place, rest kept")
            << QByteArray("; top\n[Config]\nTableName=old.db\nExtra=1\nDatabaseName=/old\n\n"
                          "[Other]\nk=v\n")
            << QByteArray("; top\n[Config]\nTableName=血圧表.db\nExtra=1\nDatabaseName=/d\n\n"
                          "[Other]\nk=v\n");
        QTest::newRow("CR LF kept, missing key added before the blank line")
            << QByteArray("[Config]\r\nTableName=a.db\r\n\r\n[Z]\r\nq=1")
            << QByteArray("[Config]\r\nTableName=血圧表.db\r\nDatabaseName=/d\r\n\r\n[Z]\r\nq=1");
        QTest::newRow("no final line end, section appended")
            << QByteArray("[Other]\nk=v")
            << QByteArray("[Other]\nk=v\n[Config]\nDatabaseName=/d\nTableName=血圧表.db\n");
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
        tolvi::writeTableSettings(ini, {QStringLiteral("/d"), QStringLiteral("血圧表.db")});
        QCOMPARE(fileBytes(ini), after);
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
            QFile::setPermissions(ini, QFileDevice::WriteOwner);
            if (QFile f(ini); f.open(QIODevice::ReadOnly))
                QSKIP("the file stays readable to this user (root)");
        }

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
            QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(fileBytes(ini), content);
        }
    }

    void writeFailureThrowsAndLeavesNoFile() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("missing-folder/t.ini"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, tolvi::writeTableSettings(ini, {}));
        QVERIFY(!QFile::exists(ini));
    }

    void writeProtectedFileIsNotReplaced() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("t.ini"));
        writeFile(ini, "[Config]\nTableName=a.db\n");
        QFile::setPermissions(ini, QFileDevice::ReadOwner);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, tolvi::writeTableSettings(ini, {}));
        QCOMPARE(fileBytes(ini), QByteArray("[Config]\nTableName=a.db\n"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
