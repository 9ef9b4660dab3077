// Checked copies written into the backup folder through SQLite's backup API, beside writes,
// a kill and a full disk.
#include "backup/automatic_backups.h"
#include "backup/backup_folder.h"
#include "backup/keeping_rule.h"
#include "backup_fixture.h"
#include "child_process.h"
#include "data_folder.h"
#include "files.h"
#include "sqlite_shell.h"
#include "store/file_size_limit.h"
#include "store/measurement_table.h"
#include "store/sqlite_db.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "table_faults_support.h"
#include "table_fixture.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <thread>

using namespace tolvi;
using namespace tolvi::test;

namespace {

// A copy through a read-only connection of its own, as the copy at start makes it.
BackupFolder::Written backUpFile(BackupFolder& backups, const QString& table) {
    return backups.backUp([&table](const QString& target) { return copyTableFile(table, target); });
}

bool hasHiddenFile(const QString& folder) {
    const QStringList names = fileNamesIn(folder);
    return std::any_of(names.begin(), names.end(),
                       [](const QString& name) { return name.startsWith(u'.'); });
}

QByteArray bytesOfAll(const QString& folder) {
    QByteArray all;
    for (const QString& name : fileNamesIn(folder))
        all += name.toUtf8() + '\n' + fileBytes(folder + u'/' + name);
    return all;
}

} // namespace

class TestBackupFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A copy is named by the clock, passes its check, holds every reading and nothing lies
    // beside it; a second in the same minute gets a number. Copies list newest first.
    void copyIsNamedCheckedAndComplete() {
        DataFolder folder;
        fillTable(folder.path(), 0, 500);
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        QVERIFY(!backups.hasCopyOfToday());
        const auto first = backUpFile(backups, tablePath(folder.path()));
        const auto second = backUpFile(backups, tablePath(folder.path()));
        // Of two copies of one day the rule keeps the newer.
        QCOMPARE(fileNamesIn(backups.path()), strings({"血圧表-2026-12-16T0930-2.DB"}));
        QCOMPARE(first.counts.readings, 500);
        QCOMPARE(first.counts.persons, 5);
        QCOMPARE(first.counts.newestDay, QDate(2000, 1, 1).addDays(499));
        QCOMPARE(second.counts.readings, 500);
        QCOMPARE(integrity(second.path), QStringLiteral("ok"));
        QCOMPARE(recordsIn(second.path), recordsIn(tablePath(folder.path())));
        // Read without leaving a log beside it: the copy is a file on its own.
        QCOMPARE(fileNamesIn(backups.path()).size(), 1);
        const auto copies = backups.copies();
        QCOMPARE(copies.size(), 1u);
        QCOMPARE(copies[0].path, second.path);
        QVERIFY(backups.hasCopyOfToday());
        QVERIFY(!backupsOf(folder.path(), QStringLiteral("2026-12-17T00:01")).hasCopyOfToday());
    }

    // Copies made while another connection keeps writing: each is sound and holds exactly
    // the readings of one moment of the table.
    void copiesWhileAnotherConnectionWrites() {
        DataFolder folder;
        fillTable(folder.path(), 0, 2000);
        std::atomic<bool> stop = false;
        std::atomic<int> written = 0;
        std::thread writer([&] {
            MeasurementTable table;
            table.setDatabaseName(folder.path());
            table.setTableName(kDefaultTableName);
            table.open();
            for (int i = 0; !stop; ++i) {
                table.insert({QStringLiteral("書く人"),
                              QDate(2001, 1, 1).addDays(i),
                              TimeOfDay::Morning,
                              120,
                              80,
                              70,
                              {}});
                ++written;
            }
        });
        const auto joinWriter = qScopeGuard([&] {
            stop = true;
            writer.join();
        });
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        QList<qint64> counts;
        for (int i = 0; i < 5; ++i) {
            QTRY_VERIFY(written > i * 20);
            const auto copy = backUpFile(backups, tablePath(folder.path()));
            QCOMPARE(integrity(copy.path), QStringLiteral("ok"));
            const QStringList records = recordsIn(copy.path);
            QCOMPARE(records.size(), copy.counts.readings);
            // The writer's readings are a run from its first day: none missing in between.
            const qint64 ofWriter = records.count() - 2000;
            QVERIFY(ofWriter >= 0);
            if (ofWriter > 0)
                QVERIFY(records.contains(
                    QStringLiteral("書く人|%1|1|120|80|70|")
                        .arg(QDate(2001, 1, 1).addDays(ofWriter - 1).toString(Qt::ISODate))));
            counts << copy.counts.readings;
        }
        QVERIFY2(counts.last() > counts.first(), "the writer wrote between the copies");
    }

    // A program killed in the middle of a copy leaves no copy that counts as good, and the
    // copies before stay as they were.
    void killMidCopyLeavesNoGoodLookingCopy() {
        DataFolder folder;
        fillTable(folder.path(), 0, 40'000);
        const QString table = tablePath(folder.path());
        for (const char* day : {"2026-12-14T09:00", "2026-12-15T09:00"}) {
            BackupFolder older = backupsOf(folder.path(), QString::fromLatin1(day));
            backUpFile(older, table);
        }
        const QString backupFolder = folder.path() + QStringLiteral("/backups");
        const QByteArray before = bytesOfAll(backupFolder);
        bool leftover = false;
        // Three kills at least, and more until one meets a copy being written: a fast build
        // finishes a copy in a moment, so a kill may fall between two.
        for (int attempt = 0; attempt < 3 || (!leftover && attempt < 30); ++attempt) {
            const pid_t child = startChild([&] {
                BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
                for (;;)
                    backUpFile(backups, table);
            });
            QTest::qWait(150 + (attempt % 5) * 70);
            const ChildEnd end = killChild(child);
            QCOMPARE(end.signal, SIGKILL);
            // What a kill left is removed at the next start.
            if (hasHiddenFile(backupFolder)) {
                leftover = true;
                const AutomaticBackups nextStart(
                    backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30")), true);
                QVERIFY(!hasHiddenFile(backupFolder));
            }
        }
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        QVERIFY2(leftover, "no kill met a copy being written");
        int newCopies = 0;
        for (const auto& copy : backups.copies()) {
            QCOMPARE(integrity(copy.path), QStringLiteral("ok"));
            QCOMPARE(recordsIn(copy.path).size(), 40'000);
            newCopies += copy.time.date() == QDate(2026, 12, 16) ? 1 : 0;
        }
        QVERIFY(backups.copies().size() >= 2);
        QVERIFY(bytesOfAll(backupFolder).contains(before.left(before.indexOf('\n'))));
        for (const char* name : {"血圧表-2026-12-14T0900.DB", "血圧表-2026-12-15T0900.DB"})
            QCOMPARE(recordsIn(backupFolder + u'/' + QString::fromUtf8(name)).size(), 40'000);
        qInfo("%d copies were finished before the kills", newCopies);
    }

    // The copy at close follows changes by any process since the last copy: the sqlite3
    // shell's as well as the program's own, and only those.
    void copyAtCloseFollowsChangesByAnyProcess() {
        DataFolder folder;
        fillTable(folder.path(), 0, 3);
        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(kDefaultTableName);
        table.open();
        AutomaticBackups backups(backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30")),
                                 true);
        const auto newest = [&backups] {
            return recordsIn(backups.folder().copies().front().path).size();
        };
        QCOMPARE(backups.copyAtClose(table), QString());
        QCOMPARE(newest(), 3);
        const std::size_t copies = backups.folder().copies().size();
        QCOMPARE(backups.copyAtClose(table), QString());
        QCOMPARE(backups.folder().copies().size(), copies);
        sqliteShell(
            table.filePath(),
            QStringLiteral("INSERT INTO 血圧表 VALUES ('殻', '2020-01-01', 1, 120, 80, 70, '')"));
        QCOMPARE(backups.copyAtClose(table), QString());
        QCOMPARE(newest(), 4);
        addReading(table, QStringLiteral("自分"), QDate(2020, 1, 2), timeOfDayOfStoredCode(1));
        QCOMPARE(backups.copyAtClose(table), QString());
        QCOMPARE(newest(), 5);
    }

    // A copy that meets a full disk (the file-size limit) is reported in plain words and
    // deletes nothing, not even the copies a good copy would have let go.
    void fullDiskReportsAndDeletesNothing() {
        DataFolder folder;
        fillTable(folder.path(), 0, 20'000);
        const QString table = tablePath(folder.path());
        for (int day = 1; day <= 9; ++day) {
            BackupFolder older =
                backupsOf(folder.path(),
                          QStringLiteral("2026-11-%1T09:00").arg(day, 2, 10, QLatin1Char('0')));
            backUpFile(older, table);
        }
        const QString backupFolder = folder.path() + QStringLiteral("/backups");
        BackupFolder backups = backupsOf(folder.path(), QStringLiteral("2026-12-16T09:30"));
        std::vector<DatedCopy> withNew{{QStringLiteral("new"), QDateTime(QDate(2026, 12, 16), {})}};
        for (const auto& copy : backups.copies())
            withNew.push_back({copy.path, copy.time});
        QVERIFY2(!copiesLetGo(withNew).empty(), "a good copy would let an old one go");
        const QByteArray before = bytesOfAll(backupFolder);

        const ChildEnd end = runInChild([&]() -> QByteArray {
            letWritesFailAtFileSizeLimit();
            const rlim_t limit = 256 * 1024;
            const rlimit lowered{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0)
                return "cannot lower the file-size limit";
            try {
                backUpFile(backups, table);
            } catch (const StoreError& e) {
                return QByteArray("refused: ") + e.what();
            }
            return "the copy was written";
        });
        QVERIFY2(end.exited && end.report.startsWith("refused: "), qPrintable(end.failure()));
        QVERIFY2(end.report.contains("ファイルの大きさの上限に達した"), end.report.constData());
        QCOMPARE(bytesOfAll(backupFolder), before);
    }

    // A copy made before a restore is kept whatever the rule says; the rule only counts
    // the other copies.
    void copiesBeforeRestoreAreKept() {
        DataFolder folder;
        fillTable(folder.path(), 0, 10);
        const QString table = tablePath(folder.path());
        BackupFolder first = backupsOf(folder.path(), QStringLiteral("2026-12-01T09:00"));
        backUpFile(first, table);
        first.backUp([&table](const QString& target) { return copyTableFile(table, target); },
                     true);
        for (int day = 2; day <= 16; ++day) {
            BackupFolder later =
                backupsOf(folder.path(),
                          QStringLiteral("2026-12-%1T09:00").arg(day, 2, 10, QLatin1Char('0')));
            backUpFile(later, table);
        }
        const QStringList names = fileNamesIn(folder.path() + QStringLiteral("/backups"));
        QVERIFY(names.contains(QStringLiteral("血圧表-2026-12-01T0900-復元前.DB")));
        QVERIFY(!names.contains(QStringLiteral("血圧表-2026-12-01T0900.DB")));
    }
};

QTEST_GUILESS_MAIN(TestBackupFolder)
#include "test_backup_folder.moc"
