// A measurement week set, changed and removed as one step of the history each: made, undone
// and redone through the table's transaction, refused when another program changed the plan.
// A person renamed, merged or deleted takes their week along in the same step.
#include "commands/change_notifier.h"
#include "commands/plan_command.h"
#include "commands/reading_commands.h"
#include "commands/table_commands.h"
#include "commands_table.h"
#include "data_folder.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using tolvi::MeasurementPlan;
using tolvi::PlanCommand;

namespace {

// Runs plan and person commands through the history of a CommandsTable and compares what the
// sqlite3 shell then reads from the file. The starting weeks are written directly with
// writeMeasurementPlan, outside the history, so the step under test is the only one that can be
// undone. A command expects the week it was built with: the tests of refusals change the file
// between building and running, or between running and undoing, and expect ChangedElsewhereError
// with file and history as they were. The row strings below spell out the plan constants as the
// shell prints them, so the two must be changed together.
const MeasurementPlan kWeek{u"花子"_s,           QDate(2026, 12, 14), QDate(2026, 12, 20),
                            QDate(2026, 12, 21), QTime(7, 0),         QTime(21, 30)};
// Differs from kWeek in its three dates and the first time; the second time, 21:30, stays the
// same.
const MeasurementPlan kMovedWeek{u"花子"_s,           QDate(2026, 12, 21), QDate(2026, 12, 27),
                                 QDate(2026, 12, 28), QTime(6, 30),        QTime(21, 30)};

struct Table : tolvi::test::CommandsTable {
    // The fixed order lets a test join expected rows with +: 太郎 sorts before 山田 花子. With no week
    // stored the text is empty.
    QString plans() const {
        return tolvi::test::sqliteShell(table.filePath(),
                                        u"SELECT * FROM 測定計画 ORDER BY 氏名"_s);
    }
    // The readings and the weeks, as the sqlite3 shell reads them.
    QString contents() const { return tolvi::test::shellDump(table.filePath()) + plans(); }
};

// The line break belongs to the row, as the shell ends each row with one.
const QString kWeekRow = u"花子|2026-12-14|2026-12-20|2026-12-21|07:00|21:30\n"_s;
const QString kMovedRow = u"花子|2026-12-21|2026-12-27|2026-12-28|06:30|21:30\n"_s;

// Both persons hold 2026/12/15 with code 1, so a merge meets a shared slot as well as one that
// only the renamed person has.
const QStringList kFamily = {u"花子|2026/12/14|1|128|82|66|"_s, u"花子|2026/12/15|1|126|80|64|"_s,
                             u"太郎|2026/12/15|1|140|90|72|"_s};
// Dates and times all differ from kWeek, so the row left after a merge shows whose week was kept.
const MeasurementPlan kTaroWeek{u"太郎"_s,           QDate(2026, 12, 17), QDate(2026, 12, 23),
                                QDate(2026, 12, 24), QTime(6, 0),         QTime(22, 0)};
const QString kTaroRow = u"太郎|2026-12-17|2026-12-23|2026-12-24|06:00|22:00\n"_s;

using PersonStep = std::function<std::unique_ptr<tolvi::Command>(const tolvi::MeasurementTable&)>;

} // namespace

// Lets a std::function be a column of test data. The macro has to stand outside the unnamed
// namespace, because it specialises a Qt template.
Q_DECLARE_METATYPE(PersonStep)

class TestPlanCommand final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty optional stands for no week, so the pair of before and after decides whether the
    // step sets, changes or removes, and which text it carries.
    void eachChangeIsOneStepMadeUndoneAndRedone_data() {
        QTest::addColumn<std::optional<MeasurementPlan>>("before");
        QTest::addColumn<std::optional<MeasurementPlan>>("after");
        QTest::addColumn<QString>("rowsBefore");
        QTest::addColumn<QString>("rowsAfter");
        QTest::addColumn<QString>("step");
        QTest::newRow("set") << std::optional<MeasurementPlan>() << std::optional(kWeek)
                             << QString() << kWeekRow << u"花子 さんの測定週間の設定"_s;
        QTest::newRow("changed") << std::optional(kWeek) << std::optional(kMovedWeek) << kWeekRow
                                 << kMovedRow << u"花子 さんの測定週間の変更"_s;
        QTest::newRow("removed") << std::optional(kWeek) << std::optional<MeasurementPlan>()
                                 << kWeekRow << QString() << u"花子 さんの測定週間の取り消し"_s;
    }

    void eachChangeIsOneStepMadeUndoneAndRedone() {
        QFETCH(std::optional<MeasurementPlan>, before);
        QFETCH(std::optional<MeasurementPlan>, after);
        QFETCH(QString, rowsBefore);
        QFETCH(QString, rowsAfter);
        QFETCH(QString, step);
        Table t;
        if (before)
            tolvi::writeMeasurementPlan(t.table, *before);
        // Created after the starting week is written, so it counts only the signals of the step
        // itself.
        QSignalSpy told(&t.notifier, &tolvi::ChangeNotifier::tableChanged);
        t.commands.run(std::make_unique<PlanCommand>(u"花子"_s, before, after));
        QCOMPARE(t.plans(), rowsAfter);
        QCOMPARE(t.commands.stack().undoText(), step);
        t.commands.undo();
        QCOMPARE(t.plans(), rowsBefore);
        t.commands.redo();
        QCOMPARE(t.plans(), rowsAfter);
        // One signal each for run, undo and redo.
        QCOMPARE(told.size(), 3);
        for (const QList<QVariant>& change : told)
            QCOMPARE(change.at(0).value<tolvi::TableChange>().persons, QStringList{u"花子"_s});
    }

    void aPlanChangedElsewhereIsNeitherOverwrittenNorUndone() {
        Table t;
        // Another copy of the program set a week meanwhile: this one's "set" would lose it.
        tolvi::writeMeasurementPlan(t.table, kMovedWeek);
        // The command was built expecting no week, but the file holds one.
        QVERIFY_THROWS_EXCEPTION(
            tolvi::ChangedElsewhereError,
            t.commands.run(std::make_unique<PlanCommand>(u"花子"_s, std::nullopt, kWeek)));
        QCOMPARE(t.plans(), kMovedRow);
        QCOMPARE(t.commands.stack().count(), 0);

        // With the other week gone, the file matches what the same command expects, and it runs.
        tolvi::removeMeasurementPlan(t.table, u"花子"_s);
        t.commands.run(std::make_unique<PlanCommand>(u"花子"_s, std::nullopt, kWeek));
        // One differing field is enough to refuse the undo: the step left 21:30 and the file now
        // says 22:00.
        tolvi::test::sqliteShell(t.table.filePath(), u"UPDATE 測定計画 SET 夜の時刻 = '22:00'"_s);
        QVERIFY_THROWS_EXCEPTION(tolvi::ChangedElsewhereError, t.commands.undo());
        QCOMPARE(t.plans(), u"花子|2026-12-14|2026-12-20|2026-12-21|07:00|22:00\n"_s);
        // The refused step still counts as done, so it stays the next one to undo.
        QCOMPARE(t.commands.stack().index(), 1);
    }

    void personStepsTakeTheirWeekAlong_data();
    void personStepsTakeTheirWeekAlong();
    void aPersonStepOverAWeekChangedElsewhereChangesNothing();
};

// The readings and the weeks move in one step: undone, both come back; redone, both go again.
void TestPlanCommand::personStepsTakeTheirWeekAlong_data() {
    QTest::addColumn<QList<MeasurementPlan>>("weeks");
    QTest::addColumn<PersonStep>("step");
    QTest::addColumn<QString>("weeksAfter");
    const auto rename = [](const QString& from, const QString& to) {
        // The names are captured by value because the function runs long after rename() has
        // returned. It takes the table as an argument, as each row's table is created only in the
        // test itself.
        return PersonStep([from, to](const tolvi::MeasurementTable& table) {
            return tolvi::renameCommand(table, from, to, tolvi::MergeKeeps::Target);
        });
    };
    // kFamily has no readings under this name, so the row is a week without a person.
    MeasurementPlan leftOver = kMovedWeek;
    leftOver.name = u"山田 花子"_s;
    QTest::newRow("renamed: the week goes with the name")
        << QList{kWeek, kTaroWeek} << rename(u"花子"_s, u"山田 花子"_s)
        << kTaroRow + u"山田 花子|2026-12-14|2026-12-20|2026-12-21|07:00|21:30\n"_s;
    // A row under a name nobody has readings under is followed by nothing; the week the
    // user sees wins.
    QTest::newRow("renamed onto a name with a week but no readings")
        << QList{kWeek, leftOver} << rename(u"花子"_s, u"山田 花子"_s)
        << u"山田 花子|2026-12-14|2026-12-20|2026-12-21|07:00|21:30\n"_s;
    QTest::newRow("merged: the target's week stays")
        << QList{kWeek, kTaroWeek} << rename(u"花子"_s, u"太郎"_s) << kTaroRow;
    // The target has no week to keep, so the renamed person's row survives under the target's
    // name.
    QTest::newRow("merged onto a person without a week: the week goes with the readings")
        << QList{kWeek} << rename(u"花子"_s, u"太郎"_s)
        << u"太郎|2026-12-14|2026-12-20|2026-12-21|07:00|21:30\n"_s;
    QTest::newRow("merged without a week: the target's stays")
        << QList{kTaroWeek} << rename(u"花子"_s, u"太郎"_s) << kTaroRow;
    QTest::newRow("deleted: the week goes too")
        << QList{kWeek, kTaroWeek} << PersonStep([](const tolvi::MeasurementTable& table) {
               return tolvi::personDeletionCommand(table, u"花子"_s);
           })
        << kTaroRow;
}

void TestPlanCommand::personStepsTakeTheirWeekAlong() {
    QFETCH(QList<MeasurementPlan>, weeks);
    QFETCH(PersonStep, step);
    QFETCH(QString, weeksAfter);
    Table t;
    // Readings and weeks must be in place before the step is called, because it builds its command
    // from the table.
    tolvi::test::addReadings(t.table, kFamily);
    for (const MeasurementPlan& week : weeks)
        tolvi::writeMeasurementPlan(t.table, week);
    const QString before = t.contents();
    t.commands.run(step(t.table));
    QCOMPARE(t.plans(), weeksAfter);
    // The check below puts a line break in front, so a name on the first line is found too.
    // Searching from the line break to the '|' keeps 山田 花子 from counting as a match.
    const QString after = t.contents();
    // No reading and no week is left under 花子.
    QVERIFY2(!(u'\n' + after).contains(u"\n花子|"_s), qPrintable(after));
    t.commands.undo();
    QCOMPARE(t.contents(), before);
    t.commands.redo();
    QCOMPARE(t.contents(), after);
}

// Another program set 花子 a new week after she was deleted: taking the deletion back would
// overwrite it, so nothing is undone, her readings neither.
void TestPlanCommand::aPersonStepOverAWeekChangedElsewhereChangesNothing() {
    Table t;
    tolvi::test::addReadings(t.table, kFamily);
    tolvi::writeMeasurementPlan(t.table, kWeek);
    t.commands.run(tolvi::personDeletionCommand(t.table, u"花子"_s));
    // The deletion left no week, so this row is one the step does not know of.
    tolvi::test::sqliteShell(t.table.filePath(),
                             u"INSERT INTO 測定計画 VALUES ('花子', '2026-12-21', '2026-12-27',"
                             " '2026-12-28', '06:30', '21:30')"_s);
    // Taken after the outside change, since that is the state the refused undo has to leave.
    const QString changedElsewhere = t.contents();
    QVERIFY_THROWS_EXCEPTION(tolvi::ChangedElsewhereError, t.commands.undo());
    QCOMPARE(t.contents(), changedElsewhere);
    QCOMPARE(t.commands.stack().index(), 1);

    // A rename whose week was removed elsewhere before it ran is refused as a whole too.
    Table other;
    tolvi::test::addReadings(other.table, kFamily);
    tolvi::writeMeasurementPlan(other.table, kWeek);
    // Built while the week is still there and run only after it is removed, so the command expects
    // a week the file no longer has.
    std::unique_ptr<tolvi::ReadingsCommand> rename =
        tolvi::renameCommand(other.table, u"花子"_s, u"山田 花子"_s, tolvi::MergeKeeps::Target);
    tolvi::removeMeasurementPlan(other.table, u"花子"_s);
    const QString removed = other.contents();
    QVERIFY_THROWS_EXCEPTION(tolvi::ChangedElsewhereError, other.commands.run(std::move(rename)));
    // The readings keep their old name as well: the missing week stops the whole rename.
    QCOMPARE(other.contents(), removed);
    QVERIFY(!other.commands.stack().canUndo());
}

// Runs under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPlanCommand)
#include "test_plan_command.moc"
