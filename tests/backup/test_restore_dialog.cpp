// The restore dialog through its real widgets: the copies newest first with what they hold,
// and a file chosen from elsewhere, checked before it is offered.
#include "backup/backup_folder.h"
#include "backup_fixture.h"
#include "backup_view/restore_dialog.h"
#include "children.h"
#include "data_folder.h"
#include "file_dialog_answers.h"
#include "files.h"
#include "modal_watcher.h"
#include "store/sqlite_db.h"
#include "table_faults_support.h"

#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <sqlite3.h>

using namespace tolvi;
using namespace tolvi::test;

namespace {

// Has backUp pick the target path, with the clock fixed at `time`, and copies the table file
// there. The copy holds the table as it stands at that moment, so a test fills the table before
// each call.
QString copyAt(const QString& folder, const QString& time) {
    BackupFolder backups = backupsOf(folder, time);
    const QString table = tablePath(folder);
    return backups.backUp([&table](const QString& t) { return copyTableFile(table, t); }).path;
}

// What the table holds while the dialog is open.
const CopyCounts kNow{233, 3, {}};

// Row `r` must already be filled: item() returns null for a cell that was never set, and its text
// is read without a check. The tests compare rowCount() or chosenCopy() first.
QStringList row(QTableWidget* list, int r) {
    QStringList cells;
    for (int c = 0; c < 4; ++c)
        cells << list->item(r, c)->text();
    return cells;
}

} // namespace

class TestRestoreDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsCopiesNewestFirstWithWhatTheyHold() {
        DataFolder folder;
        fillTable(folder.path(), 0, 10);
        const QString older = copyAt(folder.path(), QStringLiteral("2026-12-15T08:05"));
        // Adds 2 rows to the 10 already there, so the newer copy holds 12 while the older keeps
        // its 10. The rows take one day each from 2000/01/01, hence the last days 01/12 and 01/10
        // expected below.
        fillTable(folder.path(), 10, 2);
        const QString newer = copyAt(folder.path(), QStringLiteral("2026-12-16T09:30"));
        RestoreDialog dialog(backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30")), kNow);
        auto* list = child<QTableWidget>(dialog, "copyList");
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(row(list, 0), strings({"2026/12/16 09:30", "12", "5", "2000/01/12"}));
        QCOMPARE(row(list, 1), strings({"2026/12/15 08:05", "10", "5", "2000/01/10"}));
        // Nothing has been selected by the test yet, so this is the choice the dialog makes by
        // itself.
        QCOMPARE(dialog.chosenCopy(), newer);
        list->selectRow(1);
        QCOMPARE(dialog.chosenCopy(), older);
        QVERIFY(child<QPushButton>(dialog, "restoreButton")->isEnabled());
    }

    // The dialog opens on the newest copy with the focus on the list. Every way to restore
    // asks first, naming the copy against the table, and キャンセル is the default answer.
    void restoringAlwaysAsksFirst_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("restores");
        // Three ways times three answers give nine cases. An empty answer means that no button is
        // queued, which leaves the question to its default.
        for (const char* how : {"double click", "Enter", "restore button"}) {
            QTest::addRow("%s, default answer", how) << how << QString() << false;
            QTest::addRow("%s, キャンセル", how) << how << QStringLiteral("キャンセル") << false;
            QTest::addRow("%s, 置き換える", how) << how << QStringLiteral("置き換える") << true;
        }
    }
    void restoringAlwaysAsksFirst() {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        QFETCH(bool, restores);
        DataFolder folder;
        fillTable(folder.path(), 0, 4);
        copyAt(folder.path(), QStringLiteral("2026-12-15T08:05"));
        // The newer copy holds 4 + 226 = 230 rows and the older only 4, so a question about the
        // wrong copy would show the wrong count.
        fillTable(folder.path(), 4, 226);
        const QString newer = copyAt(folder.path(), QStringLiteral("2027-01-02T11:44"));
        RestoreDialog dialog(backupsOf(folder.path(), QStringLiteral("2027-01-02T12:00")), kNow);
        dialog.show();
        // Focus and real mouse and key events need a window that is on screen, so the test waits
        // for it before checking the focus.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* list = child<QTableWidget>(dialog, "copyList");
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(dialog.chosenCopy(), newer);

        // The watcher and its answer must be in place before the action below: the question is
        // modal and holds up the call that opened it until something answers.
        ModalWatcher watcher;
        if (!answer.isEmpty())
            watcher.pressButton(answer);
        if (how == QLatin1String("double click")) {
            // visualItemRect() is in the viewport's coordinates, so the clicks go to the viewport
            // and not to the table itself.
            const QRect cell = list->visualItemRect(list->item(0, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        } else if (how == QLatin1String("Enter")) {
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            child<QPushButton>(dialog, "restoreButton")->click();
        }
        // Exactly one question: a double click, which also sends a single click first, must not
        // ask twice.
        QCOMPARE(watcher.seen.size(), 1);
        // Only the first line is compared. 233 and 3 come from kNow, not from the 230 rows in the
        // file, and 11:44 is the copy's time, not the dialog's 12:00.
        QCOMPARE(
            watcher.seen[0].text.section(u'\n', 0, 0),
            QStringLiteral("今の 233件(3人)を、2027/01/02 11:44 の 230件(5人)で置き換えます。"));
        QCOMPARE(dialog.result() == QDialog::Accepted, restores);
        // Declining closes only the question; the dialog stays open with the same copy chosen, so
        // the user can pick again.
        QCOMPARE(dialog.isVisible(), !restores);
        QCOMPARE(dialog.chosenCopy(), newer);
    }

    // A file from elsewhere is checked first: a damaged one is refused with a message and
    // not offered; a sound one is offered at the top, chosen.
    void fileFromElsewhereIsCheckedFirst() {
        DataFolder folder;
        fillTable(folder.path(), 0, 3000);
        // A folder of its own keeps these files out of the copies the dialog lists by itself.
        DataFolder elsewhere(DataFolder::WithoutTemplates);
        const QString damaged = elsewhere.file(QStringLiteral("壊れた.DB"));
        QByteArray bytes = fileBytes(tablePath(folder.path()));
        // Overwrites one whole block in the middle with the same number of bytes, so the file
        // keeps its size and its beginning. With 100 blocks, 100 / 2 = 50 gives offset 204800. The
        // 3000 rows make the file large enough for the middle to lie well past the start.
        bytes.replace((bytes.size() / 4096 / 2) * 4096, 4096, QByteArray(4096, '\x55'));
        writeFile(damaged, bytes);
        const QString sound = elsewhere.file(QStringLiteral("USB.DB"));
        QVERIFY(QFile::copy(tablePath(folder.path()), sound));

        RestoreDialog dialog(backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30")), kNow);
        auto* list = child<QTableWidget>(dialog, "copyList");
        // The table was filled but never backed up, so the list starts empty and there is nothing
        // to restore.
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(!child<QPushButton>(dialog, "restoreButton")->isEnabled());
        ModalWatcher watcher;
        // Answers are used in order: the first goes to the file dialog, the OK to the message that
        // follows. Both are queued before the click, which returns only after they are used.
        watcher.queue(chooseFile(damaged));
        watcher.pressOk();
        child<QPushButton>(dialog, "chooseFileButton")->click();
        QCOMPARE(watcher.pendingAnswers(), 0);
        QCOMPARE(watcher.seen.size(), 2);
        QVERIFY2(watcher.seen[1].text.contains(QStringLiteral("写しが壊れています")),
                 qPrintable(watcher.seen[1].text));
        QCOMPARE(list->rowCount(), 0);
        watcher.queue(chooseFile(sound));
        child<QPushButton>(dialog, "chooseFileButton")->click();
        QCOMPARE(list->rowCount(), 1);
        // The label stands where a copy's time would be. The count goes through QLocale because
        // its digit grouping depends on the locale, and 3000 days from 2000/01/01 end on
        // 2008/03/18.
        QCOMPARE(row(list, 0),
                 QStringList({QStringLiteral("選んだファイル"), QLocale().toString(3000),
                              QStringLiteral("5"), QStringLiteral("2008/03/18")}));
        // The choice is the picked file's own path, not a copy of it in the backup folder.
        QCOMPARE(dialog.chosenCopy(), sound);
        QVERIFY(child<QPushButton>(dialog, "restoreButton")->isEnabled());
    }
};

QTEST_MAIN(TestRestoreDialog)
#include "test_restore_dialog.moc"
