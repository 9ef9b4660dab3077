// The session's autostart entry: where it goes, what it starts, and that it is written and
// removed whole.
#include "files.h"
#include "plan/autostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAutostart final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entryFollowsXdgConfigHome() {
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + u"/config"_s).toUtf8());
        QCOMPARE(tolvi::autostartEntryPath(), home.path() + u"/config/autostart/tolvi.desktop"_s);
        qputenv("XDG_CONFIG_HOME", "relative/config");
        QCOMPARE(tolvi::autostartEntryPath(), home.path() + u"/.config/autostart/tolvi.desktop"_s);
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(tolvi::autostartEntryPath(), home.path() + u"/.config/autostart/tolvi.desktop"_s);
    }

    // Paths with blanks, quotes, a dollar and a percent sign reach the program as they are.
    void entryIsWrittenValidAndRemoved() {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString program = u"/opt/my tools/tolvi"_s;
        const QString settings = u"/home/me/家族 \"$HOME\" 100%.ini"_s;
        tolvi::writeAutostartEntry(program, {u"--tray"_s, settings});
        const QString path = tolvi::autostartEntryPath();
        QVERIFY(tolvi::hasAutostartEntry());
        const QString text = QString::fromUtf8(tolvi::test::fileBytes(path));
        QVERIFY2(text.contains(u"\nExec=\"/opt/my tools/tolvi\" --tray "
                               u"\"/home/me/家族 \\\\\"\\\\$HOME\\\\\" 100%%.ini\"\n"_s),
                 qPrintable(text));
        QProcess validate;
        validate.start(u"desktop-file-validate"_s, {path});
        QVERIFY(validate.waitForFinished(30000));
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());

        tolvi::removeAutostartEntry();
        QVERIFY(!QFile::exists(path));
        tolvi::removeAutostartEntry();
        // The folder holds nothing of the checked save's temporary files either.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
