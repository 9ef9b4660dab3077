// Adding persons and readings, correcting and deleting them through the main window's
// commands, with the real entry dialog, table file, list and grid.
#include "app/main_window.h"
#include "children.h"
#include "data_commands.h"
#include "data_folder.h"
#include "editing/entry_dialog.h"
#include "editing/up_down.h"
#include "editing_test_support.h"
#include "main_window_fixture.h"
#include "readings.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "views/grid_model.h"
#include "views/measurement_grid.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using tolvi::EntryDialog;
using tolvi::MainWindow;
using tolvi::test::child;
using tolvi::test::confirmEntry;
using tolvi::test::DataFolder;
using tolvi::test::ModalWatcher;
using tolvi::test::ScopedClock;

namespace {

// The text carries the date and time of day of the reading, so it fits only cases that enter
// 2024/03/05 morning. A refused case with another day needs a text of its own.
const QString kDuplicate = u"2024/03/05 朝 のデータは既に登録されています。"_s;

// A data folder whose table holds `readings`, the main window over it and the entry
// dialog, created in the program's order.
class Session : public tolvi::test::MainWindowFixture {
public:
    // OpenLater makes the base class leave the window unopened, so `beforeStart` runs in the gap
    // before open() and can change the table file first. addFailureShowsItsOwnMessage() needs this
    // gap to withdraw write permission.
    explicit Session(const QStringList& readings = {},
                     const std::function<void(const QString& tablePath)>& beforeStart = {})
        : MainWindowFixture(readings, OpenLater) {
        // The default argument is an empty std::function, and calling one throws
        // std::bad_function_call.
        if (beforeStart)
            beforeStart(tablePath);
        open();
    }

    // Opens the same folder and table name through a separate table object owned by the caller. It
    // plays the second program that deletes a row or holds the write lock while the main window is
    // at work.
    void openTable(tolvi::MeasurementTable& table) const {
        table.setDatabaseName(folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
    }

    // Reads through the main window's own table object, so each call moves that table's current
    // row and leaves it past the end. An empty comment still yields its field, which is why such
    // rows end in a bar: "山田|2024/03/05|1|120|80|70|".
    QStringList tableRows() const {
        QStringList rows;
        tolvi::MeasurementTable& t = mainWindow->table();
        for (t.first(); !t.eof(); t.next()) {
            QStringList fields;
            for (const QString* f : {&tolvi::field::name, &tolvi::field::date, &tolvi::field::code,
                                     &tolvi::field::systolic, &tolvi::field::diastolic,
                                     &tolvi::field::pulse, &tolvi::field::comment})
                fields.append(t.fieldText(*f));
            rows.append(fields.join(u'|'));
        }
        return rows;
    }

    // Data rows of the grid as "date|time of day|systolic|diastolic|pulse|comment".
    QStringList gridRows() const {
        QStringList rows;
        const tolvi::MeasurementGrid& grid = *child<tolvi::MeasurementGrid>(*mainWindow, "grid");
        // Grid rows count from 1 here, while the grid's model counts data rows from 0, so the
        // second data row is cell row 2 and model row 1. A grid with nothing to show still has one
        // data row, which reads as "|||||": six empty cells, five bars.
        for (int r = 1; r < grid.rowCount(); ++r) {
            QStringList cells;
            // cell() takes the column first, then the row.
            for (int c : {1, 2, 3, 4, 5, 9})
                cells.append(grid.cell(c, r));
            rows.append(cells.join(u'|'));
        }
        return rows;
    }

    // In Qt a list's current item and its selection are separate, so an item can be current
    // without being highlighted. Both must hold here; with no current item, or one not selected,
    // the result is an empty string.
    QString selectedName() const {
        const QListWidgetItem* item = child<QListWidget>(*mainWindow, "personList")->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    }

    QList<bool> dataCommands() const { return tolvi::test::dataCommandStates(*mainWindow); }

    // Between uses the name box is disabled, the picker and both buttons enabled.
    bool dialogAtRest() const {
        // One dialog object serves all the commands of a session, so a control that a correction
        // greyed would stay grey for the next add unless it is turned back on.
        return !child<QLineEdit>(*dialog, "nameEdit")->isEnabled() &&
               child<QDateEdit>(*dialog, "dateEdit")->isEnabled() &&
               child<QToolButton>(*dialog, "morningButton")->isEnabled() &&
               child<QToolButton>(*dialog, "eveningButton")->isEnabled();
    }

    // Answers have to be queued before the command runs, because trigger() and click() return only
    // once the modal windows they open have closed. They are used up in the order queued, and
    // `seen` gains one entry for each window, so its size shows whether an unexpected box came up.
    ModalWatcher watcher;
};

// What the entry dialog showed when it opened.
struct Shown {
    // shownBy() fills this struct by position from a braced list, so moving or adding a field
    // needs the same change there.
    QString caption;
    QString name;
    bool nameEnabled = false;
    QString date;
    QString timeOfDay;
    QStringList numbers;
    QString comment;
    bool pickerEnabled = true;
    bool morningEnabled = true;
    bool eveningEnabled = true;
};

// Anything but a checked morning button is reported as 夜, including a state in which neither
// button is checked.
Shown shownBy(const EntryDialog& d) {
    return {d.windowTitle(),
            child<QLineEdit>(d, "nameEdit")->text(),
            child<QLineEdit>(d, "nameEdit")->isEnabled(),
            child<QDateEdit>(d, "dateEdit")->date().toString(u"yyyy/MM/dd"_s),
            child<QToolButton>(d, "morningButton")->isChecked() ? u"朝"_s : u"夜"_s,
            {child<QLineEdit>(d, "systolicEdit")->text(),
             child<QLineEdit>(d, "diastolicEdit")->text(),
             child<QLineEdit>(d, "pulseEdit")->text()},
            child<QLineEdit>(d, "commentEdit")->text(),
            child<QDateEdit>(d, "dateEdit")->isEnabled(),
            child<QToolButton>(d, "morningButton")->isEnabled(),
            child<QToolButton>(d, "eveningButton")->isEnabled()};
}

// Records what the dialog showed, then lets `fill` type and confirms; with no `fill`, cancels.
ModalWatcher::Answer record(Shown& shown, std::function<void(EntryDialog&)> fill = {}) {
    // `shown` is held by reference and written when the dialog opens, so it must outlive the
    // queued answer. `fill` is copied because the caller's argument is gone by then.
    return [&shown, fill](QWidget* window) {
        auto* d = qobject_cast<EntryDialog*>(window);
        // A window of another kind is closed at once, so the command's modal loop can end and the
        // test fails on its comparisons instead of waiting.
        if (!d) {
            window->close();
            return;
        }
        // The snapshot comes before `fill`, so it holds what the command put into the dialog and
        // not what the test typed.
        shown = shownBy(*d);
        if (fill) {
            fill(*d);
            child<QPushButton>(*d, "okButton")->click();
        } else {
            child<QPushButton>(*d, "cancelButton")->click();
        }
    };
}

// Builds the typing step for an add. With no `numbers` the three boxes keep what the dialog
// offers, so a stored row of 130, 80, 80 shows that the offered values went through.
std::function<void(EntryDialog&)> entering(const QString& name, const QDate& date, bool morning,
                                           const QStringList& numbers = {},
                                           const QString& comment = {}) {
    // Captures by copy, since the step runs after the arguments have gone out of scope.
    return [=](EntryDialog& d) {
        // setText() also works on a disabled box, so without this test the step would overwrite
        // the person that the add-reading command filled in. Such callers can therefore pass an
        // empty name.
        if (child<QLineEdit>(d, "nameEdit")->isEnabled())
            child<QLineEdit>(d, "nameEdit")->setText(name);
        child<QDateEdit>(d, "dateEdit")->setDate(date);
        (morning ? child<QToolButton>(d, "morningButton") : child<QToolButton>(d, "eveningButton"))
            ->click();
        // The list is either empty or holds systolic, diastolic and pulse in that order; a shorter
        // one would be indexed past its end.
        if (!numbers.isEmpty()) {
            child<QLineEdit>(d, "systolicEdit")->setText(numbers[0]);
            child<QLineEdit>(d, "diastolicEdit")->setText(numbers[1]);
            child<QLineEdit>(d, "pulseEdit")->setText(numbers[2]);
        }
        // Set even when empty, so the default argument clears the box.
        child<QLineEdit>(d, "commentEdit")->setText(comment);
    };
}

// A double click as the window system delivers it: press, release, double click, release.
void doubleClick(QWidget* widget, const QPoint& pos) {
    // `pos` is in the coordinates of `widget`. For the grid that has to be the viewport, because
    // visualRect() gives viewport coordinates.
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        // sendEvent() delivers at once and does not queue, so when doubleClick() returns, a dialog
        // opened by the double click has already been answered and closed.
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    // The buttons argument is the state after the event, so a release of the only pressed button
    // reports none.
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// The length must match the number of states that dataCommands() returns: comparing two QLists
// also compares their sizes, so one more command in that list means a larger count in both
// constants.
const QList<bool> kAllOn(10, true);
const QList<bool> kAllOff(10, false);

} // namespace

// Qt Test pairs a slot with the slot of the same name plus _data and runs it once per row. Each
// test builds its own Session, so no table, window or dialog state passes from one test or row to
// the next.
class TestEditingCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstPersonFromAnEmptyTable_data() {
        QTest::addColumn<bool>("fromToolButton");
        QTest::newRow("menu 新しい名前を追加") << false;
        QTest::newRow("tool button 名前追加") << true;
    }

    void firstPersonFromAnEmptyTable() {
        QFETCH(bool, fromToolButton);
        // 08:30 lies before noon, so the dialog should offer 2024/03/05 and 朝 without the test
        // setting either.
        const ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(8, 30)));
        Session s;
        // With no person in the table there is nothing for the data commands to act on. The
        // add-person command must still work, as it is the way out of this state.
        QCOMPARE(s.dataCommands(), kAllOff);
        Shown shown;
        // Only the name and comment are typed, so the date, time of day and numbers in the stored
        // row have to come from the dialog's own presets.
        s.watcher.queue(record(shown, [](EntryDialog& d) {
            child<QLineEdit>(d, "nameEdit")->setText(u"山田"_s);
            child<QLineEdit>(d, "commentEdit")->setText(u"初回"_s);
        }));
        if (fromToolButton)
            child<QToolButton>(*s.mainWindow, "addPersonButton")->click();
        else
            child<QAction>(*s.mainWindow, "addPersonAction")->trigger();

        QCOMPARE(shown.caption, u"新しい名前を追加"_s);
        QVERIFY(shown.nameEnabled);
        QCOMPARE(shown.name, QString());
        QCOMPARE(shown.date, u"2024/03/05"_s);
        QCOMPARE(shown.timeOfDay, u"朝"_s);
        QCOMPARE(shown.numbers, (QStringList{u"130"_s, u"80"_s, u"80"_s}));
        QCOMPARE(shown.comment, QString());

        // The third field is the stored time-of-day code: 1 for morning, 9 for evening.
        QCOMPARE(s.tableRows(), QStringList{u"山田|2024/03/05|1|130|80|80|初回"_s});
        QCOMPARE(s.names(), QStringList{u"山田"_s});
        QCOMPARE(s.selectedName(), u"山田"_s);
        QCOMPARE(s.mainWindow->currentName(), u"山田"_s);
        QCOMPARE(s.dataCommands(), kAllOn);
        QCOMPARE(s.gridRows(), QStringList{u"2024/03/05|朝|130|80|80|初回"_s});
        QVERIFY(s.dialogAtRest());
        // One window means that the entry dialog was the only one, with no message or question
        // after it.
        QCOMPARE(s.watcher.seen.size(), 1);
    }

    void presetFollowsTheClock_data() {
        QTest::addColumn<bool>("newName");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        // The two commands share the same four times, which sit on both sides of the two changes:
        // 11:59:59 is still 朝, 12:00 is 夜, 23:59:59 is still 夜 and 00:00 is 朝 again.
        for (const bool newName : {false, true}) {
            const char* command = newName ? "N2" : "I1";
            QTest::addRow("%s 11:59", command) << newName << QTime(11, 59, 59) << u"朝"_s;
            QTest::addRow("%s 12:00", command) << newName << QTime(12, 0) << u"夜"_s;
            QTest::addRow("%s 23:59", command) << newName << QTime(23, 59, 59) << u"夜"_s;
            QTest::addRow("%s 00:00", command) << newName << QTime(0, 0) << u"朝"_s;
        }
    }

    void presetFollowsTheClock() {
        QFETCH(bool, newName);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        Session s({u"山田|2024/01/01|1|120|80|70|"_s});
        const QStringList before = s.tableRows();
        // The clock is set after the session has built its dialog, so a date or time taken at
        // construction would not match; the command has to read the clock when it opens the
        // dialog.
        const ScopedClock clock(QDateTime(QDate(2024, 12, 31), time));
        // The preset must come from the clock, not from the last opening.
        child<QToolButton>(*s.dialog, expected == u"朝"_s ? "eveningButton" : "morningButton")
            ->click();
        // Together with the opposite button pressed above, this leaves the dialog holding values
        // that differ from the expected ones in both respects, so leftovers cannot pass for a
        // preset.
        child<QDateEdit>(*s.dialog, "dateEdit")->setDate(QDate(2000, 1, 1));
        Shown shown;
        s.watcher.queue(record(shown));
        (newName ? child<QAction>(*s.mainWindow, "addPersonAction")
                 : child<QAction>(*s.mainWindow, "addReadingAction"))
            ->trigger();
        QCOMPARE(shown.timeOfDay, expected);
        QCOMPARE(shown.date, u"2024/12/31"_s);
        QCOMPARE(shown.caption, newName ? u"新しい名前を追加"_s : u"データ追加"_s);
        QCOMPARE(shown.name, newName ? QString() : u"山田"_s);
        QCOMPARE(shown.nameEnabled, newName);
        // Cancelled: nothing stored, nothing moved.
        QCOMPARE(s.tableRows(), before);
        QCOMPARE(s.mainWindow->currentName(), u"山田"_s);
        QVERIFY(s.dialogAtRest());
    }

    // An empty `message` marks an add that is stored; a text marks a refusal. addCommands()
    // chooses its typed values, its queued answers and its final checks by this column.
    void addCommands_data() {
        QTest::addColumn<bool>("newName");
        QTest::addColumn<QString>("name"); // typed into the name box by 新しい名前を追加
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("morning");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("current");

        // This must stay equal to the reading addCommands() puts into the table, because the cases
        // list it among the rows expected afterwards.
        const QString yamada = u"山田|2024/03/05|1|120|80|70|"_s;
        const QDate day(2024, 3, 5);
        const QStringList nobodyElse{u"山田"_s};
        QTest::newRow("same day and time of day is refused")
            << false << QString() << day << true << kDuplicate << QStringList{yamada} << nobodyElse
            << u"山田"_s << u"山田"_s;
        // The time of day is part of the key, so the same person and day can hold a second
        // reading. Code 9 sorts after code 1, so the evening row comes second.
        QTest::newRow("other time of day of the same day")
            << false << QString() << day << false << QString()
            << QStringList{yamada, u"山田|2024/03/05|9|130|80|80|"_s} << nobodyElse << u"山田"_s
            << u"山田"_s;
        // The name is part of the key too. 佐藤 sorts before 山田, so the added row and name come
        // first although they were entered last.
        QTest::newRow("another person on the same day and time")
            << true << u"佐藤"_s << day << true << QString()
            << QStringList{u"佐藤|2024/03/05|1|130|80|80|"_s, yamada}
            << QStringList{u"佐藤"_s, u"山田"_s} << u"佐藤"_s << u"佐藤"_s;
        // The next day keeps the key unique, so the reading is stored while the list of names
        // stays at one entry.
        QTest::newRow("a new name already in the list adds to that person")
            << true << u"山田"_s << day.addDays(1) << true << QString()
            << QStringList{yamada, u"山田|2024/03/06|1|130|80|80|"_s} << nobodyElse << u"山田"_s
            << u"山田"_s;
        QTest::newRow("a new name whose reading exists is refused")
            << true << u"山田"_s << day << true << kDuplicate << QStringList{yamada} << nobodyElse
            << u"山田"_s << u"山田"_s;
        // The full-width name counts as a different person from 山田. The add is stored, comes after
        // 山田 in the table and the list, and takes the selection.
        QTest::newRow("refused new person keeps the list's selection")
            << true << u"ＹＡＭＡＤＡ"_s << day << true << QString()
            << QStringList{yamada, u"ＹＡＭＡＤＡ|2024/03/05|1|130|80|80|"_s}
            << QStringList{u"山田"_s, u"ＹＡＭＡＤＡ"_s} << u"ＹＡＭＡＤＡ"_s << u"ＹＡＭＡＤＡ"_s;
    }

    void addCommands() {
        QFETCH(bool, newName);
        QFETCH(QString, name);
        QFETCH(QDate, date);
        QFETCH(bool, morning);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, names);
        QFETCH(QString, selected);
        QFETCH(QString, current);

        Session s({u"山田|2024/03/05|1|120|80|70|"_s});
        const QStringList gridBefore = s.gridRows();
        // 141, 91 and 77 differ both from the stored 120, 80, 70 and from the offered 130, 80, 80,
        // so finding them in the reopened dialog shows that the typed values were kept.
        s.watcher.queue(confirmEntry(
            message.isEmpty()
                ? entering(name, date, morning)
                : entering(name, date, morning, {u"141"_s, u"91"_s, u"77"_s}, u"薬の前"_s)));
        // A refused reading is not lost: the dialog opens again holding everything typed.
        std::optional<tolvi::Measurement> reopened;
        if (!message.isEmpty()) {
            // The order of the queue follows the windows of a refused add: the entry dialog, the
            // error box, then the entry dialog again. That makes the three entries in `seen`
            // checked further down.
            s.watcher.pressOk();
            s.watcher.queue(
                tolvi::test::inspectEntry([&reopened](EntryDialog& d) { reopened = d.entry(); }));
        }
        (newName ? child<QToolButton>(*s.mainWindow, "addPersonButton")
                 : child<QToolButton>(*s.mainWindow, "addReadingButton"))
            ->click();

        // A leftover answer would mean that an expected window never opened.
        QCOMPARE(s.watcher.pendingAnswers(), 0);
        QCOMPARE(s.tableRows(), rows);
        QCOMPARE(s.names(), names);
        QCOMPARE(s.selectedName(), selected);
        QCOMPARE(s.mainWindow->currentName(), current);
        // A refused insert must not leave its unsaved record in the table object, where the next
        // command would meet it.
        QVERIFY(!s.mainWindow->table().isPending());
        QVERIFY(s.dialogAtRest());
        if (message.isEmpty()) {
            QCOMPARE(s.watcher.seen.size(), 1);
            // The grid shows only the current person, so the expected count is the number of rows
            // containing that name and a bar. When 佐藤 is added beside 山田, the table has two rows,
            // the filter keeps one, and the grid must show one.
            QCOMPARE(s.gridRows().size(), rows.filter(current + u'|').size());
        } else {
            QCOMPARE(s.watcher.seen.size(), 3);
            QCOMPARE(s.watcher.seen[1].caption, u"エラー"_s);
            QCOMPARE(s.watcher.seen[1].text, message);
            QCOMPARE(s.gridRows(), gridBefore);
            QVERIFY(reopened.has_value());
            // An empty name stands for the add-reading command, which takes the current person,
            // 山田. The time of day can be a constant because both refused cases are morning
            // readings.
            QCOMPARE(*reopened,
                     (tolvi::Measurement{name.isEmpty() ? u"山田"_s : name, date,
                                         tolvi::TimeOfDay::Morning, 141, 91, 77, u"薬の前"_s}));
        }
    }

    // A command with a tool button is one action: the button shows the action under its
    // own caption, follows its enabled state and runs it.
    void toolButtonsShowTheirMenuCommands() {
        Session s({u"山田|2024/03/01|1|120|80|70|"_qs});
        const QList<std::tuple<const char*, const char*, QString>> commands{
            {"addPersonButton", "addPersonAction", u"名前追加"_qs},
            {"addReadingButton", "addReadingAction", u"データ追加"_qs},
            {"correctReadingButton", "correctReadingAction", u"データ修正"_qs},
            {"deleteReadingButton", "deleteReadingAction", u"データ削除"_qs}};
        for (const auto& [buttonName, actionName, caption] : commands) {
            auto* button = child<QToolButton>(*s.mainWindow, buttonName);
            auto* action = child<QAction>(*s.mainWindow, actionName);
            QCOMPARE(button->defaultAction(), action);
            QCOMPARE(button->text(), caption);
            QVERIFY(action->text() != caption); // the menu keeps its own words
            // Only the action is switched, so the button can change only by following it. It has
            // to be enabled again before the click below, since a disabled button ignores click().
            action->setEnabled(false);
            QVERIFY(!button->isEnabled());
            action->setEnabled(true);
            QVERIFY(button->isEnabled());
            // The spy is made anew for each command, so the count of one covers just this click.
            QSignalSpy triggered(action, &QAction::triggered);
            // Whatever the command opens (the entry dialog, the deletion prompt) is closed.
            s.watcher.queue([](QWidget* w) { w->close(); });
            button->click();
            QCOMPARE(triggered.size(), 1);
        }
    }

    void addedNameTakesItsKeyPositionAndSelection() {
        Session s({u"佐藤|2024/03/01|1|120|80|70|"_s, u"山田|2024/03/01|1|120|80|70|"_s});
        QCOMPARE(s.selectedName(), u"佐藤"_s);
        s.watcher.queue(confirmEntry(entering(u"加藤"_s, QDate(2024, 3, 2), false)));
        child<QAction>(*s.mainWindow, "addPersonAction")->trigger();
        // The order is by character code, not by pronunciation: 佐 is U+4F50, 加 is U+52A0 and 山 is
        // U+5C71, so 加藤 goes between the other two. Sorted by reading, it would come first.
        QCOMPARE(s.names(), (QStringList{u"佐藤"_s, u"加藤"_s, u"山田"_s}));
        QCOMPARE(s.selectedName(), u"加藤"_s);
        // The grid has moved from 佐藤 to the added person and shows just that one reading.
        QCOMPARE(s.gridRows(), QStringList{u"2024/03/02|夜|130|80|80|"_s});
        // The next add is for the new person, shown in the disabled name box.
        Shown shown;
        s.watcher.queue(record(shown));
        child<QAction>(*s.mainWindow, "addReadingAction")->trigger();
        QCOMPARE(shown.name, u"加藤"_s);
        QVERIFY(!shown.nameEnabled);
    }

    void correctionByDoubleClick() {
        Session s({u"山田|2024/03/05|1|120|80|70|a"_s, u"山田|2024/03/05|9|650|90|60|b"_s});
        // The grid lists the newest reading first, the reverse of the table, so the evening
        // reading stands above the morning one of the same day.
        QCOMPARE(s.gridRows(),
                 (QStringList{u"2024/03/05|夜|650|90|60|b"_s, u"2024/03/05|朝|120|80|70|a"_s}));
        s.mainWindow->show();
        // The row's rectangle is worth using only once the window is on screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(s.mainWindow.get()));
        tolvi::MeasurementGrid* grid = child<tolvi::MeasurementGrid>(*s.mainWindow, "grid");
        // Model row 1 is the second data row, the morning reading. Hitting the second row shows
        // that the double click acts on the row under the pointer and not simply on the first.
        const QRect morningRow = grid->visualRect(grid->gridModel()->index(1, 1));
        QVERIFY(!morningRow.isEmpty());

        Shown shown;
        // Starts as true so that the check below fails if the answer never runs.
        bool eveningButtonWorked = true;
        s.watcher.queue(record(shown, [&eveningButtonWorked](EntryDialog& d) {
            QTest::mouseClick(child<QToolButton>(d, "eveningButton"),
                              Qt::LeftButton); // greyed: no effect
            eveningButtonWorked = child<QToolButton>(d, "eveningButton")->isChecked();
            child<QLineEdit>(d, "systolicEdit")->setText(u"125"_s);
            child<QLineEdit>(d, "commentEdit")->setText(u"薬を飲んだ"_s);
        }));
        doubleClick(grid->viewport(), morningRow.center());

        QCOMPARE(shown.caption, u"2024/03/05 朝 の修正"_s);
        QCOMPARE(shown.name, u"山田"_s);
        QVERIFY(!shown.nameEnabled);
        QCOMPARE(shown.date, u"2024/03/05"_s);
        // The day and time of day belong to the reading's key, so a correction keeps them fixed:
        // the picker and the button of the other time of day are greyed, and the button of its own
        // stays enabled.
        QVERIFY(!shown.pickerEnabled);
        QCOMPARE(shown.timeOfDay, u"朝"_s);
        QVERIFY(shown.morningEnabled);
        QVERIFY(!shown.eveningEnabled);
        QCOMPARE(shown.numbers, (QStringList{u"120"_s, u"80"_s, u"70"_s}));
        QCOMPARE(shown.comment, u"a"_s);
        QVERIFY(!eveningButtonWorked);

        // The evening row is compared as well, to show that its 650 was not brought to the bound
        // or rewritten by a correction of its neighbour.
        QCOMPARE(s.tableRows(), (QStringList{u"山田|2024/03/05|1|125|80|70|薬を飲んだ"_s,
                                             u"山田|2024/03/05|9|650|90|60|b"_s}));
        QCOMPARE(s.gridRows()[1], u"2024/03/05|朝|125|80|70|薬を飲んだ"_s);
        QVERIFY(s.dialogAtRest());
    }

    void correctionShowsOutOfRangeValuesAtTheBound() {
        Session s({u"山田|2024/03/05|9|650|90|60|b"_s});
        Shown shown;
        s.watcher.queue(record(shown)); // cancelled first
        child<QAction>(*s.mainWindow, "correctReadingAction")->trigger();
        QCOMPARE(shown.caption, u"2024/03/05 夜 の修正"_s);
        // The systolic box goes up to 500, so the stored 650 is shown as 500, while 90 and 60 are
        // in range and appear as they are.
        QCOMPARE(shown.numbers, (QStringList{u"500"_s, u"90"_s, u"60"_s}));
        QVERIFY(shown.morningEnabled == false && shown.eveningEnabled);
        // Showing the reading at the bound must not change it: after the cancel the table still
        // holds 650.
        QCOMPARE(s.tableRows(), QStringList{u"山田|2024/03/05|9|650|90|60|b"_s});
        QVERIFY(s.dialogAtRest());

        // The next add opens with the row's numbers and an empty comment.
        s.watcher.queue(record(shown));
        child<QToolButton>(*s.mainWindow, "addReadingButton")->click();
        // The numbers come from the dialog's last use. A dialog not yet used for a reading offers
        // 130, 80, 80 even when the current row holds others, as addCommands() shows; here the
        // cancelled correction left 500, 90, 60.
        QCOMPARE(shown.numbers, (QStringList{u"500"_s, u"90"_s, u"60"_s}));
        QCOMPARE(shown.comment, QString());

        // 500 is more than a body shows: stored after a yes to the question.
        s.watcher.queue(confirmEntry());
        s.watcher.pressButton(u"はい"_s);
        child<QToolButton>(*s.mainWindow, "correctReadingButton")->click();
        QCOMPARE(s.watcher.seen.last().text, u"最高血圧 500 は範囲外です。このまま登録しますか"_s);
        // What is stored is the value in the box. Confirming without typing anything therefore
        // turns 650 into 500.
        QCOMPARE(s.tableRows(), QStringList{u"山田|2024/03/05|9|500|90|60|b"_s});
    }

    // The name and comment boxes take a text the program puts there whole, however long:
    // an imported reading keeps its comment through a correction, and a reading added for
    // a person with a long name is stored under that name.
    void longTextsFromTheProgramStayWhole_data() {
        QTest::addColumn<bool>("correct");
        QTest::newRow("correcting a reading with a long comment") << true;
        QTest::newRow("adding a reading under a long name") << false;
    }

    void longTextsFromTheProgramStayWhole() {
        QFETCH(bool, correct);
        // A QLineEdit holds 32767 characters by default and cuts longer text even when a program
        // sets it. 40000 lies above that, so an unraised limit would show up as a shortened name
        // or comment.
        const QString name = u"名"_s.repeated(40000);
        const QString comment = u"薬"_s.repeated(40000);
        Session s({name + u"|2024/03/05|1|120|80|70|"_s + comment});
        QCOMPARE(s.mainWindow->currentName(), name);

        if (correct) {
            s.watcher.queue(confirmEntry(
                [](EntryDialog& d) { child<QLineEdit>(d, "diastolicEdit")->setText(u"85"_s); }));
            child<QAction>(*s.mainWindow, "correctReadingAction")->trigger();
            QCOMPARE(s.tableRows(), QStringList{name + u"|2024/03/05|1|120|85|70|"_s + comment});
        } else {
            // The name passed is empty and the box is disabled, so the long name in the new row
            // can only be the one the program put there.
            s.watcher.queue(confirmEntry(entering({}, QDate(2024, 3, 6), true)));
            child<QAction>(*s.mainWindow, "addReadingAction")->trigger();
            QCOMPARE(s.tableRows(), (QStringList{name + u"|2024/03/05|1|120|80|70|"_s + comment,
                                                 name + u"|2024/03/06|1|130|80|80|"_s}));
        }
        // The long texts must not bring up a question or an error either.
        QCOMPARE(s.watcher.seen.size(), 1);
    }

    // A second copy of the program on the same folder deletes the reading while its
    // correction is open: OK says so and shows what the table now holds.
    void correctionOfAReadingDeletedMeanwhile_data() {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QStringList>("gridAfter");
        QTest::addColumn<QStringList>("namesAfter");
        QTest::addColumn<QString>("currentAfter");
        QTest::addColumn<QList<bool>>("commandsAfter");

        QTest::newRow("one of the person's readings")
            << QStringList{u"佐藤|2024/03/01|1|110|70|60|"_s, u"山田|2024/03/05|1|120|80|70|"_s,
                           u"山田|2024/03/06|1|121|81|71|"_s}
            << QStringList{u"2024/03/05|朝|120|80|70|"_s} << QStringList{u"佐藤"_s, u"山田"_s}
            << u"山田"_s << kAllOn;
        // With the last reading gone the person leaves the list. 佐藤 stays in it but is not
        // selected in turn, so there is no current name and the data commands are off.
        QTest::newRow("the person's only reading")
            << QStringList{u"佐藤|2024/03/01|1|110|70|60|"_s, u"山田|2024/03/06|1|121|81|71|"_s}
            << QStringList{u"|||||"_s} << QStringList{u"佐藤"_s} << QString() << kAllOff;
    }

    void correctionOfAReadingDeletedMeanwhile() {
        QFETCH(QStringList, readings);
        QFETCH(QStringList, gridAfter);
        QFETCH(QStringList, namesAfter);
        QFETCH(QString, currentAfter);
        QFETCH(QList<bool>, commandsAfter);

        Session s(readings);
        // The window opens on the first person, 佐藤, so 山田 has to be picked. The row checked next
        // must be the one that the answer deletes.
        s.pickPerson(u"山田"_s);
        QCOMPARE(s.gridRows().first(), u"2024/03/06|朝|121|81|71|"_s);
        // This step runs while the correction is open, so the row disappears after the dialog was
        // filled from it and before the correction is saved.
        s.watcher.queue(confirmEntry([&s](EntryDialog& d) {
            tolvi::MeasurementTable other;
            s.openTable(other);
            // QVERIFY returns from the enclosing function, which here is the lambda, so a failure
            // skips the deletion but not the rest of the test.
            QVERIFY(other.locate(u"山田"_s, QDate(2024, 3, 6), 1));
            other.remove();
            child<QLineEdit>(d, "systolicEdit")->setText(u"140"_s);
        }));
        s.watcher.pressOk();
        child<QAction>(*s.mainWindow, "correctReadingAction")->trigger();

        QCOMPARE(s.watcher.seen.size(), 2);
        QCOMPARE(s.watcher.seen[1].caption, u"エラー"_s);
        QCOMPARE(s.watcher.seen[1].text,
                 u"2024/03/06 朝 のデータは既に削除されていて、修正できませんでした。"_s);
        QVERIFY(!s.tableRows().join(u'\n').contains(u"2024/03/06"_s));
        // The grid is read again after the failure: a reading that another program removed must
        // not stay on the screen.
        QCOMPARE(s.gridRows(), gridAfter);
        QCOMPARE(s.names(), namesAfter);
        QCOMPARE(s.selectedName(), currentAfter);
        QCOMPARE(s.mainWindow->currentName(), currentAfter);
        QCOMPARE(s.dataCommands(), commandsAfter);
        QVERIFY(s.dialogAtRest());
    }

    void correctionOfTheEmptyRowReachesTheExceptionBox() {
        Session s({u"山田|2024/03/05|9|120|80|70|"_s});
        // The only reading is an evening one, so this filter leaves the person selected with an
        // empty grid. The correct command stays enabled, which is how it can be run on a row
        // without a date.
        child<QToolButton>(*s.mainWindow, "morningOnlyButton")
            ->click(); // morning only: nothing to show
        QCOMPARE(s.gridRows(), QStringList{u"|||||"_s});
        QVERIFY(child<QAction>(*s.mainWindow, "correctReadingAction")->isEnabled());

        // A double click on the empty row does nothing.
        s.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.mainWindow.get()));
        tolvi::MeasurementGrid* grid = child<tolvi::MeasurementGrid>(*s.mainWindow, "grid");
        // Model row 0 is the single empty row.
        doubleClick(grid->viewport(), grid->visualRect(grid->gridModel()->index(0, 1)).center());
        QCOMPARE(s.watcher.seen.size(), 0);

        child<QAction>(*s.mainWindow, "correctReadingAction")->trigger();
        // The message box is the only window: the empty date text is rejected before the entry
        // dialog opens.
        QCOMPARE(s.watcher.seen.size(), 1);
        QCOMPARE(s.watcher.seen[0].className, u"QMessageBox"_s);
        QVERIFY2(s.watcher.seen[0].text.contains(u"日付ではありません"_s),
                 qPrintable(s.watcher.seen[0].text));
        QVERIFY(s.dialogAtRest());
        QCOMPARE(s.tableRows(), QStringList{u"山田|2024/03/05|9|120|80|70|"_s});

        // The next add may change the day and the time of day again.
        bool free = false;
        s.watcher.queue([&free](QWidget* w) {
            auto* d = qobject_cast<EntryDialog*>(w);
            free = child<QDateEdit>(*d, "dateEdit")->isEnabled() &&
                   child<QToolButton>(*d, "morningButton")->isEnabled() &&
                   child<QToolButton>(*d, "eveningButton")->isEnabled();
            child<QPushButton>(*d, "cancelButton")->click();
        });
        child<QAction>(*s.mainWindow, "addReadingAction")->trigger();
        QVERIFY(free);
    }

    void deleteOneOfSeveral() {
        Session s({u"佐藤|2024/03/01|1|110|70|60|"_s, u"山田|2024/03/05|1|120|80|70|"_s,
                   u"山田|2024/03/06|1|121|81|71|"_s});
        s.pickPerson(u"山田"_s);
        QCOMPARE(s.mainWindow->currentName(), u"山田"_s);
        // With the newest first, row 1 is 2024/03/06 and row 2 is 2024/03/05, so the prompt and
        // the deletion must follow the chosen row and not the top one.
        child<tolvi::MeasurementGrid>(*s.mainWindow, "grid")->setCurrentRow(2);

        // The cancelled prompt comes first. All three readings must remain, and row 2 must still
        // be the current one, as the second prompt names 2024/03/05 without the row being set
        // again.
        s.watcher.pressCancel();
        child<QAction>(*s.mainWindow, "deleteReadingAction")->trigger();
        QCOMPARE(s.tableRows().size(), 3);

        s.watcher.pressOk();
        child<QToolButton>(*s.mainWindow, "deleteReadingButton")->click();
        QCOMPARE(s.watcher.seen.size(), 2);
        QCOMPARE(s.watcher.seen[1].caption, u"削除"_s);
        QCOMPARE(s.watcher.seen[1].text, u"山田 さんの\n2024/03/05 朝 のデータを削除します。"_s);
        QCOMPARE(s.tableRows(), (QStringList{u"佐藤|2024/03/01|1|110|70|60|"_s,
                                             u"山田|2024/03/06|1|121|81|71|"_s}));
        // 山田 still has a reading, so the person stays selected and the commands stay on.
        QCOMPARE(s.selectedName(), u"山田"_s);
        QCOMPARE(s.dataCommands(), kAllOn);
        QCOMPARE(s.gridRows(), QStringList{u"2024/03/06|朝|121|81|71|"_s});
    }

    // A reading whose time-of-day code is neither morning nor evening (from a table edited
    // elsewhere) shows a blank time of day; correcting or deleting its row acts on it, never
    // on the evening reading of the same day.
    void rowOfAnotherCodeActsOnItsOwnReading() {
        Session s({u"山田|2024/03/05|4|120|80|70|a"_s, u"山田|2024/03/05|9|130|85|75|b"_s});
        // Code 4 sorts between 1 and 9, so in the grid it stands below the evening reading. Its
        // time of day is empty, which gives the two bars in a row.
        QCOMPARE(s.gridRows(),
                 (QStringList{u"2024/03/05|夜|130|85|75|b"_s, u"2024/03/05||120|80|70|a"_s}));
        child<tolvi::MeasurementGrid>(*s.mainWindow, "grid")->setCurrentRow(2);

        s.watcher.queue(confirmEntry(
            [](EntryDialog& d) { child<QLineEdit>(d, "systolicEdit")->setText(u"125"_s); }));
        child<QAction>(*s.mainWindow, "correctReadingAction")->trigger();
        // The code is still 4: a correction does not turn it into one of the two codes that the
        // dialog's buttons stand for.
        QCOMPARE(s.tableRows(), (QStringList{u"山田|2024/03/05|4|125|80|70|a"_s,
                                             u"山田|2024/03/05|9|130|85|75|b"_s}));

        // The row is chosen again, so the deletion does not depend on where the correction left
        // the current row.
        child<tolvi::MeasurementGrid>(*s.mainWindow, "grid")->setCurrentRow(2);
        s.watcher.pressOk();
        child<QAction>(*s.mainWindow, "deleteReadingAction")->trigger();
        QCOMPARE(s.tableRows(), QStringList{u"山田|2024/03/05|9|130|85|75|b"_s});
        QCOMPARE(s.gridRows(), QStringList{u"2024/03/05|夜|130|85|75|b"_s});
    }

    void deletingTheLastReadingRemovesThePerson() {
        Session s({u"山田|2024/03/05|9|120|80|70|"_s});
        s.watcher.pressOk();
        child<QAction>(*s.mainWindow, "deleteReadingAction")->trigger();
        QCOMPARE(s.watcher.seen[0].text, u"山田 さんの\n2024/03/05 夜 のデータを削除します。"_s);
        // The reading was the only one, so table, list, selection and grid all return to the state
        // of an empty table, with the one blank grid row.
        QCOMPARE(s.tableRows(), QStringList());
        QCOMPARE(s.names(), QStringList());
        QCOMPARE(s.selectedName(), QString());
        QCOMPARE(s.mainWindow->currentName(), QString());
        QCOMPARE(s.dataCommands(), kAllOff);
        QCOMPARE(s.gridRows(), QStringList{u"|||||"_s});
    }

    // A failure other than a duplicate key is reported in its own words, and the pending
    // record is dropped, so the table and the next add are as if nothing had happened.
    void addFailureShowsItsOwnMessage_data() {
        QTest::addColumn<bool>("readOnlyFile");
        QTest::newRow("table file made read-only") << true;
        QTest::newRow("table locked by another program") << false;
    }

    void addFailureShowsItsOwnMessage() {
        QFETCH(bool, readOnlyFile);
        const QString yamada = u"山田|2024/03/05|1|120|80|70|"_s;
        bool privileged = false;
        // The callback runs inside the constructor, so the variables it captures by reference have
        // to be declared before the session.
        Session s({yamada}, [&](const QString& path) {
            if (!readOnlyFile)
                return;
            // Permissions are checked when a file is opened, so this must come before the window
            // opens the table; a handle already open for writing would keep its access.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
            QFile probe(path);
            // Some accounts, such as root, may write in spite of the permission bits. Opening the
            // file for writing finds that out without changing it.
            privileged = probe.open(QIODevice::ReadWrite);
        });
        // The skip is here and not in the callback because QSKIP returns only from the function it
        // stands in.
        if (privileged)
            QSKIP("This user may write to a read-only file.");
        tolvi::MeasurementTable other;
        // An optional, so the lock can be released in the middle of the test. It is declared after
        // `other` and so is destroyed before the table it refers to.
        std::optional<tolvi::TableTransaction> lock;
        if (!readOnlyFile) {
            s.openTable(other);
            lock.emplace(other); // holds the write lock
        }

        // 2024/03/06 is not in the table, so the add cannot fail on its key and only the file or
        // the lock can stop it.
        s.watcher.queue(confirmEntry(entering({}, QDate(2024, 3, 6), true)));
        s.watcher.pressOk();
        child<QAction>(*s.mainWindow, "addReadingAction")->trigger();

        // Two windows, the entry dialog and the error box. A refused duplicate opens the dialog a
        // third time; this failure does not.
        QCOMPARE(s.watcher.seen.size(), 2);
        QCOMPARE(s.watcher.seen[1].caption, u"エラー"_s);
        QVERIFY2(s.watcher.seen[1].text != kDuplicate, "reported as a duplicate");
        // The message begins with the path of the table file, which tells it apart from the
        // program's own text for a duplicate.
        QVERIFY2(s.watcher.seen[1].text.startsWith(s.tablePath),
                 qPrintable(s.watcher.seen[1].text));
        QVERIFY(!s.mainWindow->table().isPending());
        QCOMPARE(s.tableRows(), QStringList{yamada});
        QCOMPARE(s.gridRows(), QStringList{u"2024/03/05|朝|120|80|70|"_s});

        if (readOnlyFile) {
            QFile::setPermissions(s.tablePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // The retry below is for the lock alone, which can be released while the window stays
            // open.
            return;
        }
        lock.reset();
        // The same entry is made again. It must be stored once, with no trace of the attempt that
        // failed.
        s.watcher.queue(confirmEntry(entering({}, QDate(2024, 3, 6), true)));
        child<QAction>(*s.mainWindow, "addReadingAction")->trigger();
        QCOMPARE(s.tableRows(), (QStringList{yamada, u"山田|2024/03/06|1|130|80|80|"_s}));
    }

    void refusedCorrectionKeepsTheOldValues() {
        const QString yamada = u"山田|2024/03/05|1|120|80|70|a"_s;
        Session s({yamada});
        tolvi::MeasurementTable other;
        s.openTable(other);
        // The lock is taken before the command starts. It lets the correction read the row and
        // open the dialog, and stops it when it writes.
        std::optional<tolvi::TableTransaction> lock(std::in_place, other);

        // Two fields are changed, neither of them touched by the second correction, so any value
        // left over from the failed write would appear in the final row.
        s.watcher.queue(confirmEntry([](EntryDialog& d) {
            child<QLineEdit>(d, "systolicEdit")->setText(u"140"_s);
            child<QLineEdit>(d, "commentEdit")->setText(u"changed"_s);
        }));
        child<QAction>(*s.mainWindow, "correctReadingAction")
            ->trigger(); // the failure goes to the exception box

        // The entry dialog, then the message box.
        QCOMPARE(s.watcher.seen.size(), 2);
        QCOMPARE(s.watcher.seen[1].className, u"QMessageBox"_s);
        QVERIFY2(s.watcher.seen[1].text.startsWith(s.tablePath),
                 qPrintable(s.watcher.seen[1].text));
        QVERIFY(!s.mainWindow->table().isPending());
        QCOMPARE(s.tableRows(), QStringList{yamada});
        QVERIFY(s.dialogAtRest());

        // Once the table takes writes again, a new correction stores only what it was given.
        lock.reset();
        s.watcher.queue(confirmEntry(
            [](EntryDialog& d) { child<QLineEdit>(d, "diastolicEdit")->setText(u"85"_s); }));
        child<QAction>(*s.mainWindow, "correctReadingAction")->trigger();
        // Only the diastolic value differs from the first row: 120 and "a" are still there, not
        // the refused 140 and "changed".
        QCOMPARE(s.tableRows(), QStringList{u"山田|2024/03/05|1|120|85|70|a"_s});
    }
};

// Makes a main() that creates the application object before the tests run, which widgets need. The
// include after it brings in the moc output for the Q_OBJECT class, as that class is defined in a
// source file and not in a header.
QTEST_MAIN(TestEditingCommands)
#include "test_editing_commands.moc"
