/*
 * Builds the program's main window on folders prepared for the test, then checks what a user would
 * meet at start and at close: title, person list, enabled commands, message boxes and the bytes
 * left on disk. Most tests write a settings file, construct MainWindow from its path and read
 * child widgets by object name. A ModalWatcher that is to catch boxes from construction has to
 * exist before the window. Inner blocks destroy a window before its table is opened again or its
 * results are read. The large-table test also changes program-wide settings, which scope guards
 * put back.
 */
#include "about/about_box.h"
#include "app/main_window.h"
#include "app/windows.h"
#include "children.h"
#include "data_commands.h"
#include "data_folder.h"
#include "editing/entry_dialog.h"
#include "files.h"
#include "modal_watcher.h"
#include "readings.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "ui/work_progress.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using tolvi::MainWindow;
using tolvi::test::child;
using tolvi::test::DataFolder;
using tolvi::test::fileBytes;
using tolvi::test::ModalWatcher;
using tolvi::test::writeFile;

namespace {

// Opens the table through an object of its own, which is destroyed on return, so nothing here
// holds the file when a later window opens it. Both callers first build and destroy a MainWindow
// on the same settings, so the table files are there by now.
void addReadings(const QString& folder, const QStringList& readings) {
    tolvi::MeasurementTable table;
    table.setDatabaseName(folder);
    table.setTableName(QStringLiteral("血圧表.db"));
    table.open();
    tolvi::test::addReadings(table, readings);
}

// The progress dialogs shown, caught as they are shown.
class ProgressSeen final : public QObject {
public:
    // A filter on the application sees events for every object in the main thread, so a dialog
    // created deep inside the window is caught without a pointer to it. Construct this before the
    // window under test; QObject's destructor takes the filter off again.
    ProgressSeen() { qApp->installEventFilter(this); }
    QStringList labels;
    // Stays true once one shown dialog has had a push button, even if later ones have none.
    bool couldCancel = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* progress = qobject_cast<QProgressDialog*>(watched);
            progress && event->type() == QEvent::Show) {
            // The label is read at the moment of showing, so a text set later is not recorded, and
            // a dialog shown twice adds two entries.
            labels.append(progress->labelText());
            couldCancel = couldCancel || progress->findChild<QPushButton*>() != nullptr;
        }
        // Returning false passes the event on; true would swallow it and change the behaviour
        // being watched.
        return false;
    }
};

// Enabled state of the commands that are always on.
QList<bool> otherCommands(const MainWindow& f) {
    // Ten entries, matching the ten in allOthersOn: comparing lists of different length fails, so
    // a command added here needs the constant changed too. The import and add-person commands do
    // go off while a large table is being checked, so the full list is expected on only outside
    // such a check.
    return {child<QAction>(f, "importAction")->isEnabled(),
            child<QAction>(f, "exportAction")->isEnabled(),
            child<QAction>(f, "quitAction")->isEnabled(),
            child<QAction>(f, "addPersonAction")->isEnabled(),
            child<QAction>(f, "aboutAction")->isEnabled(),
            child<QAction>(f, "referenceLinesAction")->isEnabled(),
            child<QToolButton>(f, "addPersonButton")->isEnabled(),
            child<QToolButton>(f, "morningOnlyButton")->isEnabled(),
            child<QToolButton>(f, "eveningOnlyButton")->isEnabled(),
            child<QToolButton>(f, "bothTimesButton")->isEnabled()};
}

// The length matters as much as the values: dataCommandStates has to return exactly ten states for
// a comparison with this or allDataOn to pass.
const QList<bool> allOff(10, false);
const QList<bool> allDataOn(10, true);
const QList<bool> allOthersOn(10, true);

} // namespace

// Qt Test runs the private slots in order of declaration. A slot whose name ends in _data fills a
// table of rows, and its namesake then runs once per row. A failed QCOMPARE or QVERIFY returns
// from the slot at once, so cleaning up is left to destructors and scope guards.
class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartProvisionsAnEmptyTable() {
        DataFolder folder;
        ModalWatcher watcher;
        MainWindow mainWindow(folder.writeSettings());
        QCOMPARE(watcher.seen.size(), 0);
        // Extensions are checked in capitals although the tests name the table 血圧表.db; on a
        // case-sensitive file system the exact spelling counts.
        QVERIFY(QFile::exists(folder.file(QStringLiteral("血圧表.DB"))));
        QVERIFY(QFile::exists(folder.file(QStringLiteral("血圧表.FAM"))));
        QVERIFY(mainWindow.table().isOpen());
        QCOMPARE(mainWindow.windowTitle(),
                 QStringLiteral("カルナリオ(Tolvi)[%1]").arg(folder.path()));
        // The window is never shown here; the state is already set by the constructor. It is a set
        // of flags, hence the test with & and not for equality.
        QVERIFY(mainWindow.windowState() & Qt::WindowMaximized);
        QCOMPARE(child<QListWidget>(mainWindow, "personList")->count(), 0);
        QCOMPARE(mainWindow.currentName(), QString());
        QCOMPARE(mainWindow.averageWindow(), 5);
        QCOMPARE(tolvi::test::dataCommandStates(mainWindow), allOff);
        QCOMPARE(otherCommands(mainWindow), allOthersOn);
        QVERIFY(child<QToolButton>(mainWindow, "bothTimesButton")->isChecked());
        QVERIFY(!child<QToolButton>(mainWindow, "morningOnlyButton")->isChecked() &&
                !child<QToolButton>(mainWindow, "eveningOnlyButton")->isChecked());
        QVERIFY(child<QToolButton>(mainWindow, "systolicToggle")->isChecked() &&
                child<QToolButton>(mainWindow, "diastolicToggle")->isChecked() &&
                child<QToolButton>(mainWindow, "pulseToggle")->isChecked());
    }

    void severalPersonsSelectTheFirstInKeyOrder() {
        DataFolder folder;
        const QString settings = folder.writeSettings();
        {
            // The block destroys this window before addReadings opens the same table.
            MainWindow first(settings); // provisions the table
        }
        // Bob goes in last and must still be listed first: B (U+0042) comes before 佐 (U+4F50) and
        // 山 (U+5C71). A list in order of insertion would start with 山田 and fail.
        addReadings(folder.path(), {QStringLiteral("山田|2008/01/05|1|120|80|70|"),
                                    QStringLiteral("佐藤|2008/01/06|9|120|80|70|"),
                                    QStringLiteral("Bob|2008/01/07|1|120|80|70|")});
        MainWindow mainWindow(settings);
        QCOMPARE(child<QListWidget>(mainWindow, "personList")->count(), 3);
        QCOMPARE(child<QListWidget>(mainWindow, "personList")->currentRow(), 0);
        // Ties the current name to the selected row first, then the next check pins which person
        // that is.
        QCOMPARE(mainWindow.currentName(),
                 child<QListWidget>(mainWindow, "personList")->item(0)->text());
        QCOMPARE(mainWindow.currentName(), QStringLiteral("Bob"));
        QCOMPARE(tolvi::test::dataCommandStates(mainWindow), allDataOn);
    }

    void startFailureIsShownAndTheWindowStillOpens_data() {
        QTest::addColumn<bool>("templates");
        QTest::addColumn<QByteArray>("tableBytes");
        QTest::addColumn<QString>("tableName");
        // Empty tableBytes mean that no table file is written at all, not that an empty one is.
        QTest::newRow("no table, no templates")
            << false << QByteArray() << QStringLiteral("血圧表.db");
        QTest::newRow("table file of random bytes")
            << true << QByteArray("\x13\x37 not a database at all, just bytes")
            << QStringLiteral("血圧表.db");
        // The length is given because the bytes contain NULs, at the first of which QByteArray
        // would otherwise stop. Of the 19 bytes, 16 are SQLite's signature; the rest ends far
        // short of its 100-byte header, so the file looks like a database but cannot be read as
        // one.
        QTest::newRow("truncated database")
            << true << QByteArray("SQLite format 3\0\x10\0", 19) << QStringLiteral("血圧表.db");
        QTest::newRow("empty table name") << true << QByteArray() << QString();
    }
    void startFailureIsShownAndTheWindowStillOpens() {
        QFETCH(bool, templates);
        QFETCH(QByteArray, tableBytes);
        QFETCH(QString, tableName);
        DataFolder folder(templates ? DataFolder::WithTemplates : DataFolder::WithoutTemplates);
        const QString table = folder.file(QStringLiteral("血圧表.DB"));
        if (!tableBytes.isEmpty()) {
            // The file object ends with this block, which flushes and closes it before the window
            // looks at the table.
            QFile f(table);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tableBytes);
        }
        ModalWatcher watcher;
        MainWindow mainWindow(folder.writeSettings(tableName));
        // Waits, running the event loop, because the box may appear after the constructor has
        // returned.
        QTRY_COMPARE(watcher.seen.size(), 1);
        QVERIFY2(!watcher.seen[0].text.isEmpty(), "the box says what is wrong");
        QVERIFY2(watcher.seen[0].text.contains(folder.path()), qPrintable(watcher.seen[0].text));
        QCOMPARE(mainWindow.windowTitle(),
                 QStringLiteral("カルナリオ(Tolvi)[%1]").arg(folder.path()));
        QVERIFY(!mainWindow.table().isOpen());
        QCOMPARE(child<QListWidget>(mainWindow, "personList")->count(), 0);
        QCOMPARE(tolvi::test::dataCommandStates(mainWindow), allOff);
        // The unusable file must be left as it was, even though templates to replace it are at
        // hand in these rows.
        if (!tableBytes.isEmpty())
            QCOMPARE(tolvi::test::fileBytes(table), tableBytes);
    }

    // A large table's check runs beside the window: its readings show at once, and nothing
    // can write to it before the verdict. A sound table's data commands then come on; a
    // damaged one is never written and its notice appears. A check that takes its time says
    // what the program is doing (shown here at once rather than after half a second).
    void checkOfALargeTableRunsBesideTheWindow_data() {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<int>("progressDelay");
        // Passing the current delay leaves the timing unchanged; the row with 0 makes the progress
        // dialog appear at once.
        QTest::newRow("sound table") << false << tolvi::WorkProgress::showDelay();
        QTest::newRow("damaged table") << true << tolvi::WorkProgress::showDelay();
        QTest::newRow("sound table, progress shown") << false << 0;
    }
    void checkOfALargeTableRunsBesideTheWindow() {
        QFETCH(bool, damaged);
        QFETCH(int, progressDelay);
        const int delay = tolvi::WorkProgress::showDelay();
        tolvi::WorkProgress::setShowDelay(progressDelay);
        // The delay is shared by the whole program. The guard restores it even when a check fails
        // and returns early, so later tests do not run with a delay of 0.
        const auto restoreDelay =
            qScopeGuard([delay] { tolvi::WorkProgress::setShowDelay(delay); });
        ProgressSeen seen;
        DataFolder folder;
        const QString settings = folder.writeSettings();
        { MainWindow first(settings); }
        QStringList readings;
        const QDate firstDay(2000, 1, 1);
        // Four persons, P0 to P3, with 5,000 consecutive days each, so no person has two readings
        // on one day. For example, i = 12,345 gives P2 and day 2,345 after the first, 2006/06/03.
        for (int i = 0; i < 20'000; ++i)
            readings.append(QStringLiteral("P%1|%2|1|120|80|70|")
                                .arg(i / 5'000)
                                .arg(firstDay.addDays(i % 5'000).toString(tolvi::kDateFormat)));
        addReadings(folder.path(), readings);
        // Never opened: it serves to work out the table's file path from folder and name.
        tolvi::MeasurementTable located;
        located.setDatabaseName(folder.path());
        located.setTableName(tolvi::kDefaultTableName);
        const QString path = located.filePath();
        if (damaged) {
            // A page amid the third person's readings, which the first paint does not read.
            QByteArray bytes = fileBytes(path);
            // With four equal shares in key order, the third person's lies between 4/8 and 6/8 of
            // the file, and 5/8 is its middle. Multiplying before dividing keeps the integer
            // arithmetic from giving 0: 400 pages give page 250, offset 1,024,000. One whole page
            // is overwritten and the file keeps its size.
            const qsizetype pages = bytes.size() / 4096;
            bytes.replace((pages * 5 / 8) * 4096, 4096, QByteArray(4096, '\x55'));
            writeFile(path, bytes);
        }
        // Taken after the damage is done, so the later comparison shows whether the window changed
        // the damaged file.
        const QByteArray before = fileBytes(path);

        // A limit of 0 sends this table down the path for large ones. The guard below sets a fixed
        // 2 MiB (2,097,152 bytes), not a value read beforehand, so later tests run with that
        // figure.
        MainWindow::setTableCheckedBeforePaintUpTo(0);
        const auto restore =
            qScopeGuard([] { MainWindow::setTableCheckedBeforePaintUpTo(2 * 1024 * 1024); });
        ModalWatcher watcher;
        MainWindow mainWindow(settings);
        // Returns names and not a flag, so a failed comparison shows which command was on. Actions
        // come before buttons, and the expected list further down has to keep the same order.
        auto writeCommandsOn = [&mainWindow] {
            QStringList on;
            for (const char* name : {"addReadingAction", "correctReadingAction",
                                     "deleteReadingAction", "addPersonAction", "importAction"})
                if (child<QAction>(mainWindow, name)->isEnabled())
                    on.append(QString::fromLatin1(name));
            for (const char* name : {"addReadingButton", "addPersonButton"})
                if (child<QToolButton>(mainWindow, name)->isEnabled())
                    on.append(QString::fromLatin1(name));
            return on;
        };
        QVERIFY(mainWindow.table().isChecking());
        QCOMPARE(writeCommandsOn(), QStringList());
        // The persons are listed while the check is still running, in the damaged row as well.
        QCOMPARE(child<QListWidget>(mainWindow, "personList")->count(), 4);
        try {
            // Goes past the disabled commands to show that the table itself refuses. P9 is not
            // among the stored persons, so the refusal cannot come from a duplicate, and the
            // message is checked to be the one about saving.
            mainWindow.table().insert(
                {QStringLiteral("P9"), firstDay, tolvi::TimeOfDay::Morning, 120, 80, 70, {}});
            QFAIL("a write reached a table that had not passed its check");
        } catch (const tolvi::StoreError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("変更を保存できません")),
                     e.what());
        }

        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow.table().isChecking(), 10000);
        QCOMPARE(mainWindow.table().isReadOnly(), damaged);
        if (damaged) {
            // The notice is waited for separately, as it may come after isChecking() has turned
            // false.
            QTRY_COMPARE(watcher.seen.size(), 1);
            QVERIFY2(
                watcher.seen.first().text.startsWith(path) &&
                    watcher.seen.first().text.contains(QStringLiteral("何も書き込んでいません")),
                qPrintable(watcher.seen.first().text));
            QCOMPARE(fileBytes(path), before);
        } else {
            QVERIFY(watcher.seen.isEmpty());
            if (progressDelay == 0) {
                // Exactly one dialog with this label, without a button to cancel it, and no modal
                // window left once the check is over.
                QCOMPARE(seen.labels, QStringList{QStringLiteral("テーブルを確かめています…")});
                QVERIFY(!seen.couldCancel);
                QVERIFY(QApplication::activeModalWidget() == nullptr);
            } else {
                // With the normal delay the check of a sound table has to end before the dialog is
                // due.
                QVERIFY(seen.labels.isEmpty());
            }
            QCOMPARE(writeCommandsOn(),
                     QStringLiteral("addReadingAction correctReadingAction deleteReadingAction "
                                    "addPersonAction importAction addReadingButton "
                                    "addPersonButton")
                         .split(QLatin1Char(' ')));
        }
    }

    void clockShowsDateAndTimeFromTheFirstTick() {
        DataFolder folder;
        MainWindow mainWindow(folder.writeSettings());
        QCOMPARE(child<QLabel>(mainWindow, "clockLabel")->text(), QString());
        QCOMPARE(child<QLabel>(mainWindow, "statusLeft")->text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!child<QLabel>(mainWindow, "clockLabel")->text().isEmpty(), 3000);
        // Matches a text such as "2024/03/05 07:08   ": no seconds, and three blanks at the end
        // that belong to the label.
        static const QRegularExpression pattern(
            QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}   $"));
        QVERIFY2(pattern.match(child<QLabel>(mainWindow, "clockLabel")->text()).hasMatch(),
                 qPrintable(child<QLabel>(mainWindow, "clockLabel")->text()));
        QCOMPARE(child<QLabel>(mainWindow, "statusLeft")->text(), QString());
    }

    void closingWritesTheSettingsBack() {
        DataFolder folder;
        const QString ini = folder.file(QStringLiteral("new.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("; mine\n[Config]\nDatabaseName=%1\n[Keep]\na=b\n")
                    .arg(folder.path())
                    .toUtf8());
        // Closed so that the text is on disk before the window reads it.
        f.close();
        {
            MainWindow mainWindow(ini);
            // Shown first, so that the check for invisibility after quitting means something.
            mainWindow.show();
            child<QAction>(mainWindow, "quitAction")->trigger();
            QVERIFY(!mainWindow.isVisible());
        }
        // Compared byte for byte: the missing TableName is added at the end of [Config], not of
        // the file, and the user's comment and the unknown [Keep] section survive.
        QCOMPARE(
            tolvi::test::fileBytes(ini),
            QStringLiteral("; mine\n[Config]\nDatabaseName=%1\nTableName=血圧表.db\n[Keep]\na=b\n")
                .arg(folder.path())
                .toUtf8());
    }

    void closeBoxSavesLikeTheMenu() {
        DataFolder folder;
        const QString ini = folder.file(QStringLiteral("close.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Config]\nDatabaseName=%1\n").arg(folder.path()).toUtf8());
        f.close();
        ModalWatcher watcher;
        MainWindow mainWindow(ini);
        mainWindow.show();
        mainWindow.close();
        // Read while the window object still exists, so the saving has to be done by close() and
        // not by the destructor.
        QVERIFY(tolvi::test::fileBytes(ini).contains("TableName=血圧表.db"));
        QCOMPARE(watcher.seen.size(), 0);
    }

    void settingsWriteFailureIsReported() {
        DataFolder folder;
        // The parent folder does not exist, so the file can be neither read nor created.
        const QString ini = folder.file(QStringLiteral("no-such-folder/t.ini"));
        ModalWatcher watcher;
        {
            MainWindow mainWindow(ini);
            watcher.seen.clear(); // the table opens in the program folder or fails; not the point
            mainWindow.show();
            mainWindow.close();
        }
        QTRY_COMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].text, ini + QStringLiteral("ファイルの書き込みに失敗しました。"));
    }

    // Start says the settings file cannot be read instead of making a table elsewhere;
    // closing reports that it cannot write it and leaves it as it was.
    void unreadableSettingsFileIsReportedAndKept_data() {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("no read permission") << false;
        QTest::newRow("a folder in its place") << true;
    }

    void unreadableSettingsFileIsReportedAndKept() {
        QFETCH(bool, folderInItsPlace);
        DataFolder folder;
        const QString ini = folder.file(QStringLiteral("unreadable.ini"));
        const QByteArray content =
            QStringLiteral("[Config]\nDatabaseName=%1\n[Mine]\nk=v\n").arg(folder.path()).toUtf8();
        if (folderInItsPlace) {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("unreadable.ini")));
        } else {
            tolvi::test::writeFile(ini, content);
            // Writing stays allowed: a save that did not remember the failed read could succeed
            // and lose the [Mine] section.
            QFile::setPermissions(ini, QFileDevice::WriteOwner);
            // Root can read the file whatever its permissions, and the case then cannot be set up;
            // the skip ends this row, not the other one.
            if (QFile f(ini); f.open(QIODevice::ReadOnly))
                QSKIP("the file stays readable to this user (root)");
        }
        const QString programTable =
            QCoreApplication::applicationDirPath() + QStringLiteral("/血圧表.DB");
        // A table may already lie beside the program, for instance from the test above, so the
        // check at the end is that nothing changed, not that the file is absent.
        const bool programTableBefore = QFile::exists(programTable);

        ModalWatcher watcher;
        {
            MainWindow mainWindow(ini);
            // Checked without waiting: this box has to appear while the window is being
            // constructed.
            QCOMPARE(watcher.seen.size(), 1);
            QCOMPARE(watcher.seen[0].text,
                     ini + QStringLiteral("ファイルの読み込みに失敗しました。"));
            QVERIFY(!mainWindow.table().isOpen());
            QCOMPARE(child<QListWidget>(mainWindow, "personList")->count(), 0);
            QCOMPARE(tolvi::test::dataCommandStates(mainWindow), allOff);
            mainWindow.show();
            mainWindow.close();
        }
        QTRY_COMPARE(watcher.seen.size(), 2);
        QCOMPARE(watcher.seen[1].text, ini + QStringLiteral("ファイルの書き込みに失敗しました。"));
        QCOMPARE(QFile::exists(programTable), programTableBefore);
        if (folderInItsPlace) {
            QVERIFY(QFileInfo(ini).isDir());
        } else {
            // Reading is allowed again so that the test can compare the content.
            QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(tolvi::test::fileBytes(ini), content);
        }
    }

    void settingsFileWithAByteOrderMark() {
        DataFolder folder;
        tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
        tolvi::MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(QStringLiteral("血圧表.db"));
        table.open();
        tolvi::test::addReadings(table, {QStringLiteral("山田|2024/03/05|1|120|80|70|")});
        // Closed before the window opens the same table.
        table.close();
        const QString ini = folder.file(QStringLiteral("bom.ini"));
        // The first three bytes are the UTF-8 byte order mark. Taken as part of the first line,
        // they would hide the [Config] header and with it DatabaseName. The lines end in CRLF,
        // which closing must also keep.
        const QByteArray content =
            "\xEF\xBB\xBF[Config]\r\nDatabaseName=" + folder.path().toUtf8() +
            "\r\nTableName=血圧表.db\r\n";
        tolvi::test::writeFile(ini, content);

        ModalWatcher watcher;
        {
            MainWindow mainWindow(ini);
            QCOMPARE(mainWindow.windowTitle(),
                     QStringLiteral("カルナリオ(Tolvi)[%1]").arg(folder.path()));
            // The stored person shows that the right folder was opened, not just named in the
            // title.
            QCOMPARE(mainWindow.currentName(), QStringLiteral("山田"));
            mainWindow.show();
            mainWindow.close();
        }
        QCOMPARE(watcher.seen.size(), 0);
        // TableName is already there, so closing has nothing to add and the bytes stay the same,
        // mark and line ends included.
        QCOMPARE(tolvi::test::fileBytes(ini), content);
    }

    void windowsAreCreatedInOrderAndTheAboutBoxOpens() {
        DataFolder folder;
        tolvi::Windows windows = tolvi::createWindows(folder.writeSettings());
        QVERIFY(windows.mainWindow && windows.entryDialog && windows.aboutBox);
        // The returned structure owns the windows; the main window has to refer to those same two
        // objects and not to ones of its own.
        QCOMPARE(windows.mainWindow->entryDialog(), windows.entryDialog.get());
        QCOMPARE(windows.mainWindow->aboutBox(), windows.aboutBox.get());
        QVERIFY(!windows.entryDialog->isVisible());
        // Created after the windows, so the count covers the about box alone. It is compared
        // without waiting, so the box has to appear while trigger() is still running.
        ModalWatcher watcher;
        child<QAction>(*windows.mainWindow, "aboutAction")->trigger();
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].caption, QStringLiteral("バージョン情報"));
    }
};

// Creates the QApplication before the tests run, which the widgets and the event filter on qApp
// need.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
