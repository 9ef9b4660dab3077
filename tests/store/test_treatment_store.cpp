// A person's medicines and events in the table file, beside the readings: the schema step
// that adds their tables to a file users already have, and the typed reads and writes as
// the sqlite3 shell sees them.
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "store/table_schema.h"
#include "store/treatment.h"
#include "table_fixture.h"

#include <QTest>
#include <functional>

using namespace tolvi;
using tolvi::test::addReading;
using tolvi::test::DataFolder;
using tolvi::test::OpenTable;
using tolvi::test::shellDump;
using tolvi::test::sqliteShell;

namespace {

// The SQL strings below spell this name out by hand, so changing it here means changing it there
// too.
const QString kHana = QStringLiteral("山田はな子");

// Each call gives an equal value, so tests can use it both to store a row and to name that row
// later. Person, drug and start day identify a medication; the end is left open unless given.
Medication amlodipine(std::optional<QDate> end = std::nullopt) {
    return {kHana, QStringLiteral("アムロジピン"), QStringLiteral("5mg 朝1回"), QDate(2026, 7, 1),
            end};
}

// Starts on the same day as amlodipine, so the two differ in key by drug alone. Changing this one
// into the other therefore hits an occupied key.
Medication candesartan() {
    return {kHana, QStringLiteral("カンデサルタン"), QStringLiteral("8mg"), QDate(2026, 7, 1),
            std::nullopt};
}

QString tablePath(const DataFolder& folder) {
    return folder.file(kDefaultTableName);
}

// Folder and name must be set before open, which is also the step that brings an older file up to
// the current version.
void openIn(MeasurementTable& table, const DataFolder& folder) {
    table.setDatabaseName(folder.path());
    table.setTableName(kDefaultTableName);
    table.open();
}

} // namespace

class TestTreatmentStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A table file of the first version (readings only), as users have it, gains the two
    // tables at its first open for writing; every reading stays as it was.
    void firstVersionFileIsMigrated() {
        DataFolder folder(DataFolder::WithoutTemplates);
        const QString path = tablePath(folder);
        // Builds the old file through the shell, so the program's own opening code has not touched
        // it yet. The rows include NULL readings and both an empty and a NULL comment, which the
        // migration must not alter.
        sqliteShell(path,
                    QString::fromUtf8(schema::kCreate) +
                        QStringLiteral("INSERT INTO 血圧表 VALUES"
                                       " ('山田はな子', '2026-07-01', 1, 150, 95, 70, '朝'),"
                                       " ('山田はな子', '2026-07-01', 2, NULL, NULL, NULL, ''),"
                                       " ('山田太郎', '2026-06-30', 2, 131, 82, 66, NULL);"));
        const QString readingsBefore = shellDump(path);
        // Confirms the starting point: without version 1 here, the test would pass without any
        // migration having taken place.
        QCOMPARE(sqliteShell(path, QStringLiteral("PRAGMA user_version")), QStringLiteral("1\n"));

        MeasurementTable table;
        openIn(table, folder);
        // The new tables can be read as soon as the file is open, and they start out empty.
        QVERIFY(medicationsOf(table, kHana).empty());
        insertMedication(table, amlodipine());
        insertEvent(table, {kHana, QDate(2026, 7, 1), QStringLiteral("受診")});
        table.close();

        // Equal although a medicine and an event were added in between, so the dump covers the
        // readings and not the new tables.
        QCOMPARE(shellDump(path), readingsBefore);
        QCOMPARE(sqliteShell(path, QStringLiteral("PRAGMA user_version")),
                 QString::number(schema::kVersion) + QLatin1Char('\n'));
        // Nothing follows the last bar because the shell prints NULL as empty text: the medicine
        // has no end day.
        QCOMPARE(sqliteShell(path, QStringLiteral("SELECT * FROM 服薬")),
                 QStringLiteral("山田はな子|アムロジピン|5mg 朝1回|2026-07-01|\n"));
        QCOMPARE(sqliteShell(path, QStringLiteral("SELECT * FROM 出来事")),
                 QStringLiteral("山田はな子|2026-07-01|受診\n"));
    }

    // New table files, from the templates or made empty, are of the program's version.
    void newFilesHoldTheTables() {
        DataFolder fromTemplates(DataFolder::WithoutTemplates);
        ensureTableFiles(fromTemplates.path(), kDefaultTableName, {test::templateFolder()});
        DataFolder empty(DataFolder::WithoutTemplates);
        createEmptyTable(tablePath(empty));
        // The file that came from the templates is looked up without regard to case, as its name
        // on disk need not be spelt like the default; the other was created under exactly that
        // name.
        for (const QString& path :
             {*findFileIgnoringCase(fromTemplates.path(), kDefaultTableName), tablePath(empty)}) {
            QCOMPARE(sqliteShell(path, QStringLiteral("PRAGMA user_version")),
                     QString::number(schema::kVersion) + QLatin1Char('\n'));
            // The list is exact and sorted by character code, so a table added to the schema must
            // be added here in its sorted place.
            QCOMPARE(sqliteShell(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type ="
                                                      " 'table' ORDER BY name")),
                     QStringLiteral("出来事\n服薬\n測定計画\n血圧表\n"));
        }
    }

    // What the shell reads after each write: the end as NULL while taken, the days as ISO
    // text; the reads in start-day order, another person's rows apart.
    void writesAsTheShellReadsThem() {
        // The table stays open for the whole test while the shell reads the file over its own
        // connection, so it sees only what has been committed.
        OpenTable open;
        MeasurementTable& table = open.table;
        const QString path = table.filePath();
        const Medication later{kHana, QStringLiteral("カンデサルタン"), QStringLiteral("8mg"),
                               QDate(2026, 8, 1), std::nullopt};
        // The August medicine goes in before the July one, so the order read back can only come
        // from the start day and not from the order of writing.
        insertMedication(table, later);
        insertMedication(table, amlodipine());
        // The same drug for another person, with no dose: it is accepted, and it must not appear
        // among the first person's medicines.
        insertMedication(table, {QStringLiteral("山田太郎"), QStringLiteral("アムロジピン"),
                                 QString(), QDate(2026, 1, 1), std::nullopt});
        QCOMPARE(medicationsOf(table, kHana), (std::vector<Medication>{amlodipine(), later}));

        const Medication ended = amlodipine(QDate(2026, 7, 31));
        QVERIFY(updateMedication(table, amlodipine(), ended));
        // Looked up by a value whose end is still open, yet the ended row is found: the lookup
        // goes by the key and ignores the end.
        QCOMPARE(storedMedication(table, amlodipine()), ended);
        // The last column is needed because the shell prints NULL and an empty string alike; 1
        // shows that the open end is a real NULL.
        QCOMPARE(sqliteShell(path, QStringLiteral("SELECT 薬, 用量, 開始日, 終了日, 終了日 IS NULL"
                                                  " FROM 服薬 WHERE 氏名 = '山田はな子'"
                                                  " ORDER BY 開始日")),
                 QStringLiteral("アムロジピン|5mg 朝1回|2026-07-01|2026-07-31|0\n"
                                "カンデサルタン|8mg|2026-08-01||1\n"));
        QVERIFY(removeMedication(table, ended));
        // Removing or updating a row that is gone returns false: it neither throws nor puts the
        // row back.
        QVERIFY(!removeMedication(table, ended));
        QVERIFY(!updateMedication(table, ended, ended));
        QCOMPARE(medicationsOf(table, kHana), (std::vector<Medication>{later}));

        const HealthEvent visit{kHana, QDate(2026, 7, 1), QStringLiteral("受診")};
        const HealthEvent salt{kHana, QDate(2026, 6, 1), QStringLiteral("減塩を始めた")};
        insertEvent(table, visit);
        insertEvent(table, salt);
        QCOMPARE(eventsOf(table, kHana), (std::vector<HealthEvent>{salt, visit}));
        // An event has nothing beyond person, day and text, so moving it by a day changes what
        // identifies it. The old one must be gone afterwards, not left beside the new.
        const HealthEvent moved{kHana, QDate(2026, 7, 2), QStringLiteral("受診")};
        QVERIFY(updateEvent(table, visit, moved));
        QVERIFY(hasEvent(table, moved) && !hasEvent(table, visit));
        QVERIFY(removeEvent(table, salt));
        QCOMPARE(sqliteShell(path, QStringLiteral("SELECT * FROM 出来事")),
                 QStringLiteral("山田はな子|2026-07-02|受診\n"));
        QVERIFY(eventsOf(table, QStringLiteral("山田太郎")).empty());
    }

    // Each case is a function that performs one refused write, whether the refusal counts as a
    // duplicate, and a piece of the message expected.
    void refusals_data() {
        QTest::addColumn<std::function<void(MeasurementTable&)>>("write");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<QString>("reason");
        using Write = std::function<void(MeasurementTable&)>;
        QTest::newRow("empty drug") << Write([](MeasurementTable& t) {
            Medication m = amlodipine();
            // A name of blanks alone counts as no name.
            m.drug = QStringLiteral("  ");
            insertMedication(t, m);
        }) << false << QStringLiteral("薬の名前がありません");
        QTest::newRow("end before start") << Write([](MeasurementTable& t) {
            insertMedication(t, amlodipine(QDate(2026, 6, 30)));
        }) << false << QStringLiteral("終了日が開始日より前です");
        QTest::newRow("no start") << Write([](MeasurementTable& t) {
            Medication m = amlodipine();
            m.start = QDate();
            insertMedication(t, m);
        }) << false << QStringLiteral("日付がありません");
        // A different dose does not make a different medicine: person, drug and start day are the
        // same, so the key is taken.
        QTest::newRow("same drug started on the same day") << Write([](MeasurementTable& t) {
            Medication m = amlodipine();
            m.dose = QStringLiteral("10mg");
            insertMedication(t, m);
        }) << true << QStringLiteral("同じ薬を同じ日に始めた");
        QTest::newRow("changed onto another's key")
            << Write([](MeasurementTable& t) { updateMedication(t, candesartan(), amlodipine()); })
            << true << QStringLiteral("同じ薬を同じ日に始めた");
        QTest::newRow("empty event") << Write([](MeasurementTable& t) {
            insertEvent(t, {kHana, QDate(2026, 7, 1), QString()});
        }) << false << QStringLiteral("出来事の内容がありません");
        QTest::newRow("same event twice") << Write([](MeasurementTable& t) {
            // This first insert has to succeed; the refusal must come from the second.
            insertEvent(t, {kHana, QDate(2026, 7, 1), QStringLiteral("受診")});
            insertEvent(t, {kHana, QDate(2026, 7, 1), QStringLiteral("受診")});
        }) << true << QStringLiteral("同じ日に同じ出来事");
    }

    // A refused write names its reason and leaves the tables as they were.
    void refusals() {
        QFETCH(std::function<void(MeasurementTable&)>, write);
        QFETCH(bool, duplicate);
        QFETCH(QString, reason);
        OpenTable open;
        // Both medicines are in place before the write, because the duplicate cases need a row to
        // collide with.
        insertMedication(open.table, amlodipine());
        insertMedication(open.table, candesartan());
        const QString before =
            sqliteShell(open.table.filePath(), QStringLiteral("SELECT * FROM 服薬"));
        try {
            write(open.table);
            QFAIL("not refused");
        } catch (const DuplicateKeyError& e) {
            // The type of the error must fit the case as well: a taken key and an unacceptable
            // value are told apart, and an error of another type is not caught here and fails the
            // test.
            QVERIFY(duplicate);
            QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
        } catch (const RecordRefusedError& e) {
            QVERIFY(!duplicate);
            QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
        }
        QCOMPARE(sqliteShell(open.table.filePath(), QStringLiteral("SELECT * FROM 服薬")), before);
    }

    // A file whose tables are gone (a version-1 file read only) holds no medicines or events;
    // rows whose days another tool wrote in another form are passed over, an empty end is an
    // open one.
    void missingTablesAndForeignDays() {
        OpenTable open;
        addReading(open.table, kHana, QDate(2026, 7, 1), TimeOfDay::Morning);
        const QString path = open.table.filePath();
        // A has a start day that is not ISO and C an end that is no day, so both rows are skipped
        // whole. B's empty end reads as still being taken. The event dated 'July' is skipped too.
        sqliteShell(path,
                    QStringLiteral("INSERT INTO 服薬 VALUES"
                                   " ('山田はな子', 'A', '', '7月1日', NULL),"
                                   " ('山田はな子', 'B', '', '2026-07-02', ''),"
                                   " ('山田はな子', 'C', '', '2026-07-03', 'soon');"
                                   "INSERT INTO 出来事 VALUES ('山田はな子', 'July', '受診')"));
        const std::vector<Medication> read = medicationsOf(open.table, kHana);
        QCOMPARE(read.size(), std::size_t(1));
        QCOMPARE(read[0].drug, QStringLiteral("B"));
        QVERIFY(!read[0].end);
        QVERIFY(eventsOf(open.table, kHana).empty());

        // The tables are dropped behind the back of the open table, so the reads that follow must
        // cope with their absence and return nothing instead of throwing.
        sqliteShell(path, QStringLiteral("DROP TABLE 服薬; DROP TABLE 出来事"));
        QVERIFY(medicationsOf(open.table, kHana).empty());
        QVERIFY(eventsOf(open.table, kHana).empty());
        QVERIFY(!storedMedication(open.table, amlodipine()));
    }
};

QTEST_GUILESS_MAIN(TestTreatmentStore)
#include "test_treatment_store.moc"
