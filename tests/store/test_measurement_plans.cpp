// The measurement weeks kept in the table file beside the readings: the table a file of the
// first version gains when it is opened, what the sqlite3 shell reads of it, and what the
// program makes of rows another program wrote.
#include "sqlite_shell.h"
#include "store/measurement_plans.h"
#include "store/table_schema.h"
#include "table_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using tolvi::MeasurementPlan;

class TestMeasurementPlans final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFileOfTheFirstVersionGainsThePlanTable() {
        tolvi::test::OpenTable open;
        const QString path = open.table.filePath();
        QCOMPARE(tolvi::test::sqliteShell(path, u"PRAGMA user_version"_s),
                 QString::number(tolvi::schema::kVersion) + u'\n');
        QVERIFY(tolvi::measurementPlans(open.table).empty());

        const MeasurementPlan withVisit{u"花子"_s,           QDate(2026, 12, 14),
                                        QDate(2026, 12, 20), QDate(2026, 12, 21),
                                        QTime(7, 0),         QTime(21, 30)};
        const MeasurementPlan nextDays{
            u"太郎"_s, QDate(2026, 12, 15), QDate(2026, 12, 21), QDate(), QTime(), QTime()};
        tolvi::writeMeasurementPlan(open.table, withVisit);
        tolvi::writeMeasurementPlan(open.table, nextDays);
        QCOMPARE(
            tolvi::test::sqliteShell(path, u"SELECT * FROM 測定計画 ORDER BY 氏名"_s),
            u"太郎|2026-12-15|2026-12-21|||\n花子|2026-12-14|2026-12-20|2026-12-21|07:00|21:30\n"_s);
        QCOMPARE(tolvi::measurementPlanOf(open.table, u"花子"_s), withVisit);

        // One plan a person: a new one takes the old one's place.
        MeasurementPlan moved = withVisit;
        moved.evening = QTime(22, 0);
        tolvi::writeMeasurementPlan(open.table, moved);
        QCOMPARE(tolvi::measurementPlans(open.table), (std::vector{nextDays, moved}));
        QVERIFY(tolvi::removeMeasurementPlan(open.table, u"太郎"_s));
        QVERIFY(!tolvi::removeMeasurementPlan(open.table, u"太郎"_s));
        QCOMPARE(tolvi::measurementPlans(open.table), std::vector{moved});
    }

    void rowsWrittenByAnotherProgramAreReadAsFarAsTheyMakeSense() {
        tolvi::test::OpenTable open;
        tolvi::test::sqliteShell(
            open.table.filePath(),
            u"INSERT INTO 測定計画 VALUES ('母', '2026-12-01', '2026-12-07', NULL, '6:45', 'late');"
            u"INSERT INTO 測定計画 VALUES ('父', '12/01/2026', '2026-12-07', NULL, NULL, NULL);"
            u"INSERT INTO 測定計画 VALUES ('祖母', '2026-12-07', '2026-12-01', NULL, NULL, NULL);"_s);
        // Days that cannot be read, or in the wrong order, plan nothing; a time that cannot be
        // read is the settings' default.
        QCOMPARE(tolvi::measurementPlans(open.table),
                 (std::vector{MeasurementPlan{u"母"_s, QDate(2026, 12, 1), QDate(2026, 12, 7),
                                              QDate(), QTime(), QTime()}}));
    }

    void aMissingPlanTableReadsAsEmpty() {
        tolvi::test::OpenTable open;
        tolvi::test::sqliteShell(open.table.filePath(), u"DROP TABLE 測定計画"_s);
        QVERIFY(tolvi::measurementPlans(open.table).empty());
        QVERIFY(!tolvi::measurementPlanOf(open.table, u"母"_s));
    }
};

QTEST_GUILESS_MAIN(TestMeasurementPlans)
#include "test_measurement_plans.moc"
