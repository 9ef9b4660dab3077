// Undo and redo, the person commands and the keyboard, through the main window with the real
// entry dialog, table file, list and grid, driven by key events where a user would type.
#include "app/main_window.h"
#include "children.h"
#include "data_folder.h"
#include "editing/entry_dialog.h"
#include "editing_test_support.h"
#include "main_window_fixture.h"
#include "modal_watcher.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "views/measurement_grid.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using tolvi::EntryDialog;
using tolvi::MainWindow;
using tolvi::test::child;
using tolvi::test::DataFolder;
using tolvi::test::ModalWatcher;

namespace {

const QStringList kFamily = {
    u"母|2026/12/14|1|131|84|70|"_s,         u"母|2026/12/15|1|128|82|68|散歩のあと"_s,
    u"母|2026/12/15|9|122|78|66|"_s,         u"山田　太郎|2026/12/15|1|140|90|75|"_s,
    u"山田　太郎|2026/12/15|9|138|88|74|"_s, u"山田 太郎|2026/12/15|9|150|95|80|測り直し"_s,
    u"山田 太郎|2026/12/16|1|145|92|78|"_s,
};

// The main window over a table holding the family, active, with 母 chosen, the clock at
// 2026/12/16 07:30.
class Session : public tolvi::test::MainWindowFixture {
public:
    Session()
        : MainWindowFixture(kFamily, OpenLater)
        , clock(QDateTime(QDate(2026, 12, 16), QTime(7, 30))) {
        open();
        mainWindow->show();
        mainWindow->activateWindow();
        if (!QTest::qWaitForWindowActive(mainWindow.get()))
            qFatal("the main window did not become active");
        pickPerson(u"母"_s);
    }

    QString chosen() const {
        const auto* item = child<QListWidget>(*mainWindow, "personList")->currentItem();
        return item ? item->text() : QString();
    }
    // The grid's first data row: "date|time of day|systolic".
    QString firstRow() const {
        const auto& grid = *child<tolvi::MeasurementGrid>(*mainWindow, "grid");
        return grid.cell(1, 1) + u'|' + grid.cell(2, 1) + u'|' + grid.cell(3, 1);
    }

    tolvi::test::ScopedClock clock;
    ModalWatcher watcher;
};

// Answers the person-name dialog with `name`.
ModalWatcher::Answer typeNewName(const QString& name) {
    return [name](QWidget* window) {
        auto* edit = window->findChild<QLineEdit*>(u"nameEdit"_s);
        if (!edit) {
            window->close();
            return;
        }
        edit->selectAll();
        tolvi::test::typeText(edit, name);
        child<QPushButton>(*window, "okButton")->click();
    };
}

} // namespace

class TestHistoryCommands final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addCorrectDeleteUndoAndRedoFromTheKeyboard();
    void undoRefusedAfterAnotherProcessChangedTheReading();
    void renameMergeAndDeleteAPerson();
    void viewMenuIsInStepWithTheButtons();
    void everyMenuItemHasAMnemonicAndTheShortcutsWork();
    void entryDialogTimeOfDayFromTheKeyboard();
};

// Ctrl+N adds, Enter on the grid row corrects it, Delete deletes it; Ctrl+Z takes each back
// in turn and Ctrl+Shift+Z / Ctrl+Y bring them again, the menu naming the step.
void TestHistoryCommands::addCorrectDeleteUndoAndRedoFromTheKeyboard() {
    Session s;
    const QString start = s.shell();
    QVERIFY(!s.action("undoAction").isEnabled());
    QCOMPARE(s.action("undoAction").text(), u"元に戻す(&U)"_s);

    s.watcher.queue(tolvi::test::confirmEntry([](EntryDialog& d) {
        child<QLineEdit>(d, "systolicEdit")->setText(u"126"_s);
        child<QLineEdit>(d, "commentEdit")->setText(u"朝食前"_s);
    }));
    s.press(Qt::Key_N, Qt::ControlModifier);
    const QString added = s.shell();
    QVERIFY(added.contains(u"母|2026-12-16|1|126|"_s));
    QCOMPARE(s.action("undoAction").text(), u"元に戻す(&U): 母 2026/12/16 朝 の追加"_s);
    QCOMPARE(s.firstRow(), u"2026/12/16|朝|126"_s);

    // Enter on the row corrects it, as a double click does.
    auto* grid = child<tolvi::MeasurementGrid>(*s.mainWindow, "grid");
    grid->setFocus();
    grid->setCurrentRow(1);
    s.watcher.queue(tolvi::test::confirmEntry(
        [](EntryDialog& d) { child<QLineEdit>(d, "systolicEdit")->setText(u"124"_s); }));
    s.press(Qt::Key_Return);
    const QString corrected = s.shell();
    QVERIFY(corrected.contains(u"母|2026-12-16|1|124|"_s));
    QCOMPARE(s.action("undoAction").text(), u"元に戻す(&U): 母 2026/12/16 朝 の修正"_s);

    // Delete asks first, as the command does.
    grid->setFocus();
    grid->setCurrentRow(1);
    s.watcher.pressOk();
    s.press(Qt::Key_Delete);
    QCOMPARE(s.watcher.seen.last().text, u"母 さんの\n2026/12/16 朝 のデータを削除します。"_s);
    QCOMPARE(s.shell(), start);

    // With another person shown, an undo names whose reading it takes back and brings that
    // person on screen.
    s.pickPerson(u"山田 太郎"_s);
    QCOMPARE(s.action("undoAction").text(), u"元に戻す(&U): 母 2026/12/16 朝 の削除"_s);
    s.mainWindow->setFocus();
    s.press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.shell(), corrected);
    QCOMPARE(s.chosen(), u"母"_s);
    QCOMPARE(s.firstRow(), u"2026/12/16|朝|124"_s);
    s.pickPerson(u"山田 太郎"_s);
    s.mainWindow->setFocus();
    s.press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.shell(), added);
    QCOMPARE(s.chosen(), u"母"_s);
    QCOMPARE(s.firstRow(), u"2026/12/16|朝|126"_s);
    s.pickPerson(u"山田 太郎"_s);
    s.mainWindow->setFocus();
    s.press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.shell(), start);
    QCOMPARE(s.chosen(), u"母"_s);
    QVERIFY(!s.action("undoAction").isEnabled());
    QCOMPARE(s.action("redoAction").text(), u"やり直し(&R): 母 2026/12/16 朝 の追加"_s);
    s.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.shell(), added);
    s.press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(s.shell(), corrected);
    QCOMPARE(s.firstRow(), u"2026/12/16|朝|124"_s);
    QCOMPARE(s.chosen(), u"母"_s);
}

// A second copy corrected the reading after this window added it: the undo would lose that
// correction, so it is refused with a message and the table stays as the other left it.
void TestHistoryCommands::undoRefusedAfterAnotherProcessChangedTheReading() {
    Session s;
    s.watcher.queue(tolvi::test::confirmEntry());
    s.action("addReadingAction").trigger();
    s.shell(u"UPDATE 血圧表 SET 最高血圧 = 99 WHERE 年月日 = '2026-12-16' AND 氏名 = '母'"_s);
    const QString changed = s.shell();
    s.watcher.pressOk();
    s.action("undoAction").trigger();
    QVERIFY(!s.watcher.seen.isEmpty());
    QVERIFY2(s.watcher.seen.last().text.contains(u"別のところで変更されています"_s),
             qPrintable(s.watcher.seen.last().text));
    QCOMPARE(s.shell(), changed);
    QVERIFY(s.action("undoAction").isEnabled());
}

// Rename onto a new name; rename onto an existing person merges after a box listing the
// slots both hold; delete a person after a box naming them and the count. Each undoes whole.
void TestHistoryCommands::renameMergeAndDeleteAPerson() {
    Session s;
    const QString start = s.shell();

    s.watcher.queue(typeNewName(u"山田 花子"_s));
    s.action("renamePersonAction").trigger();
    QCOMPARE(s.names(), (QStringList{u"山田 太郎"_s, u"山田 花子"_s, u"山田　太郎"_s}));
    QCOMPARE(s.chosen(), u"山田 花子"_s);
    QCOMPARE(s.shell(u"SELECT count(*) FROM 血圧表 WHERE 氏名 = '山田 花子'"_s).trimmed(), u"3"_s);
    s.action("undoAction").trigger();
    QCOMPARE(s.shell(), start);
    QCOMPARE(s.chosen(), u"母"_s);

    // The merge: 2026/12/15 夜 is held by both; the renamed person's reading is kept there.
    s.pickPerson(u"山田　太郎"_s);
    s.watcher.queue(typeNewName(u"山田 太郎"_s));
    s.watcher.pressButton(u"「山田　太郎」のデータを残す"_s);
    s.action("renamePersonAction").trigger();
    const QString box = s.watcher.seen.last().text;
    QVERIFY2(box.startsWith(u"「山田　太郎」のデータを「山田 "
                            u"太郎」にまとめます。\n次の1件は、両方にデータがあります。\n"
                            u"2026/12/15 夜"_s),
             qPrintable(box));
    QVERIFY2(box.contains(u"150/95"_s) && box.contains(u"138/88"_s), qPrintable(box));
    QCOMPARE(s.names(), (QStringList{u"山田 太郎"_s, u"母"_s}));
    QCOMPARE(
        s.shell(u"SELECT 最高血圧 FROM 血圧表 WHERE 氏名 = '山田 太郎' ORDER BY 年月日, 回数"_s)
            .split(u'\n', Qt::SkipEmptyParts),
        (QStringList{u"140"_s, u"138"_s, u"145"_s}));
    QCOMPARE(s.action("undoAction").text(),
             u"元に戻す(&U): 「山田　太郎」から「山田 太郎」への名前の変更"_s);
    s.action("undoAction").trigger();
    QCOMPARE(s.shell(), start);

    // Cancelling the merge box changes nothing.
    s.pickPerson(u"山田　太郎"_s);
    s.watcher.queue(typeNewName(u"山田 太郎"_s));
    s.watcher.pressButton(u"中止"_s);
    s.action("renamePersonAction").trigger();
    QCOMPARE(s.shell(), start);

    s.pickPerson(u"母"_s);
    s.watcher.pressOk();
    s.action("deletePersonAction").trigger();
    QCOMPARE(s.watcher.seen.last().text, u"母 さんのデータ3件をすべて削除します。"_s);
    QCOMPARE(s.names(), (QStringList{u"山田 太郎"_s, u"山田　太郎"_s}));
    s.action("undoAction").trigger();
    QCOMPARE(s.shell(), start);
    QCOMPARE(s.names(), (QStringList{u"山田 太郎"_s, u"山田　太郎"_s, u"母"_s}));
}

void TestHistoryCommands::viewMenuIsInStepWithTheButtons() {
    Session s;
    s.action("morningOnlyAction").trigger();
    QVERIFY(child<QToolButton>(*s.mainWindow, "morningOnlyButton")->isChecked());
    QCOMPARE(s.firstRow(), u"2026/12/15|朝|128"_s);
    child<QToolButton>(*s.mainWindow, "eveningOnlyButton")->click();
    QVERIFY(s.action("eveningOnlyAction").isChecked());
    QVERIFY(!s.action("morningOnlyAction").isChecked());
    QCOMPARE(s.firstRow(), u"2026/12/15|夜|122"_s);

    s.action("pulseAction").trigger();
    QVERIFY(!child<QToolButton>(*s.mainWindow, "pulseToggle")->isChecked());
    child<QToolButton>(*s.mainWindow, "pulseToggle")->click();
    QVERIFY(s.action("pulseAction").isChecked());
    child<QToolButton>(*s.mainWindow, "systolicToggle")->click();
    QVERIFY(!s.action("systolicAction").isChecked());
}

// Every item of every menu can be reached by its mnemonic, no two alike in one menu, and the
// standard shortcuts are set (the menus show them).
void TestHistoryCommands::everyMenuItemHasAMnemonicAndTheShortcutsWork() {
    Session s;
    const auto mnemonic = [](const QString& text) {
        const qsizetype at = QString(text).replace(u"&&"_s, u""_s).indexOf(u'&');
        return at < 0 ? QChar() : QString(text).replace(u"&&"_s, u""_s).at(at + 1).toUpper();
    };
    for (QAction* menuAction : s.mainWindow->menuBar()->actions()) {
        QVERIFY(!mnemonic(menuAction->text()).isNull());
        QSet<QChar> used;
        for (QAction* item : menuAction->menu()->actions()) {
            if (item->isSeparator())
                continue;
            const QChar key = mnemonic(item->text());
            QVERIFY2(!key.isNull(), qPrintable(item->text()));
            QVERIFY2(!used.contains(key), qPrintable(item->text()));
            used.insert(key);
        }
    }
    const QList<std::pair<const char*, QKeySequence>> shortcuts = {
        {"addReadingAction", QKeySequence(u"Ctrl+N"_s)},
        {"importAction", QKeySequence(u"Ctrl+O"_s)},
        {"exportAction", QKeySequence(u"Ctrl+S"_s)},
        {"printChartAction", QKeySequence(u"Ctrl+P"_s)},
        {"evaluationAction", QKeySequence(u"Ctrl+E"_s)},
        {"undoAction", QKeySequence(u"Ctrl+Z"_s)},
        {"quitAction", QKeySequence(u"Ctrl+Q"_s)},
    };
    for (const auto& [name, keys] : shortcuts)
        QCOMPARE(s.action(name).shortcut(), keys);
    QVERIFY(s.action("redoAction").shortcuts().contains(QKeySequence(u"Ctrl+Y"_s)));
    QVERIFY(s.action("redoAction").shortcuts().contains(QKeySequence(u"Ctrl+Shift+Z"_s)));

    s.press(Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!s.mainWindow->isVisible());
}

// Ctrl+1 and Ctrl+9 choose morning and evening; a clicked time-of-day button takes the
// arrow keys; Tab still passes the buttons by; a locked key stays as it is.
void TestHistoryCommands::entryDialogTimeOfDayFromTheKeyboard() {
    Session s;
    EntryDialog& d = *s.dialog;
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto* morning = child<QToolButton>(d, "morningButton");
    auto* evening = child<QToolButton>(d, "eveningButton");
    morning->click();
    child<QLineEdit>(d, "systolicEdit")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_9, Qt::ControlModifier);
    QVERIFY(evening->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::ControlModifier);
    QVERIFY(morning->isChecked());

    QTest::mouseClick(evening, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), evening);
    QTest::keyClick(evening, Qt::Key_Left);
    QVERIFY(morning->isChecked());
    QCOMPARE(QApplication::focusWidget(), morning);
    QTest::keyClick(morning, Qt::Key_Right);
    QVERIFY(evening->isChecked());

    child<QLineEdit>(d, "systolicEdit")->setFocus();
    QWidget* widget = child<QPushButton>(d, "okButton");
    QStringList order;
    for (int i = 0; i < 8; ++i) {
        order.append(widget->objectName());
        widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() ||
               !widget->isVisible())
            widget = widget->nextInFocusChain();
    }
    QVERIFY2(!order.contains(u"morningButton"_s) && !order.contains(u"eveningButton"_s),
             qPrintable(order.join(u' ')));

    d.lockKey();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::ControlModifier);
    QVERIFY(evening->isChecked());
    d.unlockKey();
    d.hide();
}

QTEST_MAIN(TestHistoryCommands)
#include "test_history_commands.moc"
