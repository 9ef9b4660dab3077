// The main window's backups: the copy at start, the copy at close, saving one now,
// restoring from the menu, and the offer of a good copy for a damaged table.
#include "app/main_window.h"
#include "backup/backup_folder.h"
#include "backup_fixture.h"
#include "backup_view/restore_dialog.h"
#include "children.h"
#include "data_folder.h"
#include "file_dialog_answers.h"
#include "files.h"
#include "modal_watcher.h"
#include "table_faults_support.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace tolvi;
using namespace tolvi::test;

namespace {

QStringList copiesIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("血圧表-*.DB")}, QDir::Files, QDir::Name);
}

void appendSettings(const QString& settings, const QByteArray& lines) {
    QFile file(settings);
    QVERIFY(file.open(QIODevice::Append));
    file.write(lines);
}

// Deletes every reading through the window, person by person, as a user would.
void deleteEveryReading(MainWindow& mainWindow, ModalWatcher& watcher) {
    auto* persons = child<QListWidget>(mainWindow, "personList");
    auto* remove = child<QAction>(mainWindow, "deleteReadingAction");
    while (persons->count() > 0) {
        if (persons->currentRow() != 0 || !remove->isEnabled())
            persons->setCurrentRow(0);
        watcher.pressOk();
        remove->trigger();
        QCOMPARE(watcher.pendingAnswers(), 0);
    }
}

ModalWatcher::Answer pressRestore() {
    return [](QWidget* window) {
        if (auto* dialog = qobject_cast<RestoreDialog*>(window))
            child<QPushButton>(*dialog, "restoreButton")->click();
        else
            window->close();
    };
}

} // namespace

class TestBackupCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Started on an existing table, the program leaves one checked copy; after every
    // reading is deleted through the window, the newest copy brings all of them back, and
    // the close leaves a copy of the restored table.
    void copyAtStartThenDeleteEverythingAndRestore() {
        DataFolder folder;
        const QString settings = folder.writeSettings();
        fillTable(folder.path(), 0, 8);
        const QString backups = folder.path() + QStringLiteral("/backups");
        ModalWatcher watcher;
        {
            MainWindow mainWindow(settings);
            mainWindow.show();
            QTRY_COMPARE(copiesIn(backups).size(), 1);
            const QString copy = backups + u'/' + copiesIn(backups).first();
            QCOMPARE(integrity(copy), QStringLiteral("ok"));
            QCOMPARE(recordsIn(copy), recordsIn(tablePath(folder.path())));

            deleteEveryReading(mainWindow, watcher);
            QCOMPARE(mainWindow.table().recordCount(), 0);
            QVERIFY(child<QAction>(mainWindow, "undoAction")->isEnabled());

            watcher.queue(pressRestore());
            watcher.pressButton(QStringLiteral("置き換える"));
            watcher.pressOk();
            child<QAction>(mainWindow, "restoreAction")->trigger();
            QCOMPARE(watcher.pendingAnswers(), 0);
            QVERIFY2(watcher.seen.last().text.contains(QStringLiteral("記録は8件")),
                     qPrintable(watcher.seen.last().text));
            QCOMPARE(mainWindow.table().recordCount(), 8);
            QCOMPARE(child<QListWidget>(mainWindow, "personList")->count(), 5);
            QVERIFY(child<QAction>(mainWindow, "deleteReadingAction")->isEnabled());
            QCOMPARE(recordsIn(copy), recordsIn(tablePath(folder.path())));
            // The deletions made before belong to the table the restore replaced.
            QVERIFY(!child<QAction>(mainWindow, "undoAction")->isEnabled());
            mainWindow.close();
        }
        // The copy before the restore (holding nothing) and the copy at close, which took
        // the place of the start's copy of the same day.
        const QStringList copies = copiesIn(backups);
        QCOMPARE(copies.size(), 2);
        for (const QString& name : copies)
            QCOMPARE(recordsIn(backups + u'/' + name).size(),
                     name.contains(QStringLiteral("復元前")) ? 0 : 8);
        QCOMPARE(copies.filter(QStringLiteral("復元前")).size(), 1);
    }

    // A second start on the same day writes no copy at start; a close after a change does.
    void oneCopyADayAndOneAtCloseAfterAChange() {
        DataFolder folder;
        const QString settings = folder.writeSettings();
        fillTable(folder.path(), 0, 3);
        const QString backups = folder.path() + QStringLiteral("/backups");
        {
            MainWindow mainWindow(settings);
            QTRY_COMPARE(copiesIn(backups).size(), 1);
            mainWindow.close();
        }
        QCOMPARE(copiesIn(backups).size(), 1);
        {
            MainWindow mainWindow(settings);
            QTest::qWait(100);
            mainWindow.table().insert({QStringLiteral("名前0"),
                                       QDate(2020, 1, 1),
                                       timeOfDayOfStoredCode(1),
                                       120,
                                       80,
                                       70,
                                       {}});
            mainWindow.close();
        }
        QStringList copies = copiesIn(backups);
        // Two copies in one minute: the rule keeps the newer of the day.
        QVERIFY(copies.size() >= 1);
        QCOMPARE(recordsIn(backups + u'/' + copies.last()).size(), 4);
    }

    // Quitting hides the window before the copy at close is written; a copy that fails then
    // says nothing at once and is reported at the next start, once.
    void copyAtCloseFailsBehindTheWindowAndIsSaidAtTheNextStart() {
        DataFolder folder;
        const QString settings = folder.writeSettings();
        fillTable(folder.path(), 0, 3);
        const QString backups = folder.path() + QStringLiteral("/backups");
        ModalWatcher watcher;
        {
            MainWindow mainWindow(settings);
            mainWindow.show();
            QTRY_COMPARE(copiesIn(backups).size(), 1);
            // The folder of the copies is gone and a file stands in its place.
            QVERIFY(QDir(backups).removeRecursively());
            writeFile(backups, "not a folder");
            mainWindow.table().insert({QStringLiteral("名前0"),
                                       QDate(2020, 1, 1),
                                       timeOfDayOfStoredCode(1),
                                       120,
                                       80,
                                       70,
                                       {}});
            mainWindow.close();
            QVERIFY(!mainWindow.isVisible());
        }
        QCOMPARE(watcher.seen.size(), 0);
        QVERIFY(QFile::remove(backups));
        for (const bool reported : {true, false}) {
            MainWindow mainWindow(settings);
            mainWindow.show();
            QTRY_COMPARE(copiesIn(backups).size(), 1);
            auto* box = mainWindow.findChild<QMessageBox*>(QStringLiteral("backupFailureBox"));
            QCOMPARE(box != nullptr, reported);
            if (box)
                QVERIFY2(box->text().contains(QStringLiteral("前回の終了時")),
                         qPrintable(box->text()));
            mainWindow.close();
        }
        QCOMPARE(watcher.seen.size(), 0);
    }

    // The settings name the folder of the copies, or turn the automatic copies off.
    void settingsChooseTheFolderOrTurnCopiesOff() {
        DataFolder folder;
        DataFolder elsewhere(DataFolder::WithoutTemplates);
        const QString settings = folder.writeSettings();
        fillTable(folder.path(), 0, 3);
        appendSettings(settings, "BackupFolder=" + elsewhere.path().toUtf8() + "/copies\n");
        {
            MainWindow mainWindow(settings);
            QTRY_COMPARE(copiesIn(elsewhere.path() + QStringLiteral("/copies")).size(), 1);
        }
        appendSettings(settings, "Backups=0\n");
        QDir(elsewhere.path() + QStringLiteral("/copies")).removeRecursively();
        {
            MainWindow mainWindow(settings);
            QTest::qWait(200);
            mainWindow.table().insert({QStringLiteral("名前0"),
                                       QDate(2020, 1, 1),
                                       timeOfDayOfStoredCode(1),
                                       120,
                                       80,
                                       70,
                                       {}});
            mainWindow.close();
        }
        QVERIFY(!QFileInfo::exists(elsewhere.path() + QStringLiteral("/copies")));
        QVERIFY(!QFileInfo::exists(folder.path() + QStringLiteral("/backups")));
    }

    // Saving a copy now writes a checked copy where the user chooses.
    void saveBackupWritesACheckedCopyWhereChosen() {
        DataFolder folder;
        DataFolder usb(DataFolder::WithoutTemplates);
        const QString settings = folder.writeSettings();
        fillTable(folder.path(), 0, 7);
        MainWindow mainWindow(settings);
        ModalWatcher watcher;
        const QString target = usb.file(QStringLiteral("持ち出し.DB"));
        QString offered;
        watcher.queue(chooseFile(target, &offered));
        watcher.pressOk();
        child<QAction>(mainWindow, "saveBackupAction")->trigger();
        QCOMPARE(watcher.pendingAnswers(), 0);
        QVERIFY2(QFileInfo(offered).fileName().startsWith(QStringLiteral("血圧表-")),
                 qPrintable(offered));
        QVERIFY2(watcher.seen.last().text.contains(QStringLiteral("記録7件")),
                 qPrintable(watcher.seen.last().text));
        QVERIFY2(watcher.seen.last().text.contains(QDir::toNativeSeparators(target)),
                 qPrintable(watcher.seen.last().text));
        QCOMPARE(integrity(target), QStringLiteral("ok"));
        QCOMPARE(recordsIn(target), recordsIn(tablePath(folder.path())));
        QCOMPARE(fileNamesIn(usb.path()), QStringList{QStringLiteral("持ち出し.DB")});
    }

    // A damaged table at start offers the newest good copy, naming its time and counts;
    // taking the offer brings the copy's readings back into a writable table.
    void damagedTableAtStartOffersTheNewestGoodCopy() {
        DataFolder folder;
        const QString settings = folder.writeSettings();
        fillTable(folder.path(), 0, 3000);
        const QString backups = folder.path() + QStringLiteral("/backups");
        {
            MainWindow first(settings);
            QTRY_COMPARE(copiesIn(backups).size(), 1);
        }
        const QString copy = backups + u'/' + copiesIn(backups).first();
        fillTable(folder.path(), 3000, 10);
        const QString table = tablePath(folder.path());
        QByteArray bytes = fileBytes(table);
        bytes.replace((bytes.size() / 4096 / 2) * 4096, 4096, QByteArray(4096, '\x55'));
        writeFile(table, bytes);

        ModalWatcher watcher;
        watcher.pressOk();
        watcher.pressButton(QStringLiteral("復元する"));
        watcher.pressOk();
        MainWindow mainWindow(settings);
        QTRY_COMPARE(watcher.pendingAnswers(), 0);
        QCOMPARE(watcher.seen.size(), 3);
        QVERIFY2(watcher.seen[0].text.contains(QStringLiteral("ファイルが壊れています")),
                 qPrintable(watcher.seen[0].text));
        const QString offer = watcher.seen[1].text;
        QVERIFY2(
            offer.contains(QFileInfo(copy).lastModified().toString(QStringLiteral("yyyy/MM/dd"))) &&
                offer.contains(QStringLiteral("記録%1件、5人").arg(QLocale().toString(3000))),
            qPrintable(offer));
        QVERIFY(!mainWindow.table().isReadOnly());
        QCOMPARE(mainWindow.table().recordCount(), 3000);
        QCOMPARE(child<QListWidget>(mainWindow, "personList")->count(), 5);
        QCOMPARE(recordsIn(table), recordsIn(copy));
    }

    // Declining the offer opens the damaged table for reading only, as before.
    void declinedOfferLeavesTheTableReadOnly() {
        DataFolder folder;
        const QString settings = folder.writeSettings();
        fillTable(folder.path(), 0, 3000);
        const QString backups = folder.path() + QStringLiteral("/backups");
        {
            MainWindow first(settings);
            QTRY_COMPARE(copiesIn(backups).size(), 1);
        }
        const QString table = tablePath(folder.path());
        QByteArray bytes = fileBytes(table);
        bytes.replace((bytes.size() / 4096 / 2) * 4096, 4096, QByteArray(4096, '\x55'));
        writeFile(table, bytes);
        ModalWatcher watcher;
        watcher.pressOk();
        watcher.pressButton(QStringLiteral("読み取り専用で開く"));
        MainWindow mainWindow(settings);
        QTRY_COMPARE(watcher.pendingAnswers(), 0);
        QVERIFY(mainWindow.table().isReadOnly());
        QCOMPARE(fileBytes(table), bytes);
        mainWindow.close();
        QCOMPARE(copiesIn(backups).size(), 1);
    }
};

QTEST_MAIN(TestBackupCommands)
#include "test_backup_commands.moc"
