// A measurement week set, changed and removed as one step of the history each: made, undone
// and redone through the table's transaction, refused when another program changed the plan.
#include "commands/change_notifier.h"
#include "commands/plan_command.h"
#include "commands/table_commands.h"
#include "data_folder.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using tolvi::MeasurementPlan;
using tolvi::PlanCommand;

namespace {

const MeasurementPlan kWeek{u"花子"_s,           QDate(2026, 12, 14), QDate(2026, 12, 20),
                            QDate(2026, 12, 21), QTime(7, 0),         QTime(21, 30)};
const MeasurementPlan kMovedWeek{u"花子"_s,           QDate(2026, 12, 21), QDate(2026, 12, 27),
                                 QDate(2026, 12, 28), QTime(6, 30),        QTime(21, 30)};

struct Table {
    tolvi::test::DataFolder folder;
    tolvi::MeasurementTable table;
    tolvi::ChangeNotifier notifier;
    tolvi::TableCommands commands{table, notifier};
    Table() {
        tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
        table.setDatabaseName(folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
    }
    QString plans() const {
        return tolvi::test::sqliteShell(table.filePath(), u"SELECT * FROM 測定計画"_s);
    }
};

const QString kWeekRow = u"花子|2026-12-14|2026-12-20|2026-12-21|07:00|21:30\n"_s;
const QString kMovedRow = u"花子|2026-12-21|2026-12-27|2026-12-28|06:30|21:30\n"_s;

} // namespace

class TestPlanCommand final : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        QSignalSpy told(&t.notifier, &tolvi::ChangeNotifier::tableChanged);
        t.commands.run(std::make_unique<PlanCommand>(u"花子"_s, before, after));
        QCOMPARE(t.plans(), rowsAfter);
        QCOMPARE(t.commands.stack().undoText(), step);
        t.commands.undo();
        QCOMPARE(t.plans(), rowsBefore);
        t.commands.redo();
        QCOMPARE(t.plans(), rowsAfter);
        QCOMPARE(told.size(), 3);
        for (const QList<QVariant>& change : told)
            QCOMPARE(change.at(0).value<tolvi::TableChange>().persons, QStringList{u"花子"_s});
    }

    void aPlanChangedElsewhereIsNeitherOverwrittenNorUndone() {
        Table t;
        // Another copy of the program set a week meanwhile: this one's "set" would lose it.
        tolvi::writeMeasurementPlan(t.table, kMovedWeek);
        QVERIFY_THROWS_EXCEPTION(
            tolvi::ChangedElsewhereError,
            t.commands.run(std::make_unique<PlanCommand>(u"花子"_s, std::nullopt, kWeek)));
        QCOMPARE(t.plans(), kMovedRow);
        QCOMPARE(t.commands.stack().count(), 0);

        tolvi::removeMeasurementPlan(t.table, u"花子"_s);
        t.commands.run(std::make_unique<PlanCommand>(u"花子"_s, std::nullopt, kWeek));
        tolvi::test::sqliteShell(t.table.filePath(), u"UPDATE 測定計画 SET 夜の時刻 = '22:00'"_s);
        QVERIFY_THROWS_EXCEPTION(tolvi::ChangedElsewhereError, t.commands.undo());
        QCOMPARE(t.plans(), u"花子|2026-12-14|2026-12-20|2026-12-21|07:00|22:00\n"_s);
        QCOMPARE(t.commands.stack().index(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPlanCommand)
#include "test_plan_command.moc"
