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

QString copyAt(const QString& folder, const QString& time) {
    BackupFolder backups = backupsOf(folder, time);
    const QString table = tablePath(folder);
    return backups.backUp([&table](const QString& t) { return copyTableFile(table, t); }).path;
}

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
        fillTable(folder.path(), 10, 2);
        const QString newer = copyAt(folder.path(), QStringLiteral("2026-12-16T09:30"));
        RestoreDialog dialog(backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30")));
        auto* list = child<QTableWidget>(dialog, "copyList");
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(row(list, 0), strings({"2026/12/16 09:30", "12", "5", "2000/01/12"}));
        QCOMPARE(row(list, 1), strings({"2026/12/15 08:05", "10", "5", "2000/01/10"}));
        QCOMPARE(dialog.chosenCopy(), newer);
        list->selectRow(1);
        QCOMPARE(dialog.chosenCopy(), older);
        QVERIFY(child<QPushButton>(dialog, "restoreButton")->isEnabled());
    }

    // A file from elsewhere is checked first: a damaged one is refused with a message and
    // not offered; a sound one is offered at the top, chosen.
    void fileFromElsewhereIsCheckedFirst() {
        DataFolder folder;
        fillTable(folder.path(), 0, 3000);
        DataFolder elsewhere(DataFolder::WithoutTemplates);
        const QString damaged = elsewhere.file(QStringLiteral("壊れた.DB"));
        QByteArray bytes = fileBytes(tablePath(folder.path()));
        bytes.replace((bytes.size() / 4096 / 2) * 4096, 4096, QByteArray(4096, '\x55'));
        writeFile(damaged, bytes);
        const QString sound = elsewhere.file(QStringLiteral("USB.DB"));
        QVERIFY(QFile::copy(tablePath(folder.path()), sound));

        RestoreDialog dialog(backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30")));
        auto* list = child<QTableWidget>(dialog, "copyList");
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(!child<QPushButton>(dialog, "restoreButton")->isEnabled());
        ModalWatcher watcher;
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
        QCOMPARE(row(list, 0),
                 QStringList({QStringLiteral("選んだファイル"), QLocale().toString(3000),
                              QStringLiteral("5"), QStringLiteral("2008/03/18")}));
        QCOMPARE(dialog.chosenCopy(), sound);
        QVERIFY(child<QPushButton>(dialog, "restoreButton")->isEnabled());
    }
};

QTEST_MAIN(TestRestoreDialog)
#include "test_restore_dialog.moc"
