// The person list of the main window: built from the table's names, chosen by the user,
// chosen again from code after a command changed the table.
#include "app/main_window.h"
#include "children.h"
#include "data_commands.h"
#include "editing/entry_dialog.h"
#include "main_window_fixture.h"
#include "modal_watcher.h"
#include "views/measurement_grid.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

using tolvi::EntryDialog;
using tolvi::MainWindow;
using tolvi::test::child;
using tolvi::test::ModalWatcher;

namespace {

// Placed in the entry dialog's name field before each test acts. A test that still finds it there
// knows that nothing has written a person's name into the dialog since, so it must differ from the
// names used in the readings.
const QString kUntouched = QStringLiteral("(untouched)");

QStringList items(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.item(row)->text());
    return texts;
}

// Selection and current item are separate states in a QListWidget, so "(none)" here does not prove
// that currentRow() is -1. Tests that need both check both.
QString selectedText(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? QStringLiteral("(none)") : selected.first()->text();
}

// Folds the states of the data commands into one answer. They have to be switched together: a
// mixture aborts the whole run through qFatal instead of failing one check. The list of states
// must not be empty, because first() is called on it.
bool dataCommandsEnabled(const MainWindow& mainWindow) {
    const QList<bool> states = tolvi::test::dataCommandStates(mainWindow);
    if (states.count(true) != 0 && states.count(false) != 0)
        qFatal("data commands disagree");
    return states.first();
}

// Builds one table row as text with "|" between the fields. The day is padded to two digits, so
// reading("山田", 2, 9) gives "山田|2024/02/02|9|120|80|70|". Only name, day and code vary.
QString reading(const QString& name, int day, int code = 1) {
    return QStringLiteral("%1|2024/02/%2|%3|120|80|70|")
        .arg(name)
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(code);
}

// A main window over a table holding the given readings, with its entry dialog attached.
struct Window : tolvi::test::MainWindowFixture {
    // The marker goes in after open(), so it replaces whatever opening left in the name field, and
    // only later changes can remove it.
    explicit Window(const QStringList& readings)
        : MainWindowFixture(readings, OpenLater) {
        open();
        dialog->setName(kUntouched);
    }
    // Members are constructed before the constructor body runs, so the watcher already exists when
    // open() is called, and a box shown during opening would count in its seen list too.
    ModalWatcher watcher;
};

} // namespace

// Qt Test runs each private slot as a test. A slot with a partner of the same name ending in _data
// runs once for each row that the partner adds, and reads the row's values with QFETCH.
class TestPersonList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesInKeyOrderOnceEach_data();
    void namesInKeyOrderOnceEach();
    void rebuildingSelectsNothingAndIsNoClick();
    void userChoiceShowsThePerson();
    void arrowKeysChooseAsAClickDoes();
    void reselect_data();
    void reselect();
    void noPersonUntilTheUserChooses_data();
    void noPersonUntilTheUserChooses();
};

void TestPersonList::namesInKeyOrderOnceEach_data() {
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("empty table") << QStringList{} << QStringList{};
    QTest::newRow("one person with several readings")
        << QStringList{reading(QStringLiteral("山田"), 1), reading(QStringLiteral("山田"), 2),
                       reading(QStringLiteral("山田"), 2, 9)}
        << QStringList{QStringLiteral("山田")};
    // The expected order is that of the character codes, not of pronunciation: 佐 is U+4F50, 山 is
    // U+5C71 and 阿 is U+963F, so 阿部 comes last. 佐藤 has two readings, added apart, and still
    // appears once.
    QTest::newRow("key order, not the order of adding")
        << QStringList{reading(QStringLiteral("山田"), 1), reading(QStringLiteral("佐藤"), 3),
                       reading(QStringLiteral("阿部"), 2), reading(QStringLiteral("佐藤"), 1)}
        << QStringList{QStringLiteral("佐藤"), QStringLiteral("山田"), QStringLiteral("阿部")};
    // Names are compared exactly, down to a trailing space. "ABC" precedes "ABC " as its prefix,
    // capitals precede small letters, and the full-width letters have the highest codes. The
    // repeated full-width name is the only one merged.
    QTest::newRow("width and letter case make different persons")
        << QStringList{reading(QStringLiteral("ＡＢＣ"), 1), reading(QStringLiteral("abc"), 1),
                       reading(QStringLiteral("ABC"), 1), reading(QStringLiteral("ＡＢＣ"), 2),
                       reading(QStringLiteral("ABC "), 1)}
        << QStringList{QStringLiteral("ABC"), QStringLiteral("ABC "), QStringLiteral("abc"),
                       QStringLiteral("ＡＢＣ")};
}

void TestPersonList::namesInKeyOrderOnceEach() {
    QFETCH(QStringList, readings);
    QFETCH(QStringList, names);

    Window w(readings);
    QCOMPARE(items(*child<QListWidget>(*w.mainWindow, "personList")), names);
    // A second build has to replace the items. If it appended to them, every name would now appear
    // twice.
    w.mainWindow->rebuildPersonList();
    QCOMPARE(items(*child<QListWidget>(*w.mainWindow, "personList")), names);
    QCOMPARE(w.watcher.seen.size(), 0);
}

void TestPersonList::rebuildingSelectsNothingAndIsNoClick() {
    Window w({reading(QStringLiteral("佐藤"), 1), reading(QStringLiteral("山田"), 1)});
    MainWindow& mainWindow = *w.mainWindow;
    // Opening the window selects the first person, so the "(none)" checked further down is the
    // result of the rebuild and not the starting state.
    QCOMPARE(selectedText(*child<QListWidget>(mainWindow, "personList")), QStringLiteral("佐藤"));

    mainWindow.setCurrentName(QStringLiteral("山田"));
    mainWindow.rebuildPersonList();
    QCOMPARE(selectedText(*child<QListWidget>(mainWindow, "personList")), QStringLiteral("(none)"));
    QCOMPARE(child<QListWidget>(mainWindow, "personList")->currentRow(), -1);
    // The rebuild leaves the current name alone even though no row is selected.
    // reselectCurrentPerson() depends on this to find the person again afterwards.
    QCOMPARE(mainWindow.currentName(), QStringLiteral("山田"));
    QCOMPARE(child<QLineEdit>(*w.dialog, "nameEdit")->text(), kUntouched);
}

void TestPersonList::userChoiceShowsThePerson() {
    Window w({reading(QStringLiteral("佐藤"), 1), reading(QStringLiteral("山田"), 1),
              reading(QStringLiteral("山田"), 2)});
    MainWindow& mainWindow = *w.mainWindow;
    // Switched off first, so that finding the commands on afterwards proves that the choice
    // enabled them.
    mainWindow.setDataCommandsEnabled(false);

    // A user's change of the current item, as a mouse click makes it.
    child<QListWidget>(mainWindow, "personList")->setCurrentRow(1);
    QCOMPARE(mainWindow.currentName(), QStringLiteral("山田"));
    QCOMPARE(child<QLineEdit>(*w.dialog, "nameEdit")->text(), QStringLiteral("山田"));
    QVERIFY(dataCommandsEnabled(mainWindow));
    // 山田 has two readings and the grid has one row more than that. Row 1 holds the later reading,
    // 2024/02/02, although it was added last.
    QCOMPARE(child<tolvi::MeasurementGrid>(mainWindow, "grid")->rowCount(), 3);
    QCOMPARE(child<tolvi::MeasurementGrid>(mainWindow, "grid")->cell(1, 1),
             QStringLiteral("2024/02/02"));
    QCOMPARE(w.watcher.seen.size(), 0);
}

void TestPersonList::arrowKeysChooseAsAClickDoes() {
    Window w({reading(QStringLiteral("佐藤"), 1), reading(QStringLiteral("山田"), 1),
              reading(QStringLiteral("阿部"), 3)});
    MainWindow& mainWindow = *w.mainWindow;
    QStringList shown;
    // Row 0 is selected on opening, so two presses of Down pass through rows 1 and 2. Name and
    // date are recorded after each press, which shows that the grid follows every step and not
    // just the last.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(child<QListWidget>(mainWindow, "personList"), Qt::Key_Down);
        shown.append(mainWindow.currentName() + QLatin1Char(' ') +
                     child<tolvi::MeasurementGrid>(mainWindow, "grid")->cell(1, 1));
    }
    QCOMPARE(shown,
             (QStringList{QStringLiteral("山田 2024/02/01"), QStringLiteral("阿部 2024/02/03")}));
    QCOMPARE(child<QLineEdit>(*w.dialog, "nameEdit")->text(), QStringLiteral("阿部"));
}

void TestPersonList::reselect_data() {
    QTest::addColumn<QString>("currentName");
    QTest::addColumn<bool>("afterDelete");
    QTest::addColumn<bool>("commandsBefore");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("currentNameAfter");
    QTest::addColumn<bool>("commandsAfter");

    const QString none = QStringLiteral("(none)");
    const QString yamada = QStringLiteral("山田");
    const QString gone = QStringLiteral("ＡＢＣ");

    QTest::newRow("added: found, selected, commands on")
        << yamada << false << false << yamada << yamada << true;
    // The table holds the half-width "ABC" while the current name is full-width, so the lookup
    // must not match. Without a deletion, a name that is not found is kept.
    QTest::newRow("added: only a half-width twin, nothing changes")
        << gone << false << false << none << gone << false;
    QTest::newRow("imported with no person: nothing selected")
        << QString() << false << false << none << QString() << false;
    // The name is still in the list, so afterDelete alone must not clear anything.
    QTest::newRow("deleted one of several: stays selected, commands kept")
        << yamada << true << true << yamada << yamada << true;
    // The same missing name as in the half-width case, but after a deletion: now the name is
    // emptied and the commands, on beforehand, go off.
    QTest::newRow("deleted the last: name emptied, commands off")
        << gone << true << true << none << QString() << false;
}

void TestPersonList::reselect() {
    QFETCH(QString, currentName);
    QFETCH(bool, afterDelete);
    QFETCH(bool, commandsBefore);
    QFETCH(QString, selected);
    QFETCH(QString, currentNameAfter);
    QFETCH(bool, commandsAfter);

    Window w({reading(QStringLiteral("ABC"), 1), reading(QStringLiteral("佐藤"), 1),
              reading(QStringLiteral("山田"), 1)});
    MainWindow& mainWindow = *w.mainWindow;
    mainWindow.setCurrentName(currentName);
    mainWindow.setDataCommandsEnabled(commandsBefore);
    // The order matters: the rebuild drops the selection, and the reselection then searches the
    // new rows for the current name set above.
    mainWindow.rebuildPersonList();
    mainWindow.reselectCurrentPerson(afterDelete);

    QCOMPARE(selectedText(*child<QListWidget>(mainWindow, "personList")), selected);
    QCOMPARE(mainWindow.currentName(), currentNameAfter);
    QCOMPARE(dataCommandsEnabled(mainWindow), commandsAfter);
    // Chosen from code: the list's click handling did not run.
    QCOMPARE(child<QLineEdit>(*w.dialog, "nameEdit")->text(), kUntouched);
}

// The text picks the branch in the test. "activation" takes none of the focus branches: there the
// focus stays in the list throughout.
void TestPersonList::noPersonUntilTheUserChooses_data() {
    QTest::addColumn<QString>("event");
    QTest::newRow("window activated after the box") << QStringLiteral("activation");
    QTest::newRow("Tab into the list") << QStringLiteral("tab");
    QTest::newRow("Shift+Tab into the list") << QStringLiteral("backtab");
    QTest::newRow("click on empty space of the list") << QStringLiteral("empty click");
}

// After the current person's last reading is deleted the list keeps another person, none of
// them chosen; focus coming back to the list must not choose one on the user's behalf.
void TestPersonList::noPersonUntilTheUserChooses() {
    QFETCH(QString, event);

    Window w({reading(QStringLiteral("佐藤"), 1), reading(QStringLiteral("山田"), 1)});
    MainWindow& mainWindow = *w.mainWindow;
    mainWindow.showNormal();
    // A widget has the focus only while its window is active, so the hasFocus() checks below would
    // fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    QListWidget& list = *child<QListWidget>(mainWindow, "personList");

    // The user chooses 山田 with the mouse and deletes the one reading, from the tool button
    // (which leaves the focus in the list) or after clicking the reading in the grid.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(1)).center());
    QCOMPARE(mainWindow.currentName(), QStringLiteral("山田"));
    QWidget* focusBeforeDelete = &list;
    // For the other events the focus must start outside the list, or moving it there later would
    // be no change. The click lands on row 1, the reading to be deleted.
    if (event != QLatin1String("activation")) {
        QTableView& grid = *child<tolvi::MeasurementGrid>(mainWindow, "grid");
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(1, 1)).center());
        focusBeforeDelete = &grid;
    }
    QVERIFY(focusBeforeDelete->hasFocus());
    // The answer has to be arranged first, because click() runs the button's handler before it
    // returns, and the confirmation box is shown within that call.
    w.watcher.pressOk();
    child<QToolButton>(mainWindow, "deleteReadingButton")->click();
    QCOMPARE(w.watcher.seen.size(), 1);
    QCOMPARE(items(list), QStringList{QStringLiteral("佐藤")});
    QCOMPARE(mainWindow.currentName(), QString());
    // 佐藤 remains in row 0 but must not become current when the row of 山田 disappears.
    QCOMPARE(list.currentRow(), -1);

    // The confirmation box has closed: the window system activates the main window again,
    // and the focus returns where it was.
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    QVERIFY(focusBeforeDelete->hasFocus());

    if (event == QLatin1String("tab") || event == QLatin1String("backtab")) {
        list.setFocus(event == QLatin1String("tab") ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    } else if (event == QLatin1String("empty click")) {
        // Five pixels above the bottom edge, well below the single remaining row, so the click
        // meets no item but still gives the list the focus.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          QPoint(10, list.viewport()->height() - 5));
    }
    QVERIFY(list.hasFocus());

    // A Qt item view without a current item makes its first row current when it gains the focus.
    // Since a change of the current item chooses a person, that would show 佐藤 unasked, so the row
    // must still be -1.
    QCOMPARE(list.currentRow(), -1);
    QCOMPARE(selectedText(list), QStringLiteral("(none)"));
    QCOMPARE(mainWindow.currentName(), QString());
    QVERIFY(!dataCommandsEnabled(mainWindow));
    QCOMPARE(child<tolvi::MeasurementGrid>(mainWindow, "grid")->cell(1, 1), QString());

    // The user's own key or click still chooses the person.
    if (event == QLatin1String("tab"))
        QTest::keyClick(&list, Qt::Key_Down);
    else
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(0)).center());
    // With no current item, Down goes to the first row, so the key and the click both arrive at
    // 佐藤.
    QCOMPARE(mainWindow.currentName(), QStringLiteral("佐藤"));
    QVERIFY(dataCommandsEnabled(mainWindow));
    QCOMPARE(child<tolvi::MeasurementGrid>(mainWindow, "grid")->cell(1, 1),
             QStringLiteral("2024/02/01"));
}

// Supplies main(). The generated file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestPersonList)
#include "test_person_list.moc"
