// Restoring the table from each kind of copy, a damaged table, and the refusal while another
// program has the table open.
#include "backup/backup_folder.h"
#include "backup/restore.h"
#include "backup_fixture.h"
#include "child_process.h"
#include "data_folder.h"
#include "files.h"
#include "sqlite_shell.h"
#include "store/log_owner.h"
#include "store/measurement_plans.h"
#include "store/measurement_table.h"
#include "store/sqlite_db.h"
#include "store/store_error.h"
#include "store/table_copy.h"
#include "store/table_files.h"
#include "store/table_schema.h"
#include "store/treatment.h"
#include "table_faults_support.h"
#include "table_fixture.h"
#include "table_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace tolvi;
using namespace tolvi::test;

namespace {

void openIn(MeasurementTable& table, const QString& folder) {
    table.setDatabaseName(folder);
    table.setTableName(kDefaultTableName);
    table.open();
}

QStringList recordsOf(MeasurementTable& table) {
    QStringList records;
    table.forEachRecord([&records](const MeasurementTable::StoredRecord& r) {
        records << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(QString::fromUtf8(r.name), QString::fromUtf8(r.day))
                       .arg(r.code.value_or(0))
                       .arg(r.systolic.value_or(0))
                       .arg(r.diastolic.value_or(0))
                       .arg(r.pulse.value_or(0))
                       .arg(QString::fromUtf8(r.comment));
        return true;
    });
    return records;
}

QStringList safetyCopies(const QString& folder) {
    return QDir(folder + QStringLiteral("/backups"))
        .entryList({QStringLiteral("*復元前*.DB")}, QDir::Files);
}

// Whether the sqlite3 shell, in a process of its own and without waiting for a lock, reads
// the table at once.
bool shellReadsAtOnce(const QString& table) {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {table, QStringLiteral("SELECT count(*) FROM 血圧表")});
    const bool finished = shell.waitForFinished(30000);
    const QByteArray errors = shell.readAllStandardError();
    if (!errors.isEmpty())
        qWarning("sqlite3: %s", errors.constData());
    return finished && shell.exitCode() == 0 && errors.isEmpty();
}

void damageMiddlePage(const QString& path) {
    QByteArray bytes = fileBytes(path);
    const qsizetype pages = bytes.size() / 4096;
    bytes.replace((pages / 2) * 4096, 4096, QByteArray(4096, '\x55'));
    writeFile(path, bytes);
}

} // namespace

class TestRestore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each kind of copy brings back exactly its readings, and the table as it was before is
    // kept as the copy marked 復元前.
    void restoreBringsBackExactlyTheCopysReadings_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("automatic copy") << QStringLiteral("automatic");
        QTest::newRow("copy saved elsewhere") << QStringLiteral("elsewhere");
        QTest::newRow("table file copied by hand") << QStringLiteral("by hand");
        QTest::newRow("copy made before a restore") << QStringLiteral("before restore");
        QTest::newRow("copy of an older version") << QStringLiteral("older");
    }
    void restoreBringsBackExactlyTheCopysReadings() {
        QFETCH(QString, kind);
        DataFolder folder;
        DataFolder elsewhere(DataFolder::WithoutTemplates);
        fillTable(folder.path(), 0, 300);
        const QString table = tablePath(folder.path());
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        QString copy;
        if (kind == u"automatic") {
            copy =
                backups.backUp([&table](const QString& t) { return copyTableFile(table, t); }).path;
        } else if (kind == u"elsewhere") {
            copy = elsewhere.file(QStringLiteral("USB.DB"));
            copyTableFile(table, copy);
        } else if (kind == u"by hand") {
            copy = elsewhere.file(QStringLiteral("血圧表.DB"));
            QVERIFY(QFile::copy(table, copy));
        } else if (kind == u"older") {
            copy = elsewhere.file(QStringLiteral("古い.DB"));
            copyTableFile(table, copy);
            sqlite::Database(copy, SQLITE_OPEN_READWRITE).exec("PRAGMA user_version = 0", {});
        }
        const QStringList copied = kind == u"before restore" ? QStringList() : recordsIn(copy);

        MeasurementTable live;
        openIn(live, folder.path());
        const QStringList original = recordsOf(live);
        if (kind == u"before restore") {
            // A first restore from an empty copy; its safety copy brings everything back.
            DataFolder empty;
            fillTable(empty.path(), 0, 0);
            restoreTable(live, tablePath(empty.path()), backups);
            QCOMPARE(live.recordCount(), 0);
            copy = backups.copies().front().path;
            QVERIFY(copy.contains(QStringLiteral("復元前")));
        } else {
            for (int i = 0; i < 3; ++i)
                addReading(live, QStringLiteral("後から"), QDate(2020, 1, 1 + i),
                           timeOfDayOfStoredCode(1));
            live.remove();
        }
        const QStringList before = recordsOf(live);

        const Restored restored = restoreTable(live, copy, backups);
        const QStringList expected = kind == u"before restore" ? original : copied;
        QCOMPARE(recordsOf(live), expected);
        QCOMPARE(restored.readings, expected.size());
        QCOMPARE(restored.safetyCopyReadings, before.size());
        // A copy of an older version is brought up to the program's.
        QCOMPARE(sqliteShell(table, QStringLiteral("PRAGMA user_version")).trimmed(),
                 QString::number(schema::kVersion));
        // The restore's exclusive lock is gone: another connection reads the table at once.
        QCOMPARE(recordsIn(table), expected);
        QVERIFY(!live.isReadOnly());
        QVERIFY(QFileInfo(restored.safetyCopy).fileName().contains(QStringLiteral("復元前")));
        QCOMPARE(recordsIn(restored.safetyCopy), before);
        // The restore is on the disk: another connection reads it, and the table takes
        // new readings.
        addReading(live, QStringLiteral("復元後"), QDate(2021, 1, 1), timeOfDayOfStoredCode(1));
        live.close();
        QCOMPARE(recordsIn(table).size(), expected.size() + 1);
        QCOMPARE(integrity(table), QStringLiteral("ok"));
    }

    // The measurement weeks kept beside the readings travel with the copies; a copy made by an
    // earlier version, without their table, is brought up to this version once restored.
    void measurementWeeksTravelWithTheCopies() {
        DataFolder folder;
        DataFolder elsewhere(DataFolder::WithoutTemplates);
        ensureTableFiles(folder.path(), kDefaultTableName);
        MeasurementTable live;
        openIn(live, folder.path());
        const MeasurementPlan week{QStringLiteral("花子"), QDate(2026, 12, 14), QDate(2026, 12, 20),
                                   QDate(2026, 12, 21),    QTime(7, 0),         QTime(21, 30)};
        writeMeasurementPlan(live, week);
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        const QString copy =
            backups.backUp([&live](const QString& t) { return live.copyTo(t); }).path;
        removeMeasurementPlan(live, week.name);

        restoreTable(live, copy, backups);
        QCOMPARE(measurementPlans(live), std::vector{week});

        const QString earlier = elsewhere.file(QStringLiteral("血圧表.DB"));
        QVERIFY(QFile::copy(templateFolder() + QStringLiteral("/0血圧表.DB"), earlier));
        restoreTable(live, earlier, backups);
        QVERIFY(measurementPlans(live).empty());
        writeMeasurementPlan(live, week);
        QCOMPARE(measurementPlans(live), std::vector{week});
    }

    // A copy holds the medicines and events beside the readings, and a restore brings them
    // back with the readings; a copy of the first version (readings only) is brought up to
    // the program's version, so the restored table takes medicines again.
    void medicinesTravelWithCopies() {
        DataFolder folder;
        fillTable(folder.path(), 0, 20);
        const QString table = tablePath(folder.path());
        const Medication amlodipine{QStringLiteral("名前0"), QStringLiteral("アムロジピン"),
                                    QStringLiteral("5mg 朝1回"), QDate(2026, 7, 1), std::nullopt};
        const HealthEvent visit{QStringLiteral("名前0"), QDate(2026, 7, 1), QStringLiteral("受診")};
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        MeasurementTable live;
        openIn(live, folder.path());
        insertMedication(live, amlodipine);
        insertEvent(live, visit);
        const QString copy =
            backups.backUp([&live](const QString& t) { return live.copyTo(t); }).path;
        QVERIFY(removeMedication(live, amlodipine));
        QVERIFY(removeEvent(live, visit));
        insertMedication(live, {QStringLiteral("名前1"), QStringLiteral("カンデサルタン"),
                                QString(), QDate(2026, 8, 1), std::nullopt});

        restoreTable(live, copy, backups);
        QCOMPARE(medicationsOf(live, QStringLiteral("名前0")), std::vector<Medication>{amlodipine});
        QCOMPARE(eventsOf(live, QStringLiteral("名前0")), std::vector<HealthEvent>{visit});
        QVERIFY(medicationsOf(live, QStringLiteral("名前1")).empty());

        DataFolder old(DataFolder::WithoutTemplates);
        const QString oldCopy = old.file(QStringLiteral("血圧表.DB"));
        sqliteShell(oldCopy, QString::fromUtf8(schema::kCreate) +
                                 QStringLiteral("INSERT INTO 血圧表 VALUES"
                                                " ('昔', '2020-01-01', 1, 120, 80, 60, '')"));
        QCOMPARE(restoreTable(live, oldCopy, backups).readings, 1);
        QVERIFY(medicationsOf(live, QStringLiteral("名前0")).empty());
        insertMedication(live, amlodipine);
        live.close();
        QCOMPARE(sqliteShell(table, QStringLiteral("PRAGMA user_version; SELECT 薬 FROM 服薬")),
                 QString::number(schema::kVersion) + QStringLiteral("\nアムロジピン\n"));
    }

    // While another program has the table open, the restore is refused before anything is
    // written; once it has closed, the restore goes ahead and the other can open again.
    void refusedWhileAnotherProgramHasTheTableOpen() {
        DataFolder folder;
        fillTable(folder.path(), 0, 50);
        const QString table = tablePath(folder.path());
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        QString copy;
        {
            copy =
                backups.backUp([&table](const QString& t) { return copyTableFile(table, t); }).path;
        }
        // The other program starts first: a child forked while this process has the table
        // open would share SQLite's idea of this process's locks.
        auto other = std::make_unique<TableProcess>(folder.path());
        MeasurementTable live;
        openIn(live, folder.path());
        addReading(live, QStringLiteral("後から"), QDate(2020, 1, 1), timeOfDayOfStoredCode(1));
        {
            QCOMPARE(other->run(QStringLiteral("count")), QStringLiteral("ok 51"));
            try {
                restoreTable(live, copy, backups);
                QFAIL("restored while another program had the table open");
            } catch (const StoreError& e) {
                QVERIFY2(
                    QString::fromUtf8(e.what()).contains(QStringLiteral("もう一つのカルナリオ")),
                    e.what());
            }
            QCOMPARE(live.recordCount(), 51);
            QVERIFY(safetyCopies(folder.path()).isEmpty());
            // The refusal leaves both programs working.
            QCOMPARE(other->run(QStringLiteral("add 他 2020-02-01 1 120")).left(2),
                     QStringLiteral("ok"));
            addReading(live, QStringLiteral("後から"), QDate(2020, 1, 2), timeOfDayOfStoredCode(1));
            other->close();
        }
        QCOMPARE(restoreTable(live, copy, backups).readings, 50);
        live.close();
        // The lock is gone with the restore: the other program opens the restored table.
        TableProcess again(folder.path());
        QCOMPARE(again.run(QStringLiteral("count")), QStringLiteral("ok 50"));
        again.close();
    }

    // A damaged table, open for reading only, is brought back from a good copy: it is
    // writable again with the copy's readings, and the damaged file is kept as it was.
    void damagedTableIsRestoredFromAGoodCopy() {
        DataFolder folder;
        fillTable(folder.path(), 0, 3000);
        const QString table = tablePath(folder.path());
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        QString copy;
        {
            copy =
                backups.backUp([&table](const QString& t) { return copyTableFile(table, t); }).path;
        }
        fillTable(folder.path(), 3000, 10);
        damageMiddlePage(table);
        const QByteArray damaged = fileBytes(table);
        MeasurementTable live;
        openIn(live, folder.path());
        QVERIFY(live.isDamaged());
        const Restored restored = restoreTable(live, copy, backups);
        QCOMPARE(restored.readings, 3000);
        QVERIFY(!live.isReadOnly());
        QVERIFY(!live.isDamaged());
        QCOMPARE(recordsOf(live), recordsIn(copy));
        QCOMPARE(fileBytes(restored.safetyCopy), damaged);
        addReading(live, QStringLiteral("復元後"), QDate(2021, 1, 1), timeOfDayOfStoredCode(1));
        live.close();
        QCOMPARE(integrity(table), QStringLiteral("ok"));
        QCOMPARE(recordsIn(table).size(), 3001);
    }

    // A copy that is not sound, or no table at all, is refused before anything is written.
    void unsoundCopyIsRefusedBeforeAnything_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("damaged copy") << QStringLiteral("damaged");
        QTest::newRow("not a table") << QStringLiteral("text");
        QTest::newRow("another database") << QStringLiteral("other");
        QTest::newRow("missing file") << QStringLiteral("missing");
        QTest::newRow("the table itself") << QStringLiteral("itself");
        QTest::newRow("keyless table of a newer version") << QStringLiteral("newer");
        QTest::newRow("table without its key") << QStringLiteral("keyless");
        QTest::newRow("a folder") << QStringLiteral("folder");
        QTest::newRow("a pipe") << QStringLiteral("fifo");
    }
    void unsoundCopyIsRefusedBeforeAnything() {
        QFETCH(QString, what);
        DataFolder folder;
        DataFolder elsewhere(DataFolder::WithoutTemplates);
        fillTable(folder.path(), 0, 3000);
        const QString table = tablePath(folder.path());
        QString copy = elsewhere.file(QStringLiteral("copy.DB"));
        if (what == u"damaged") {
            QVERIFY(QFile::copy(table, copy));
            damageMiddlePage(copy);
        } else if (what == u"text") {
            writeFile(copy, "氏名,年月日\n");
        } else if (what == u"other") {
            sqlite::Database other(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            other.exec("CREATE TABLE t (a)", {});
        } else if (what == u"itself") {
            copy = table;
        } else if (what == u"newer" || what == u"keyless") {
            sqlite::Database other(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            other.exec(
                "CREATE TABLE 血圧表 (氏名 TEXT, 年月日 TEXT, 回数 INTEGER, 最高血圧 INTEGER,"
                " 最低血圧 INTEGER, 脈拍 INTEGER, コメント TEXT);"
                "INSERT INTO 血圧表 VALUES ('一人', '2026-01-01', 1, 120, 80, 60, '');",
                {});
            if (what == u"newer")
                other.exec("PRAGMA user_version = 7", {});
        } else if (what == u"folder") {
            QVERIFY(QDir().mkdir(copy));
        } else if (what == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(copy).constData(), 0600), 0);
        }
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        MeasurementTable live;
        openIn(live, folder.path());
        const QStringList before = recordsOf(live);
        QVERIFY_THROWS_EXCEPTION(StoreError, restoreTable(live, copy, backups));
        QCOMPARE(recordsOf(live), before);
        QVERIFY(!QFileInfo::exists(backups.path()) || backups.copies().empty());
        QVERIFY(shellReadsAtOnce(table));
        // The next start opens the table as it was.
        live.close();
        openIn(live, folder.path());
        QVERIFY(!live.isReadOnly());
        QCOMPARE(recordsOf(live), before);
    }

    // Whatever refuses the restore once the table is locked for it, the table is back to
    // normal locking before the refusal is said: another process reads it at once.
    void refusalUnderTheLockLeavesNoLock_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("another program has the table open") << QStringLiteral("other");
        QTest::newRow("the safety copy cannot be written") << QStringLiteral("backups");
    }
    void refusalUnderTheLockLeavesNoLock() {
        QFETCH(QString, what);
        DataFolder folder;
        DataFolder elsewhere(DataFolder::WithoutTemplates);
        fillTable(folder.path(), 0, 200);
        const QString table = tablePath(folder.path());
        const QString copy = elsewhere.file(QStringLiteral("copy.DB"));
        copyTableFile(table, copy);
        std::unique_ptr<TableProcess> other;
        if (what == u"other")
            other = std::make_unique<TableProcess>(folder.path());
        else
            writeFile(folder.file(QStringLiteral("backups")), "a file where the folder goes");
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        MeasurementTable live;
        openIn(live, folder.path());
        addReading(live, QStringLiteral("後から"), QDate(2020, 1, 1), timeOfDayOfStoredCode(1));
        try {
            restoreTable(live, copy, backups);
            QFAIL("restored");
        } catch (const StoreError& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains(what == u"other"
                                          ? QStringLiteral("もう一つのカルナリオ")
                                          : QStringLiteral("フォルダではなくファイル")),
                     e.what());
        }
        if (other)
            other->close();
        QVERIFY(shellReadsAtOnce(table));
        QCOMPARE(live.recordCount(), 201);
        addReading(live, QStringLiteral("後から"), QDate(2020, 1, 2), timeOfDayOfStoredCode(1));
        QCOMPARE(live.recordCount(), 202);
    }

    // A restore while another process commits readings one after another: either refused,
    // or its safety copy is exactly the table it replaced.
    void restoreWhileAnotherProcessCommits() {
        DataFolder folder;
        DataFolder elsewhere(DataFolder::WithoutTemplates);
        fillTable(folder.path(), 0, 100);
        const QString table = tablePath(folder.path());
        const QString copy = elsewhere.file(QStringLiteral("copy.DB"));
        copyTableFile(table, copy);
        const QString dataFolder = folder.path();
        const pid_t writer = startChild([dataFolder] {
            MeasurementTable other;
            openIn(other, dataFolder);
            for (int i = 0;; ++i)
                addReading(other, QStringLiteral("他"), QDate(2030, 1, 1).addDays(i),
                           timeOfDayOfStoredCode(1));
        });
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        MeasurementTable live;
        openIn(live, folder.path());
        QTest::qWait(200);
        std::optional<Restored> restored;
        QString refusal;
        try {
            restored = restoreTable(live, copy, backups);
        } catch (const StoreError& e) {
            refusal = QString::fromUtf8(e.what());
        }
        killChild(writer);
        if (restored) {
            QCOMPARE(recordsIn(restored->safetyCopy).size(), restored->safetyCopyReadings);
            QCOMPARE(live.recordCount(), 100);
        } else {
            QVERIFY2(refusal.contains(QStringLiteral("もう一つのカルナリオ")), qPrintable(refusal));
            QVERIFY(safetyCopies(folder.path()).isEmpty());
        }
        QVERIFY(shellReadsAtOnce(table));
    }
};

QTEST_GUILESS_MAIN(TestRestore)
#include "test_restore.moc"
