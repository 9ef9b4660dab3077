// The one history of commands over a real table file: a command made, undone and redone
// through the same checked transaction, the notifier told after each, a failing command
// never recorded, a refused undo told so that the views show what the table holds.
#include "commands/change_notifier.h"
#include "commands/table_commands.h"
#include "commands_table.h"
#include "data_folder.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using tolvi::ChangeDirection;
using tolvi::NullableMeasurement;
using tolvi::ReadingChange;
using tolvi::readingChange;
using tolvi::ReadingsCommand;
using tolvi::TableChange;

namespace {

// Only the name, day and systolic vary; the rest is fixed at March 2024, morning, 80 and 70. So
// reading(父, 5, 140) is dumped as 父|2024-03-05|1|140|80|70| with an empty last field.
NullableMeasurement reading(const QString& name, int day, std::optional<int> systolic) {
    return {name, QDate(2024, 3, day), tolvi::TimeOfDay::Morning, systolic, 80, 70, {}};
}

// Starts with one reading, 母 on the morning of 4 March with 131, so reading(u"母"_s, 4, ...) lands
// on a taken slot while the readings of 父 land on free ones.
struct Table : tolvi::test::CommandsTable {
    Table()
        : CommandsTable({u"母|2024/03/04|1|131|84|70|"_s}) {}
};

// The std::nullopt says that the slot must be empty before the change, which is what makes adding
// to a taken slot fail. The name passed last comes back as TableChange::shown once the command is
// made.
std::unique_ptr<ReadingsCommand> addition(const NullableMeasurement& added) {
    return std::make_unique<ReadingsCommand>(
        u"追加"_s, std::vector{readingChange(std::nullopt, added)}, added.name);
}

} // namespace

// Each test builds its own Table, so none depends on what another left behind or on their order.
class TestTableCommands final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aCommandIsMadeUndoneAndRedoneAndEachIsTold();
    void aFailingCommandIsNeitherMadeNorRecorded();
    void aRefusedUndoChangesNothingAndIsTold();
    void aMadeImportIsRecordedWithoutBeingMadeAgain();
};

void TestTableCommands::aCommandIsMadeUndoneAndRedoneAndEachIsTold() {
    Table t;
    const QString before = t.dump();
    QSignalSpy told(&t.notifier, &tolvi::ChangeNotifier::tableChanged);
    t.commands.run(addition(reading(u"父"_s, 5, 140)));
    const QString after = t.dump();
    QVERIFY(after.contains(u"父|2024-03-05|1|140|80|70|"_s));
    QCOMPARE(t.commands.stack().undoText(), u"追加"_s);
    t.commands.undo();
    QCOMPARE(t.dump(), before);
    t.commands.redo();
    QCOMPARE(t.dump(), after);
    // One signal each for the run, the undo and the redo.
    QCOMPARE(told.count(), 3);
    for (const QList<QVariant>& signal : told)
        QCOMPARE(signal.at(0).value<TableChange>().persons, QStringList{u"父"_s});
    QCOMPARE(told.at(0).at(0).value<TableChange>().shown, u"父"_s);
    // After the undo the added reading is gone, so no person is named to be shown, though persons
    // still lists 父.
    QCOMPARE(told.at(1).at(0).value<TableChange>().shown, QString());
}

void TestTableCommands::aFailingCommandIsNeitherMadeNorRecorded() {
    Table t;
    t.commands.run(addition(reading(u"父"_s, 5, 140)));
    // Leaves a step that can be redone, so the last check can tell whether the failing run cleared
    // it.
    t.commands.undo();
    const QString before = t.dump();
    // Created after the first run and undo, so their signals are not counted.
    QSignalSpy told(&t.notifier, &tolvi::ChangeNotifier::tableChanged);
    // The slot holds a reading the change does not expect.
    QVERIFY_THROWS_EXCEPTION(tolvi::ChangedElsewhereError,
                             t.commands.run(addition(reading(u"母"_s, 4, 150))));
    QCOMPARE(t.dump(), before);
    // The views are told to show what the table holds.
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.at(0).at(0).value<TableChange>().persons, QStringList{u"母"_s});
    // Nothing was recorded, and the step undone before can still be redone.
    QVERIFY(!t.commands.stack().canUndo());
    QVERIFY(t.commands.stack().canRedo());
}

void TestTableCommands::aRefusedUndoChangesNothingAndIsTold() {
    Table t;
    t.commands.run(addition(reading(u"父"_s, 5, 140)));
    // Changes the stored 140 to 150 behind the command's back, so the undo no longer finds the
    // reading it added.
    tolvi::test::sqliteShell(t.table.filePath(),
                             u"UPDATE 血圧表 SET 最高血圧 = 150 WHERE 氏名 = '父';"_s);
    // Taken after the outside edit, so the comparison below proves that the 150 survives the
    // refused undo.
    const QString changed = t.dump();
    QSignalSpy told(&t.notifier, &tolvi::ChangeNotifier::tableChanged);
    QVERIFY_THROWS_EXCEPTION(tolvi::ChangedElsewhereError, t.commands.undo());
    QCOMPARE(t.dump(), changed);
    QVERIFY(t.commands.stack().canUndo());
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.at(0).at(0).value<TableChange>().persons, QStringList{u"父"_s});
}

void TestTableCommands::aMadeImportIsRecordedWithoutBeingMadeAgain() {
    Table t;
    const QString before = t.dump();
    const NullableMeasurement imported = reading(u"父"_s, 6, 133);
    // Written straight to the table, as an import would have done before its command is recorded.
    // Running the command now would fail, since it expects an empty slot.
    t.table.insertNullable(imported);
    const QString after = t.dump();
    QSignalSpy told(&t.notifier, &tolvi::ChangeNotifier::tableChanged);
    t.commands.recordMade(addition(imported));
    QCOMPARE(t.dump(), after);
    t.commands.undo();
    QCOMPARE(t.dump(), before);
    t.commands.redo();
    QCOMPARE(t.dump(), after);
    // Recording tells the views too, although it leaves the table alone: one signal for it, one
    // for the undo and one for the redo.
    QCOMPARE(told.count(), 3);
}

QTEST_GUILESS_MAIN(TestTableCommands)
#include "test_table_commands.moc"
