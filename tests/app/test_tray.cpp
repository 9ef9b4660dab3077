// The program itself keeping running without its window: on a private session bus and screen
// with a real notification service (dunst) and, where the case has one, a desktop's tray (the
// StatusNotifierWatcher double in tests/support/tray_host.py). The window is closed as a
// window manager closes it, the tray item is used as a desktop's panel uses it.
#include "data_folder.h"
#include "notification_service.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace {

void endWithTheTest(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// The desktop's tray: a StatusNotifierWatcher with a host registered, which answers the
// test's commands (see the script) one line each.
class TrayHost {
public:
    explicit TrayHost(const QProcessEnvironment& environment) {
        endWithTheTest(process_);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(u"/usr/bin/python3"_s, {TOLVI_TEST_SUPPORT_DIR "/tray_host.py"_L1});
        if (readLine() != u"ready")
            throw std::runtime_error("the tray host did not start");
    }
    ~TrayHost() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    Q_DISABLE_COPY_MOVE(TrayHost)

    // The answer to `command`; throws on an error answer.
    QString ask(const QString& command) {
        process_.write((command + u'\n').toUtf8());
        for (;;) {
            const QString line = readLine();
            if (line.startsWith(u"registered "))
                continue;
            if (line != u"ok" && !line.startsWith(u"ok "))
                throw std::runtime_error((command + u": "_s + line).toStdString());
            return line.mid(3);
        }
    }

private:
    QString readLine() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(10000))
                return u"(nothing)"_s;
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    QProcess process_;
};

} // namespace

class TestTray final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theProgramRunsOnWithoutItsWindow_data();
    void theProgramRunsOnWithoutItsWindow();

private:
    QProcessEnvironment environment() const;
    // The program's windows shown on the screen.
    bool windowShown(const QProcess& program) const;
    QStringList shownWindows(const QProcess& program) const;
    // Closes every window of the program shown, as a window manager does, until none is left.
    void closeWindows(const QProcess& program) const;

    std::unique_ptr<tolvi::test::NotificationService> service_;
    QTemporaryDir config_;
};

void TestTray::initTestCase() {
    service_ = std::make_unique<tolvi::test::NotificationService>();
}

QProcessEnvironment TestTray::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, service_->display());
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, service_->address());
    // The real screen's platform: the tray is not offered offscreen.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, config_.path());
    return environment;
}

QStringList TestTray::shownWindows(const QProcess& program) const {
    QProcess search;
    search.setProcessEnvironment(environment());
    search.start(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s,
                                QString::number(program.processId())});
    search.waitForFinished(10000);
    return QString::fromUtf8(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

bool TestTray::windowShown(const QProcess& program) const {
    return !shownWindows(program).isEmpty();
}

void TestTray::closeWindows(const QProcess& program) const {
    // A dialog shown blocks the window under it: the latest windows first, round after round.
    for (int round = 0; round < 10 && windowShown(program); ++round) {
        QStringList windows = shownWindows(program);
        std::reverse(windows.begin(), windows.end());
        for (const QString& window : windows) {
            QProcess close;
            close.setProcessEnvironment(environment());
            close.start(u"/usr/bin/python3"_s,
                        {TOLVI_TEST_SUPPORT_DIR "/tray_host.py"_L1, u"--close"_s, window});
            close.waitForFinished(10000);
        }
        QTest::qWait(500);
    }
}

void TestTray::theProgramRunsOnWithoutItsWindow_data() {
    QTest::addColumn<bool>("closeToTray");
    QTest::addColumn<bool>("startInTray");
    QTest::addColumn<bool>("desktopHasTray");
    QTest::newRow("closing ends the program") << false << false << true;
    QTest::newRow("closing hides into the tray") << true << false << true;
    QTest::newRow("started in the tray") << false << true << true;
    QTest::newRow("started without a window where there is no tray") << false << true << false;
}

void TestTray::theProgramRunsOnWithoutItsWindow() {
    QFETCH(bool, closeToTray);
    QFETCH(bool, startInTray);
    QFETCH(bool, desktopHasTray);
    const QString reminder = u"太郎 さん、夜の血圧を測りましょう"_s;
    const qsizetype before = service_->received().size();
    const auto reminded = [&] {
        return service_->titles().mid(before).contains(reminder);
    };

    tolvi::test::DataFolder folder;
    const QString settings = folder.writeSettings();
    {
        QFile file(settings);
        QVERIFY(file.open(QIODevice::Append));
        file.write(closeToTray ? "[Reminders]\nCloseToTray=1\n" : "");
    }
    const QDate today = QDate::currentDate();
    QString table;
    {
        tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
        tolvi::MeasurementTable stored;
        stored.setDatabaseName(folder.path());
        stored.setTableName(tolvi::kDefaultTableName);
        stored.open();
        tolvi::test::addReadings(
            stored, {u"太郎|%1|1|131|84|70|"_s.arg(today.addDays(-1).toString(u"yyyy/MM/dd"))});
        table = stored.filePath();
    }
    // An evening due the whole day: the reminder goes as soon as a check finds the week.
    const QString plan =
        u"INSERT INTO 測定計画 VALUES ('太郎', '%1', '%2', NULL, '23:59', '00:00')"_s.arg(
            today.toString(Qt::ISODate), today.addDays(6).toString(Qt::ISODate));

    // Started in the tray, with the week already running.
    if (startInTray)
        tolvi::test::sqliteShell(table, plan);
    std::unique_ptr<TrayHost> tray;
    if (desktopHasTray)
        tray = std::make_unique<TrayHost>(environment());
    QProcess program;
    endWithTheTest(program);
    program.setProcessEnvironment(environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments{settings};
    if (startInTray)
        arguments.prepend(u"--tray"_s);
    program.start(TOLVI_PROGRAM ""_L1, arguments);
    QVERIFY(program.waitForStarted());

    if (startInTray) {
        // Nothing on the screen, but running: its reminders still come.
        QTRY_VERIFY_WITH_TIMEOUT(reminded(), 20000);
        QTest::qWait(500);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(!windowShown(program));
        if (!desktopHasTray) {
            // The reminder's action brings the window; closing it ends the program.
            service_->chooseDefaultAction();
            QTRY_VERIFY_WITH_TIMEOUT(windowShown(program), 10000);
        }
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(windowShown(program), 20000);
    }

    if (tray && (closeToTray || startInTray)) {
        QTRY_VERIFY_WITH_TIMEOUT(!tray->ask(u"items"_s).isEmpty(), 10000);
        const QStringList shown = tray->ask(u"props"_s).split(u'|');
        QVERIFY2(shown.value(0) == u"Tolvi" && shown.value(1) == u"カルナリオ",
                 qPrintable(shown.join(u'|')));
        if (closeToTray) {
            closeWindows(program);
            QTRY_VERIFY(!windowShown(program));
            QTest::qWait(500);
            QCOMPARE(program.state(), QProcess::Running);
            // Hidden in the tray, the program still sends the week's reminders.
            tolvi::test::sqliteShell(table, plan);
            QTRY_VERIFY_WITH_TIMEOUT(reminded(), 40000);
        }
        tray->ask(u"activate"_s);
        QTRY_VERIFY_WITH_TIMEOUT(windowShown(program), 10000);
        if (closeToTray) {
            closeWindows(program);
            QTRY_VERIFY(!windowShown(program));
        }
        QCOMPARE(tray->ask(u"menu"_s), u"ウィンドウを開く(O)|終了(X)"_s);
        tray->ask(u"trigger 終了(X)"_s);
    } else {
        if (tray)
            QCOMPARE(tray->ask(u"items"_s), QString());
        closeWindows(program);
    }
    QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 20000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The copy made at close, even when the window was not there to close: the week written
    // while the program ran is in it.
    const QDir backups(folder.file(u"backups"_s));
    QVERIFY(!backups.isEmpty());
    if (startInTray || closeToTray) {
        const QString newest = backups.entryInfoList(QDir::Files, QDir::Time).value(0).filePath();
        QCOMPARE(tolvi::test::sqliteShell(newest, u"SELECT 氏名 FROM 測定計画"_s), u"太郎\n"_s);
    }
}

QTEST_GUILESS_MAIN(TestTray)
#include "test_tray.moc"
