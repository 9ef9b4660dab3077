// The commands over a person's medicines and events on a real table file: each one step of
// the history, made, undone and redone as the sqlite3 shell reads the tables, refused
// without a change when the rows were changed elsewhere.
#include "commands/change_notifier.h"
#include "commands/reading_commands.h"
#include "commands/table_commands.h"
#include "commands/treatment_commands.h"
#include "commands_table.h"
#include "data_folder.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "store/treatment.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using tolvi::HealthEvent;
using tolvi::Medication;
using tolvi::TableChange;
using tolvi::TreatmentCommand;

namespace {

const QString kHana = u"山田はな子"_s;

const Medication kAmlodipine{kHana, u"アムロジピン"_s, u"5mg 朝1回"_s, QDate(2026, 7, 1),
                             std::nullopt};
const HealthEvent kVisit{kHana, QDate(2026, 7, 1), u"受診"_s};

struct Table : tolvi::test::CommandsTable {
    Table()
        : CommandsTable({u"山田はな子|2026/07/01|1|150|95|70|"_s}) {
        tolvi::insertMedication(table, kAmlodipine);
        tolvi::insertEvent(table, kVisit);
    }
    // Both tables and the readings, as the shell reads them.
    QString dump() const {
        return tolvi::test::sqliteShell(
            table.filePath(), u"SELECT * FROM 服薬 ORDER BY 氏名, 開始日, 薬;"
                              "SELECT '--'; SELECT * FROM 出来事 ORDER BY 氏名, 年月日, 内容;"
                              "SELECT '--'; SELECT count(*) FROM 血圧表"_s);
    }
};

using MakeCommand = std::function<std::unique_ptr<TreatmentCommand>()>;

} // namespace

class TestTreatmentCommands final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void madeUndoneAndRedone_data() {
        QTest::addColumn<MakeCommand>("make");
        QTest::addColumn<QString>("stepText");
        QTest::addColumn<QString>("after");
        const QString visit = u"--\n山田はな子|2026-07-01|受診\n--\n1\n"_s;
        const QString amlodipine = u"山田はな子|アムロジピン|5mg 朝1回|2026-07-01|\n"_s;

        QTest::newRow("add a medicine")
            << MakeCommand([] {
                   return tolvi::addMedicationCommand(
                       {kHana, u"カンデサルタン"_s, u"8mg"_s, QDate(2026, 6, 1), std::nullopt});
               })
            << u"山田はな子 カンデサルタン の追加"_s
            << u"山田はな子|カンデサルタン|8mg|2026-06-01|\n"_s + amlodipine + visit;
        QTest::newRow("change a medicine")
            << MakeCommand([] {
                   Medication changed = kAmlodipine;
                   changed.drug = u"アムロジピンOD"_s;
                   changed.start = QDate(2026, 6, 30);
                   return tolvi::changeMedicationCommand(kAmlodipine, changed);
               })
            << u"山田はな子 アムロジピンOD の修正"_s
            << u"山田はな子|アムロジピンOD|5mg 朝1回|2026-06-30|\n"_s + visit;
        QTest::newRow("end a medicine")
            << MakeCommand(
                   [] { return tolvi::endMedicationCommand(kAmlodipine, QDate(2026, 9, 30)); })
            << u"山田はな子 アムロジピン の終了"_s
            << u"山田はな子|アムロジピン|5mg 朝1回|2026-07-01|2026-09-30\n"_s + visit;
        QTest::newRow("remove a medicine")
            << MakeCommand([] { return tolvi::removeMedicationCommand(kAmlodipine); })
            << u"山田はな子 アムロジピン の削除"_s << visit;
        // A stop the day before and a start, as one step.
        QTest::newRow("change the dose")
            << MakeCommand([] {
                   return tolvi::changeDoseCommand(kAmlodipine, u"10mg 朝1回"_s,
                                                   QDate(2026, 8, 15));
               })
            << u"山田はな子 アムロジピン の用量の変更"_s
            << u"山田はな子|アムロジピン|5mg 朝1回|2026-07-01|2026-08-14\n"
               "山田はな子|アムロジピン|10mg 朝1回|2026-08-15|\n"_s +
                   visit;
        QTest::newRow("add an event")
            << MakeCommand([] {
                   return tolvi::addEventCommand({kHana, QDate(2026, 6, 1), u"減塩を始めた"_s});
               })
            << u"山田はな子 2026/06/01「減塩を始めた」の追加"_s
            << amlodipine +
                   u"--\n山田はな子|2026-06-01|減塩を始めた\n山田はな子|2026-07-01|受診\n--\n1\n"_s;
        QTest::newRow("change an event") << MakeCommand([] {
            return tolvi::changeEventCommand(kVisit, {kHana, QDate(2026, 7, 2), u"受診 (内科)"_s});
        }) << u"山田はな子 2026/07/02「受診 (内科)」の修正"_s
                                         << amlodipine +
                                                u"--\n山田はな子|2026-07-02|受診 (内科)\n--\n1\n"_s;
        QTest::newRow("remove an event")
            << MakeCommand([] { return tolvi::removeEventCommand(kVisit); })
            << u"山田はな子 2026/07/01「受診」の削除"_s << amlodipine + u"--\n--\n1\n"_s;
    }

    // Each command is one step, named for the person and the medicine or event; undo gives
    // back the tables as they were and redo the tables it made, and every time the views
    // hear that the person's records changed.
    void madeUndoneAndRedone() {
        QFETCH(MakeCommand, make);
        QFETCH(QString, stepText);
        QFETCH(QString, after);
        Table t;
        const QString before = t.dump();
        QSignalSpy told(&t.notifier, &tolvi::ChangeNotifier::tableChanged);

        t.commands.run(make());
        QCOMPARE(t.dump(), after);
        QCOMPARE(t.commands.stack().undoText(), stepText);
        QCOMPARE(t.commands.stack().count(), 1);
        t.commands.undo();
        QCOMPARE(t.dump(), before);
        t.commands.redo();
        QCOMPARE(t.dump(), after);
        t.commands.undo();
        QCOMPARE(t.dump(), before);

        QCOMPARE(told.count(), 4);
        for (const QList<QVariant>& signal : told)
            QCOMPARE(signal.at(0).value<TableChange>().persons, QStringList{kHana});
    }

    // A medicine or event changed by another program since: the undo is refused, nothing
    // of the step is taken back (the dose change's two rows included), and it can be tried
    // again once the row is as the step left it.
    void changedElsewhereIsRefusedWhole() {
        Table t;
        t.commands.run(tolvi::changeDoseCommand(kAmlodipine, u"10mg"_s, QDate(2026, 8, 15)));
        tolvi::test::sqliteShell(t.table.filePath(),
                                 u"UPDATE 服薬 SET 用量 = '7.5mg' WHERE 開始日 = '2026-08-15'"_s);
        const QString changed = t.dump();
        try {
            t.commands.undo();
            QFAIL("the undo was made");
        } catch (const tolvi::ChangedElsewhereError& e) {
            QCOMPARE(
                QString::fromUtf8(e.what()),
                u"山田はな子 さんの アムロジピン (2026/08/15から)は、この操作の後に別のところで"
                "変更されています。元に戻すと、その変更が失われるため、何も変更しませんでした。"_s);
        }
        QCOMPARE(t.dump(), changed);
        QCOMPARE(t.commands.stack().count(), 1);

        tolvi::test::sqliteShell(t.table.filePath(),
                                 u"UPDATE 服薬 SET 用量 = '10mg' WHERE 開始日 = '2026-08-15'"_s);
        t.commands.undo();
        QCOMPARE(tolvi::medicationsOf(t.table, kHana), std::vector<Medication>{kAmlodipine});

        // The removed event put back elsewhere before the undo would put it back.
        t.commands.run(tolvi::removeEventCommand(kVisit));
        tolvi::test::sqliteShell(
            t.table.filePath(),
            u"INSERT INTO 出来事 VALUES ('山田はな子', '2026-07-01', '受診')"_s);
        QVERIFY_THROWS_EXCEPTION(tolvi::ChangedElsewhereError, t.commands.undo());
    }

    // Renaming a person carries their medicines and events along, in the same step as the
    // readings: onto another person, a medicine both have keeps the one the merge keeps, and
    // an event both have stays once. Deleting a person deletes them too; undo brings all back.
    void personCommandsCarryTheTreatment_data() {
        QTest::addColumn<bool>("keepRenamed");
        QTest::addColumn<QString>("after");
        QTest::newRow("the target's kept")
            << false
            << u"山田太郎|アムロジピン|2.5mg|2026-07-01|\n--\n山田太郎|2026-07-01|受診\n--\n2\n"_s;
        QTest::newRow("the renamed one's kept")
            << true
            << u"山田太郎|アムロジピン|5mg 朝1回|2026-07-01|\n--\n山田太郎|2026-07-01|受診\n--\n2\n"_s;
    }
    void personCommandsCarryTheTreatment() {
        QFETCH(bool, keepRenamed);
        QFETCH(QString, after);
        Table t;
        tolvi::test::addReadings(t.table, {u"山田太郎|2026/07/02|1|130|80|70|"_s});
        tolvi::insertMedication(t.table, {u"山田太郎"_s, u"アムロジピン"_s, u"2.5mg"_s,
                                          QDate(2026, 7, 1), std::nullopt});
        tolvi::insertEvent(t.table, {u"山田太郎"_s, QDate(2026, 7, 1), u"受診"_s});
        const QString before = t.dump();

        t.commands.run(tolvi::renameCommand(t.table, kHana, u"山田太郎"_s,
                                            keepRenamed ? tolvi::MergeKeeps::Renamed
                                                        : tolvi::MergeKeeps::Target));
        QCOMPARE(t.dump(), after);
        t.commands.undo();
        QCOMPARE(t.dump(), before);
        t.commands.redo();
        QCOMPARE(t.dump(), after);
        t.commands.undo();

        t.commands.run(tolvi::personDeletionCommand(t.table, kHana));
        QCOMPARE(
            t.dump(),
            u"山田太郎|アムロジピン|2.5mg|2026-07-01|\n--\n山田太郎|2026-07-01|受診\n--\n1\n"_s);
        t.commands.undo();
        QCOMPARE(t.dump(), before);
    }

    // A dose cannot change on or before the start, nor after the medicine ended.
    void doseChangeRefusals() {
        Medication ended = kAmlodipine;
        ended.end = QDate(2026, 7, 31);
        for (const QDate& day : {QDate(2026, 7, 1), QDate(2026, 6, 1), QDate()})
            QVERIFY_THROWS_EXCEPTION(tolvi::RecordRefusedError,
                                     tolvi::changeDoseCommand(kAmlodipine, u"10mg"_s, day));
        QVERIFY_THROWS_EXCEPTION(tolvi::RecordRefusedError,
                                 tolvi::changeDoseCommand(ended, u"10mg"_s, QDate(2026, 8, 1)));
        // Within an ended medicine, the new dose keeps its end.
        const auto command = tolvi::changeDoseCommand(ended, u"10mg"_s, QDate(2026, 7, 31));
        QCOMPARE(command->medicines().at(1).after->end, ended.end);
        QCOMPARE(command->medicines().at(0).after->end, QDate(2026, 7, 30));
    }

    // A command the table refuses (an end before the start) is neither made nor recorded.
    void refusedCommandIsNotRecorded() {
        Table t;
        const QString before = t.dump();
        QVERIFY_THROWS_EXCEPTION(
            tolvi::RecordRefusedError,
            t.commands.run(tolvi::endMedicationCommand(kAmlodipine, QDate(2026, 6, 30))));
        QCOMPARE(t.dump(), before);
        QCOMPARE(t.commands.stack().count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTreatmentCommands)
#include "test_treatment_commands.moc"
