/*
 * Starts the program's table in processes of its own and lets the sqlite3 shell, a second copy or
 * a kill interfere with it. Each test keeps a model of what was committed, in a map by key, and
 * changes it only when a command is known to have gone through. Then the processes are ended and a
 * fresh open in the test process must give the same map, an intact file and the expected notices
 * and moved logs. The test process must not hold the table open itself while a child works,
 * because locks and the log's deletion depend on who has the file open.
 */
#include "child_process.h"
#include "files.h"
#include "store/file_size_limit.h"
#include "store/log_owner.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "table_faults_support.h"
#include "table_fixture.h"
#include "table_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tolvi;
using namespace tolvi::test;

namespace {

// Readings by key "name|yyyy-MM-dd|code" with their systolic pressure.
using Readings = QMap<QString, int>;

// The same three parts name a reading in the text commands, so tests split a key at the bars to
// address it again. A name must therefore hold no bar and, for the commands, no space.
QString keyOf(const QString& name, const QString& day, int code) {
    return name + QLatin1Char('|') + day + QLatin1Char('|') + QString::number(code);
}

// Every reading of the table, read by a fresh open as the next start of the program would.
Readings readingsIn(const QString& folder, QStringList* notices = nullptr) {
    MeasurementTable table;
    table.setDatabaseName(folder);
    table.setTableName(kDefaultTableName);
    table.open();
    if (notices != nullptr)
        *notices = table.openNotices();
    Readings readings;
    table.forEachRecord([&readings](const MeasurementTable::StoredRecord& r) {
        // Missing numbers become 0. An insert under a key already in the map replaces the value,
        // so the map's size counts different keys, not rows.
        readings.insert(
            keyOf(QString::fromUtf8(r.name), QString::fromUtf8(r.day), r.code.value_or(0)),
            r.systolic.value_or(0));
        return true;
    });
    return readings;
}

QStringList staleLogsIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.stale-*")}, QDir::Files);
}

// What another process sees of SQLite's shared lock on the table file.
bool sharedLockHeld(const QString& path) {
    // F_GETLK reports only locks of other processes, so this answers for a child and not for a
    // table opened in the test itself. Closing any descriptor of a file also drops all POSIX locks
    // the calling process has on it, one more reason not to have the table open here.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // SQLite puts its shared lock on the 510 bytes from offset 0x40000002, far beyond the content
    // of a small table. A write lock is asked about because a read lock would not conflict with
    // the shared one and would find nothing.
    lock.l_start = 0x40000000 + 2;
    lock.l_len = 510;
    // The kernel overwrites the struct with the conflicting lock, or sets the type to F_UNLCK when
    // there is none. A failed call counts as not held.
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// The sqlite3 shell on the table, as a user runs it beside the program.
QString shell(const QString& folder, const QString& sql) {
    QProcess process;
    // The timeout makes the shell wait up to 5 seconds for a lock instead of failing at once as
    // busy. It is given through -cmd so that it takes effect before the SQL runs, and it stays
    // well below the 30 seconds allowed for the whole process.
    process.start(
        QStringLiteral("sqlite3"),
        {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), tablePath(folder), sql});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        throw std::runtime_error("sqlite3: " + process.readAllStandardError().toStdString());
    // Trimming takes off the line end, so a count can be compared as bare text.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The code is fixed at 1, which is why callers build the matching key with 1. Name and day are
// pasted between quotes as they are, so neither may hold a quote.
QString shellInsert(const QString& name, const QString& day, int systolic) {
    return QStringLiteral("INSERT INTO 血圧表 VALUES('%1', '%2', 1, %3, 80, 70, '')")
        .arg(name, day)
        .arg(systolic);
}

// Throws because a QVERIFY in a helper would only leave the helper, and the test would go on with
// a model that no longer fits the table.
void verifyOk(const QString& reply, const char* what) {
    if (!reply.startsWith(QLatin1String("ok")))
        throw std::runtime_error(std::string(what) + ": " + reply.toStdString());
}

// A table of more than 2 MB, made once: its check runs beside the first reads.
QString largeTableFolder() {
    // Static, so the rows that need it pay for the 50,000 readings once. They must copy the table
    // out and never work in this folder, or one row would change the start of the next.
    static DataFolder folder;
    static bool made = false;
    if (!made) {
        fillTable(folder.path(), 0, 50000);
        made = QFileInfo(tablePath(folder.path())).size() > 2 * 1024 * 1024;
        if (!made)
            throw std::runtime_error("the large table is not larger than 2 MB");
    }
    return folder.path();
}

// Takes the table file alone, without a log beside it. The source must be closed, with all its
// readings in the table file, or the copy would lack the newest ones.
void copyTable(const QString& from, const QString& to) {
    writeFile(tablePath(to), fileBytes(tablePath(from)));
}

} // namespace

class TestOtherProcesses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // A failure in initTestCase makes Qt Test skip all the test functions, so a missing shell
        // is reported once and not in every row.
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QFAIL("the sqlite3 shell is needed (Debian package sqlite3)");
    }

    // The program in process A, and beside it the sqlite3 shell or a second copy in B.
    void anotherProcessBesideTheTable_data() {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("other");
        // Five openings times four others give 20 rows, named like "import, shell writes".
        for (const char* opening : {"template", "readings", "import", "large", "read-only"}) {
            for (const char* other :
                 {"shell reads", "shell writes", "shell backs up", "second copy"})
                QTest::newRow(qPrintable(
                    QStringLiteral("%1, %2").arg(QLatin1String(opening), QLatin1String(other))))
                    << QString::fromLatin1(opening) << QString::fromLatin1(other);
        }
    }
    void anotherProcessBesideTheTable() {
        QFETCH(QString, opening);
        QFETCH(QString, other);
        const bool readOnly = opening == QLatin1String("read-only");
        if (readOnly && other == QLatin1String("second copy") && runningAsRoot())
            QSKIP("as root a second copy writes the read-only file; the shell rows cover it");
        DataFolder folder;
        const QString path = tablePath(folder.path());
        ensureTableFiles(folder.path(), kDefaultTableName);
        if (opening == QLatin1String("readings") || opening == QLatin1String("import") || readOnly)
            fillTable(folder.path(), 0, 100);
        if (opening == QLatin1String("large"))
            copyTable(largeTableFolder(), folder.path());
        if (readOnly) {
            // The table is filled first and made read-only afterwards, since the filling needs to
            // write.
            giveToUnprivilegedUser(folder.path());
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        // Read from the file before A starts, so that whatever the template brings along is
        // counted without being spelled out here.
        Readings expected = readingsIn(folder.path());
        const auto how = opening == QLatin1String("large") ? TableProcess::Opening::CheckedBeside
                         : readOnly                        ? TableProcess::Opening::ReadOnly
                                                           : TableProcess::Opening::Writing;
        TableProcess a(folder.path(), how);
        if (opening == QLatin1String("import")) {
            verifyOk(a.run(QStringLiteral("import 取込 2024-01-01 200")), "import");
            // Mirrors the values the import command makes: day i gets 100 + i % 50, so i = 60 is
            // 2024-03-01 with 110. With the 100 readings filled in before, this row expects 300.
            for (int i = 0; i < 200; ++i)
                expected.insert(keyOf(QStringLiteral("取込"),
                                      QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate), 1),
                                100 + i % 50);
        }

        QString othersKey;
        if (other == QLatin1String("shell reads")) {
            QCOMPARE(shell(folder.path(), QStringLiteral("SELECT count(*) FROM 血圧表")),
                     QString::number(expected.size()));
        } else if (other == QLatin1String("shell backs up")) {
            // SQLite's online backup API, as a backup tool uses it.
            const QString copy = folder.file(QStringLiteral("写し.DB"));
            shell(folder.path(), QStringLiteral(".backup '%1'").arg(copy));
            QProcess count;
            count.start(QStringLiteral("sqlite3"),
                        {copy, QStringLiteral("SELECT count(*) FROM 血圧表")});
            QVERIFY(count.waitForFinished(30000));
            QCOMPARE(QString::fromUtf8(count.readAllStandardOutput()).trimmed(),
                     QString::number(expected.size()));
        } else if (other == QLatin1String("shell writes")) {
            shell(folder.path(),
                  shellInsert(QStringLiteral("シェル"), QStringLiteral("2025-05-05"), 131));
            othersKey = keyOf(QStringLiteral("シェル"), QStringLiteral("2025-05-05"), 1);
            expected.insert(othersKey, 131);
        } else {
            // B opens, writes and closes while A still has the table open. Its close must leave
            // A's log and lock alone.
            TableProcess b(folder.path());
            verifyOk(b.run(QStringLiteral("add 二番目 2025-05-06 1 125")), "second copy's add");
            b.close();
            othersKey = keyOf(QStringLiteral("二番目"), QStringLiteral("2025-05-06"), 1);
            expected.insert(othersKey, 125);
        }

        if (!readOnly) {
            // SQLite folds the log into the table and deletes it when the last connection closes.
            // If A's lock were gone, the other process would take itself for the last one and
            // remove the log under A, hence the check of both the lock and the log.
            QVERIFY2(sharedLockHeld(path), "the program's shared lock on the table is gone");
            QVERIFY(QFileInfo::exists(log_owner::logPath(path)));
            QCOMPARE(a.run(QStringLiteral("count")), QStringLiteral("ok %1").arg(expected.size()));
            // A must see what the other process committed. Adding the same key with 99 has to be
            // refused as a duplicate, and the model keeps the other's value, for example 131. The
            // key is empty when the other only read or backed up.
            if (!othersKey.isEmpty()) {
                const QStringList key = othersKey.split(QLatin1Char('|'));
                QVERIFY(a.run(QStringLiteral("add %1 %2 1 99").arg(key[0], key[1]))
                            .startsWith(QLatin1String("error dup")));
            }
            verifyOk(a.run(QStringLiteral("add 最後 2025-06-01 9 142")), "add");
            expected.insert(keyOf(QStringLiteral("最後"), QStringLiteral("2025-06-01"), 9), 142);
        }
        // Killed and not closed, so the last add may be in the log alone and the open below has to
        // recover it.
        a.kill();
        // Without the write permission the open below would be read-only and report that as a
        // notice, while none is expected.
        if (readOnly)
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

        QStringList notices;
        QCOMPARE(readingsIn(folder.path(), &notices), expected);
        QCOMPARE(notices, QStringList());
        QCOMPARE(integrity(path), QStringLiteral("ok"));
        QCOMPARE(staleLogsIn(folder.path()), QStringList());
    }

    // Both sides at work at random moments, either killed at random; after each round the
    // table holds exactly what either side committed.
    void randomSoak() {
        // The fixed seed repeats the same choice of steps in each run. How far a killed process
        // gets still depends on timing.
        QRandomGenerator random(20261216);
        DataFolder folder;
        fillTable(folder.path(), 0, 50);
        Readings committed = readingsIn(folder.path());
        int kills = 0;
        int steps = 0;
        int serial = 0;
        // The counter only goes up and never starts again between rounds, so no day is handed out
        // twice and no add can fail as a duplicate.
        const auto newDay = [&serial] {
            return QDate(2030, 1, 1).addDays(serial++).toString(Qt::ISODate);
        };
        for (int round = 0; round < 12; ++round) {
            auto a = std::make_unique<TableProcess>(folder.path());
            for (int step = 0; step < 14; ++step, ++steps) {
                // The bounds below cut 0 to 99 into bands, so an add has 25 chances in 100. While
                // there are no readings of 甲, the bands for correct and delete fall through to the
                // import: a choice of 30 fails both guards and ends there.
                const int choice = int(random.bounded(100));
                QList<QString> ownKeys;
                for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
                    if (it.key().startsWith(QLatin1String("甲|")))
                        ownKeys.append(it.key());
                }
                if (choice < 25) {
                    const QString day = newDay();
                    verifyOk(a->run(QStringLiteral("add 甲 %1 1 120").arg(day)), "add");
                    // Entered only after the reply says ok. From then on the reading counts as
                    // committed and no later kill may lose it.
                    committed.insert(keyOf(QStringLiteral("甲"), day, 1), 120);
                } else if (choice < 35 && !ownKeys.isEmpty()) {
                    const QStringList key =
                        ownKeys[int(random.bounded(ownKeys.size()))].split(QLatin1Char('|'));
                    const int systolic = 100 + int(random.bounded(60));
                    verifyOk(a->run(QStringLiteral("correct %1 %2 %3 %4")
                                        .arg(key[0], key[1], key[2])
                                        .arg(systolic)),
                             "correct");
                    committed[key.join(QLatin1Char('|'))] = systolic;
                } else if (choice < 45 && !ownKeys.isEmpty()) {
                    const QString key = ownKeys[int(random.bounded(ownKeys.size()))];
                    const QStringList parts = key.split(QLatin1Char('|'));
                    verifyOk(
                        a->run(QStringLiteral("delete %1 %2 %3").arg(parts[0], parts[1], parts[2])),
                        "delete");
                    committed.remove(key);
                } else if (choice < 52) {
                    const QString first = newDay();
                    // Keeps the import's days out of newDay's reach. With the counter at 5 the
                    // import uses days 5 to 44, and the next new day is 46.
                    serial += 40;
                    const QString name = QStringLiteral("取込%1").arg(round);
                    verifyOk(a->run(QStringLiteral("import %1 %2 40").arg(name, first)), "import");
                    for (int i = 0; i < 40; ++i)
                        committed.insert(keyOf(name,
                                               QDate::fromString(first, Qt::ISODate)
                                                   .addDays(i)
                                                   .toString(Qt::ISODate),
                                               1),
                                         100 + i % 50);
                } else if (choice < 62) {
                    QCOMPARE(
                        shell(folder.path(), QStringLiteral("SELECT count(*) FROM 血圧表")).toInt(),
                        committed.size());
                } else if (choice < 72) {
                    const QString day = newDay();
                    shell(folder.path(), shellInsert(QStringLiteral("乙"), day, 130));
                    committed.insert(keyOf(QStringLiteral("乙"), day, 1), 130);
                } else if (choice < 78) {
                    // The shell killed at a random moment of its write.
                    const QString day = newDay();
                    QProcess process;
                    process.start(
                        QStringLiteral("sqlite3"),
                        {tablePath(folder.path()), shellInsert(QStringLiteral("乙"), day, 133)});
                    process.waitForStarted();
                    // Waits 0 to 29 ms, so the kill may come before, during or after the commit.
                    QThread::msleep(random.bounded(30));
                    process.kill();
                    process.waitForFinished();
                    ++kills;
                    // Both outcomes are right for a killed write, so the table itself is asked
                    // which one happened. The model then follows the answer, and later steps and
                    // the end of the round must agree with it.
                    const QString stored =
                        shell(folder.path(),
                              QStringLiteral(
                                  "SELECT count(*) FROM 血圧表 WHERE 氏名 = '乙' AND 年月日 = '%1'")
                                  .arg(day));
                    if (stored == QLatin1String("1"))
                        committed.insert(keyOf(QStringLiteral("乙"), day, 1), 133);
                } else if (choice < 88) {
                    TableProcess b(folder.path());
                    const QString day = newDay();
                    verifyOk(b.run(QStringLiteral("add 丙 %1 9 125").arg(day)), "second copy");
                    committed.insert(keyOf(QStringLiteral("丙"), day, 9), 125);
                    // The add was answered with ok before, so the reading must survive the kill
                    // just as it survives the close.
                    if (random.bounded(2) == 0) {
                        b.kill();
                        ++kills;
                    } else {
                        b.close();
                    }
                } else {
                    // The kill has to come first: the new process is started before the assignment
                    // destroys the old object, and the two would otherwise run side by side.
                    a->kill();
                    ++kills;
                    a = std::make_unique<TableProcess>(folder.path());
                }
            }
            if (random.bounded(2) == 0) {
                a->kill();
                ++kills;
            } else {
                a->close();
            }
            // Both processes are gone before the table is read, so the open below is alone with
            // whatever log the last kill left.
            a.reset();
            QCOMPARE(readingsIn(folder.path()), committed);
            QCOMPARE(integrity(tablePath(folder.path())), QStringLiteral("ok"));
            QCOMPARE(staleLogsIn(folder.path()), QStringList());
        }
        qInfo("soak: 12 rounds, %d steps, %d kills, %d readings checked after each round", steps,
              kills, int(committed.size()));
    }

    // A copy put back beside a newer log is never changed by it.
    void copyPutBackBesideANewerLog_data() {
        QTest::addColumn<int>("readings");
        QTest::addColumn<bool>("sameSize");
        // With equal sizes the file's length cannot give the exchange away, so these rows need the
        // log to be told foreign by something else.
        QTest::newRow("one reading, same size") << 1 << true;
        QTest::newRow("one reading, other size") << 1 << false;
        QTest::newRow("20,000 readings, same size") << 20000 << true;
        QTest::newRow("20,000 readings, other size") << 20000 << false;
    }
    void copyPutBackBesideANewerLog() {
        QFETCH(int, readings);
        QFETCH(bool, sameSize);
        DataFolder folder;
        const QString path = tablePath(folder.path());
        fillTable(folder.path(), 0, readings);
        {
            TableProcess importing(folder.path());
            verifyOk(importing.run(QStringLiteral("import 取込 2024-01-01 20")), "import");
            // Closed before the copy is taken, so that the imported readings are in the table file
            // and the copy is complete by itself.
            importing.close();
        }
        const QByteArray copy = fileBytes(path);
        const Readings copied = readingsIn(folder.path());
        // The 3000 further readings make the table grow past the copy. In the other rows only the
        // log grows, as the size check below confirms.
        if (!sameSize)
            fillTable(folder.path(), readings, 3000);
        TableProcess a(folder.path());
        for (const char* day : {"2025-01-01", "2025-01-02", "2025-01-03"})
            verifyOk(a.run(QStringLiteral("add 新 %1 1 150").arg(QLatin1String(day))), "add");
        a.kill();
        // The kill must leave a log with content, or putting the copy back would test nothing.
        QVERIFY(QFileInfo(log_owner::logPath(path)).size() > 0);
        const QByteArray log = fileBytes(log_owner::logPath(path));
        QCOMPARE(copy.size() == QFileInfo(path).size(), sameSize);
        // Only the table file is exchanged. The log and the owner file still speak of the newer
        // table.
        writeFile(path, copy);

        QStringList notices;
        // The three readings of 新 exist only in the newer log, so they must not appear. Their log
        // is kept under another name, byte for byte, and one notice tells of it.
        QCOMPARE(readingsIn(folder.path(), &notices), copied);
        QCOMPARE(notices.size(), 1);
        const QStringList stale = staleLogsIn(folder.path());
        QCOMPARE(stale.size(), 1);
        QCOMPARE(fileBytes(folder.file(stale.first())), log);
        QCOMPARE(integrity(path), QStringLiteral("ok"));
    }

    // The owner file's save on a full disk: it fails with a message and keeps its bytes.
    void ownerFileOnAFullDiskKeepsItsBytes() {
        DataFolder folder;
        const QString path = tablePath(folder.path());
        fillTableThenCrash(folder.path(), 0, 50);
        const QByteArray before = fileBytes(log_owner::ownerPath(path));
        QVERIFY(!before.isEmpty());
        // The limit holds for a whole process, so it is lowered in a child and the test itself can
        // go on writing. An empty answer means success, other text is the failure shown.
        const ChildEnd end = runInChild([&]() -> QByteArray {
            letWritesFailAtFileSizeLimit();
            // At 16 bytes a save straight over the owner file could write a beginning and then
            // fail, leaving it torn. The comparison of the bytes afterwards would show that.
            const rlimit tiny{16, 16};
            ::setrlimit(RLIMIT_FSIZE, &tiny);
            try {
                log_owner::recordSettledAfterClose(path);
            } catch (const StoreError& e) {
                return QString::fromUtf8(e.what()).contains(log_owner::ownerPath(path))
                           ? QByteArray()
                           : QByteArray("message: ") + e.what();
            }
            return "the save on a full disk went through";
        });
        QVERIFY2(end.failure().isEmpty(), qPrintable(end.failure()));
        QCOMPARE(fileBytes(log_owner::ownerPath(path)), before);
        // The pattern also matches names that go on after ".owner", so a half-written file left
        // beside the owner file under such a name would make the count 2.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.owner*")}, QDir::Files).size(),
                 1);
    }
};

// The tests need an event loop and processes but no windows. The moc output is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestOtherProcesses)
#include "test_other_processes.moc"
