/*
 * Puts a stored table into the states that a crash, a bad disk, missing permissions or a file-size
 * limit leave, then opens it and checks what can be read, what is refused and which bytes changed
 * on disk. Each test builds its own folder, fills it through the fixture, alters files and only
 * then opens a MeasurementTable. Byte and name snapshots are taken after the damage and before the
 * open, so a later difference comes from opening, using or closing the table. Work that drops
 * privileges or lowers a process limit runs in a child, which hands its findings back as text for
 * the parent to judge.
 */
#include "child_process.h"
#include "store/file_size_limit.h"
#include "store/log_owner.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "table_faults_support.h"
#include "table_fixture.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTest>
#include <QtEndian>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tolvi;
using namespace tolvi::test;

namespace {

// Lists hidden files too and sorts by name, so lists taken before and after an action are equal
// exactly when the same names are present. Contents have to be compared separately.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The pattern needs the ".stale-" part, so a log still in its normal place beside the table is not
// counted.
QStringList staleLogsIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("血圧表.DB-wal.stale-*")}, QDir::Files);
}

// The folder goes in as the database name and the file as the table name, both before open(). An
// exception from open() reaches the caller.
void openDefault(MeasurementTable& table, const QString& folder) {
    table.setDatabaseName(folder);
    table.setTableName(kDefaultTableName);
    table.open();
}

// Overwrites one page in the middle of the file with a pattern no page holds.
// Damage as a disk makes it: the file's size and modification time stay as they were.
// The pages a log beside the table holds newer copies of: SQLite reads those from the log, so
// damage to them in the file would never be seen.
QSet<qsizetype> pagesInLog(const QString& path) {
    QSet<qsizetype> pages;
    const QString log = log_owner::logPath(path);
    // Without a log nothing is excluded, and damageMiddlePage takes the plain middle page.
    if (!QFile::exists(log))
        return pages;
    const QByteArray bytes = fileBytes(log);
    // A write-ahead log is one file header followed by frames, each a frame header and one page.
    // With 4096-byte pages the first frame starts at 32 and the second at 32 + 24 + 4096 = 4152. A
    // table with another page size would be read at the wrong offsets.
    constexpr qsizetype kHeader = 32, kFrameHeader = 24, kPage = 4096;
    // The bound admits whole frames only, so a torn last frame is ignored. A frame begins with its
    // page number, big-endian and counted from 1; subtracting 1 gives the index that
    // damageMiddlePage multiplies by 4096. Checksums and commits are not looked at, so a page
    // counts as logged as soon as one frame names it.
    for (qsizetype at = kHeader; at + kFrameHeader + kPage <= bytes.size();
         at += kFrameHeader + kPage)
        pages.insert(qFromBigEndian<quint32>(bytes.constData() + at) - 1);
    return pages;
}

void damageMiddlePage(const QString& path) {
    // The times must be read before the file is rewritten, because the write changes them.
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    QByteArray bytes = fileBytes(path);
    const qsizetype pages = bytes.size() / 4096;
    // The middle page, or the next one the log does not hold.
    const QSet<qsizetype> logged = pagesInLog(path);
    // In a file of 100 pages the search starts at 50; if the log holds 50 and 51, page 52 is
    // damaged. It goes no further than the last page.
    qsizetype page = pages / 2;
    while (logged.contains(page) && page + 1 < pages)
        ++page;
    // As many bytes go in as come out, so the length and the offsets of the other pages stay the
    // same.
    bytes.replace(page * 4096, 4096, QByteArray(4096, '\x55'));
    writeFile(path, bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // Has to follow writeFile, which would otherwise leave a new modification time.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Tries a post and gives the refusal's text ("" when the post went through).
QString refusalOfPost(MeasurementTable& table) {
    // A post that goes through really stores the reading, so a second call on the same table would
    // meet its own key. Duplicates are caught first and get a prefix of their own, which keeps
    // them apart from a refusal to write.
    try {
        addReading(table, QStringLiteral("新しい人"), QDate(2030, 1, 1), timeOfDayOfStoredCode(1));
        return {};
    } catch (const DuplicateKeyError& e) {
        return QStringLiteral("refused as a duplicate: ") + QString::fromUtf8(e.what());
    } catch (const StoreError& e) {
        // Callers go on using the table after a refusal, to read, to post again or to close it, so
        // the failed edit is dropped here.
        table.cancel();
        return QString::fromUtf8(e.what());
    }
}

} // namespace

// The class has no fields, so tests share nothing and can run alone or in any order. A slot with a
// _data partner runs once for each row.
class TestTableFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A log is replayed only into the table file it was written for.
    void logLeftByACrash_data() {
        // The test picks its steps from the situation text: the prefix "backup" puts older table
        // bytes back, and the suffix "no owner" removes the owner file. New rows must keep to
        // these words.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("readings");
        QTest::addColumn<bool>("movedAside");
        QTest::newRow("own log after a crash") << QStringLiteral("own") << 400 << false;
        QTest::newRow("own log written before the owner file existed")
            << QStringLiteral("own, no owner") << 400 << false;
        // The backup holds the first 200 readings while the log was written on top of 600. A count
        // of 200 therefore shows that nothing was replayed.
        QTest::newRow("backup put back beside a crashed table's log")
            << QStringLiteral("backup") << 200 << true;
    }
    void logLeftByACrash() {
        QFETCH(QString, situation);
        QFETCH(int, readings);
        QFETCH(bool, movedAside);
        DataFolder folder;
        const QString path = tablePath(folder.path());
        const bool backup = situation.startsWith(QLatin1String("backup"));
        fillTable(folder.path(), 0, 200);
        QByteArray backupBytes;
        // The copy is taken between two fills: it holds readings 0 to 199, and the table then
        // grows by 400 more to 600 before the crash.
        if (backup) {
            backupBytes = fileBytes(path);
            fillTable(folder.path(), 200, 400);
        }
        fillTableThenCrash(folder.path(), backup ? 600 : 200, 200);
        // Without a log that has content, the rest of the test would pass without proving
        // anything.
        QVERIFY(QFileInfo(log_owner::logPath(path)).size() > 0);
        // Kept before the open, which may replay the log or move it, so that the file moved aside
        // can be compared with it.
        const QByteArray log = fileBytes(log_owner::logPath(path));
        if (situation.endsWith(QLatin1String("no owner")))
            QVERIFY(QFile::remove(log_owner::ownerPath(path)));
        if (backup)
            writeFile(path, backupBytes);

        MeasurementTable table;
        openDefault(table, folder.path());
        // With its own log the table shows 200 readings from the first fill plus 200 from the log,
        // 400 in all; with the backup only the 200 in the file.
        QCOMPARE(table.recordCount(), readings);
        QVERIFY(!table.isReadOnly());
        const QStringList aside = staleLogsIn(folder.path());
        QCOMPARE(aside.size(), movedAside ? 1 : 0);
        if (movedAside) {
            // The foreign log is kept byte for byte under its new name, and the notice must give
            // that name so the user can find it.
            QCOMPARE(fileBytes(folder.file(aside.first())), log);
            QCOMPARE(table.openNotices().size(), 1);
            QVERIFY2(table.openNotices().first().contains(aside.first()),
                     qPrintable(table.openNotices().first()));
        } else {
            QCOMPARE(table.openNotices(), QStringList());
        }
        // A real post shows that the table takes changes after either outcome; isReadOnly() alone
        // would not.
        addReading(table, QStringLiteral("新しい人"), QDate(2030, 1, 1), timeOfDayOfStoredCode(1));
        table.close();
        QCOMPARE(integrity(path), QStringLiteral("ok"));
        // Checks the readings one by one, since a matching count could hide a lost one. The 2030
        // reading added above lies outside the range asked for.
        QCOMPARE(missingReadings(folder.path(), 0, backup ? 200 : 400), QString());
    }

    // The owner file's verdict on a log, for the states a crash can leave it in.
    void ownerFileJudgesTheLog_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("verdict");
        // Verdicts travel as int in the rows and in the comparison, so a mismatch is printed with
        // both numbers.
        const auto v = [](log_owner::Verdict verdict) {
            return static_cast<int>(verdict);
        };
        QTest::newRow("no log") << QStringLiteral("no log") << v(log_owner::Verdict::NoLog);
        QTest::newRow("table as the owner file names it")
            << QStringLiteral("settled") << v(log_owner::Verdict::Belongs);
        QTest::newRow("table replaced since")
            << QStringLiteral("settled, table changed") << v(log_owner::Verdict::Foreign);
        // A checkpoint copies pages from the log into the table, so a changed table is expected in
        // this state and does not speak against the log. In the settled state the same change
        // makes the log foreign.
        QTest::newRow("checkpoint cut short, table half written")
            << QStringLiteral("checkpointing, table changed") << v(log_owner::Verdict::Belongs);
        // Nothing proves where a log the owner file does not name belongs.
        QTest::newRow("checkpoint of another log")
            << QStringLiteral("checkpointing, other log") << v(log_owner::Verdict::Unknown);
        QTest::newRow("another log")
            << QStringLiteral("settled, other log") << v(log_owner::Verdict::Unknown);
        QTest::newRow("no owner file") << QStringLiteral("none") << v(log_owner::Verdict::Unknown);
        QTest::newRow("torn owner file")
            << QStringLiteral("torn") << v(log_owner::Verdict::Unknown);
    }
    void ownerFileJudgesTheLog() {
        QFETCH(QString, state);
        QFETCH(int, verdict);
        DataFolder folder;
        const QString path = tablePath(folder.path());
        fillTable(folder.path(), 0, 100);
        if (state != QLatin1String("no log"))
            fillTableThenCrash(folder.path(), 100, 100);
        // As a crash in the middle of a checkpoint leaves it.
        if (state.startsWith(QLatin1String("checkpointing")))
            writeFile(log_owner::ownerPath(path),
                      fileBytes(log_owner::ownerPath(path))
                          .replace("state settled", "state checkpointing"));
        // One more page of zeros makes the table differ from what the owner file recorded, while
        // the log stays as it was.
        if (state.endsWith(QLatin1String("table changed")))
            writeFile(path, fileBytes(path) + QByteArray(4096, '\0'));
        // The log comes from a crash in a second folder. The owner file is left alone, so it still
        // describes the log that was there before.
        if (state.endsWith(QLatin1String("other log"))) {
            DataFolder other;
            fillTableThenCrash(other.path(), 0, 100);
            writeFile(log_owner::logPath(path),
                      fileBytes(log_owner::logPath(tablePath(other.path()))));
        }
        if (state == QLatin1String("none"))
            QVERIFY(QFile::remove(log_owner::ownerPath(path)));
        // The text ends in the middle of a word, as a write cut short would leave it: the first
        // line is whole and the state is not.
        if (state == QLatin1String("torn"))
            writeFile(log_owner::ownerPath(path), "tolvi log owner 1\nstate sett");
        QCOMPARE(static_cast<int>(log_owner::judgeLog(path)), verdict);
    }

    // A damaged table opens for reading only and is never written.
    // Checked beside the reads, it refuses every change before the verdict as well.
    void damagedTableIsNeverWritten_data() {
        QTest::addColumn<bool>("withLog");
        QTest::addColumn<bool>("checkBeside");
        QTest::newRow("damaged page, closed cleanly") << false << false;
        QTest::newRow("damaged page beside a crash's log") << true << false;
        QTest::newRow("damaged page, checked beside the reads") << false << true;
        QTest::newRow("damaged page and a crash's log, checked beside the reads") << true << true;
    }
    void damagedTableIsNeverWritten() {
        QFETCH(bool, withLog);
        QFETCH(bool, checkBeside);
        DataFolder folder;
        const QString path = tablePath(folder.path());
        fillTable(folder.path(), 0, 2000);
        if (withLog)
            fillTableThenCrash(folder.path(), 2000, 50);
        // Comes after the crash, so that the choice of page can take the log into account, and
        // before the snapshots, so that they hold the damaged state.
        damageMiddlePage(path);
        const QStringList filesBefore = filesIn(folder.path());
        const QByteArray tableBefore = fileBytes(path);
        const QByteArray logBefore = fileBytes(log_owner::logPath(path));

        MeasurementTable table;
        if (checkBeside) {
            table.setDatabaseName(folder.path());
            table.setTableName(kDefaultTableName);
            table.openWhileChecking({});
            QVERIFY(table.isChecking());
            // Tried before waitForCheck(), while there is no verdict yet: the change must already
            // be refused, but no notice may accuse the table of damage.
            const QString early = refusalOfPost(table);
            QVERIFY2(early.contains(QStringLiteral("変更を保存できません")), qPrintable(early));
            QVERIFY(table.openNotices().isEmpty());
            table.waitForCheck();
            QVERIFY(!table.isChecking());
        } else {
            openDefault(table, folder.path());
        }
        QVERIFY(table.isReadOnly());
        QCOMPARE(table.openNotices().size(), 1);
        const QString notice = table.openNotices().first();
        QVERIFY2(notice.startsWith(path) && notice.contains(QStringLiteral("壊れています")) &&
                     notice.contains(QStringLiteral("何も書き込んでいません")),
                 qPrintable(notice));
        const QString refusal = refusalOfPost(table);
        QVERIFY2(refusal.contains(QStringLiteral("変更を保存できません")), qPrintable(refusal));
        // The damaged page may hold readings of one of these people, so it is enough that either
        // of them still has some to show.
        QVERIFY(!table.readingsNewestFirst(QStringLiteral("名前0")).empty() ||
                !table.readingsNewestFirst(QStringLiteral("名前1")).empty());
        // The files are compared after closing because a close can write as well, for instance by
        // moving a log into the table and deleting it.
        table.close();

        QCOMPARE(fileBytes(path), tableBefore);
        QCOMPARE(fileBytes(log_owner::logPath(path)), logBefore);
        // Equal names show that no log was moved aside and no helper file was left behind.
        QCOMPARE(filesIn(folder.path()), filesBefore);
    }

    // One damaged page costs only the readings on it: every person, the grid's reads and
    // the export's walk read around it, and the notice says how many could be read.
    void damagedTableShowsWhatCanBeRead() {
        DataFolder folder;
        const QString path = tablePath(folder.path());
        fillTable(folder.path(), 0, 20000);
        damageMiddlePage(path);

        MeasurementTable table;
        openDefault(table, folder.path());
        QVERIFY(table.isReadOnly());
        const qint64 readable = table.recordCount();
        // Fewer than 20000 proves that the damage hit readings; more than 19000 proves that the
        // loss stayed below 1000 and did not spread past the page.
        QVERIFY2(readable > 19000 && readable < 20000, qPrintable(QString::number(readable)));
        QCOMPARE(table.openNotices().size(), 1);
        // The number is formatted with the default locale, so its digit grouping has to match the
        // one in the notice.
        QVERIFY2(table.openNotices().first().contains(QLocale().toString(readable)),
                 qPrintable(table.openNotices().first()));

        const QStringList names = table.distinctNames();
        QCOMPARE(names.size(), 5);
        qint64 shown = 0;
        for (const QString& name : names) {
            const auto readings = table.readingsNewestFirst(name);
            // Strictly falling dates mean that reading around the gap neither repeats a reading
            // nor jumps back.
            for (std::size_t i = 1; i < readings.size(); ++i)
                QVERIFY(readings[i - 1].date > readings[i].date);
            shown += qint64(readings.size());
        }
        // The people's readings add up to the table's count, so the grid's reads and recordCount()
        // agree on what is lost.
        QCOMPARE(shown, readable);

        qint64 walked = 0;
        QByteArray previous;
        // The walk must give strictly rising name and day keys. Returning false ends it at the
        // first key out of order, which leaves walked below readable and fails the comparison
        // after it.
        table.forEachRecord([&](const MeasurementTable::StoredRecord& r) {
            const QByteArray key = r.name.toByteArray() + '|' + r.day.toByteArray();
            if (!previous.isEmpty() && !(previous < key))
                return false;
            previous = key;
            ++walked;
            return true;
        });
        QCOMPARE(walked, readable);
    }

    // Closing while the check runs stops it: nothing is written and nothing is left behind,
    // and a sound table then opens for writing as usual.
    void closingWhileTheCheckRuns() {
        DataFolder folder;
        const QString path = tablePath(folder.path());
        fillTable(folder.path(), 0, 20'000);
        const QStringList filesBefore = filesIn(folder.path());
        const QByteArray tableBefore = fileBytes(path);
        {
            // The inner block destroys this table before the files are compared and before a
            // second table opens the same folder.
            MeasurementTable table;
            table.setDatabaseName(folder.path());
            table.setTableName(kDefaultTableName);
            table.openWhileChecking({});
            // Reads must be served while the check is still under way, without waiting for it.
            QVERIFY(!table.readingsNewestFirst(QStringLiteral("名前0")).empty());
            // Closes without waitForCheck() on purpose; once close() returns, no check may be
            // running.
            table.close();
            QVERIFY(!table.isChecking());
        }
        QCOMPARE(fileBytes(path), tableBefore);
        QCOMPARE(filesIn(folder.path()), filesBefore);

        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(kDefaultTableName);
        table.openWhileChecking({});
        // This time the check runs to its end, and only then is the table expected to accept a
        // post.
        table.waitForCheck();
        QVERIFY(!table.isReadOnly());
        QCOMPARE(refusalOfPost(table), QString());
    }

    // A table that cannot be written shows its readings, refuses changes, and leaves
    // nothing behind that would keep it read-only once it is writable again.
    void tableThatCannotBeWritten_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only file") << QStringLiteral("file") << true;
        QTest::newRow("read-only folder") << QStringLiteral("folder") << true;
        QTest::newRow("read-only file beside a crash's log") << QStringLiteral("file, log") << true;
        QTest::newRow("writable again, index left read-only") << QStringLiteral("index") << false;
    }
    void tableThatCannotBeWritten() {
        QFETCH(QString, situation);
        QFETCH(bool, readOnly);
        DataFolder folder;
        const QString path = tablePath(folder.path());
        fillTable(folder.path(), 0, 100);
        const bool log = situation.endsWith(QLatin1String("log"));
        if (log)
            fillTableThenCrash(folder.path(), 100, 50);
        // The 50 readings that exist only in the log must be shown too, although the table file
        // cannot be written: 100 + 50 = 150.
        const int readings = log ? 150 : 100;
        if (situation == QLatin1String("index"))
            writeFile(path + QStringLiteral("-shm"), QByteArray());
        // Comes after the last file is created, so that the index file made above is included, and
        // before the permissions are narrowed.
        giveToUnprivilegedUser(folder.path());
        const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
        if (situation.startsWith(QLatin1String("file")))
            QVERIFY(QFile::setPermissions(path, readable));
        if (situation == QLatin1String("index"))
            QVERIFY(QFile::setPermissions(path + QStringLiteral("-shm"), readable));
        // The folder keeps its execute bit, because without it the files inside could not be
        // reached at all; only creating and deleting entries is prevented.
        if (situation == QLatin1String("folder"))
            QVERIFY(QFile::setPermissions(folder.path(), readable | QFileDevice::ExeOwner));
        const QStringList filesBefore = filesIn(folder.path());

        // Permission bits do not stop root, so the child gives up its privileges before it opens
        // the table. It returns the first mismatch as text, and empty text means that all matched.
        const ChildEnd end = runInChild([&]() -> QByteArray {
            dropRoot();
            MeasurementTable table;
            openDefault(table, folder.path());
            if (table.recordCount() != readings)
                return "readings shown: " + QByteArray::number(table.recordCount());
            if (table.isReadOnly() != readOnly)
                return "read-only: " + QByteArray::number(table.isReadOnly());
            const QString refusal = refusalOfPost(table);
            if (readOnly) {
                if (!refusal.contains(QStringLiteral("変更を保存できません")))
                    return "post: " + refusal.toUtf8();
                if (table.openNotices().size() != 1 ||
                    !table.openNotices().first().contains(QStringLiteral("変更は保存できません")))
                    return "notices: " + table.openNotices().join(QLatin1Char('|')).toUtf8();
            } else if (!refusal.isEmpty()) {
                return "post refused: " + refusal.toUtf8();
            }
            return {};
        });
        // Write permission returns before the result is checked, because a failing QVERIFY2 leaves
        // the test at once and the temporary folder could then not be cleared.
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner));
        QVERIFY2(end.failure().isEmpty(), qPrintable(end.failure()));
        // In the writable case the child stores a reading, so the set of files may change; only a
        // read-only table must leave it as it was.
        if (readOnly)
            QCOMPARE(filesIn(folder.path()), filesBefore);
    }

    // Adding readings until the file-size limit stops the table: each refusal is reported
    // in its own words, the program goes on, and every reading stored before is kept.
    void fileSizeLimitStopsWritesNotTheProgram() {
        DataFolder folder;
        // Creates the table with no readings in the parent, before a limit applies.
        fillTable(folder.path(), 0, 0);
        const int limit = 192 * 1024;
        const ChildEnd end = runInChild([&]() -> QByteArray {
            // Has to come before the limit is lowered: a write past it raises SIGXFSZ, whose
            // default action ends the process.
            letWritesFailAtFileSizeLimit();
            // The limit holds for each file separately, the log included, at 192 * 1024 = 196608
            // bytes or 48 pages of 4096. It applies to the child only, so the parent can reopen
            // the table freely.
            const rlimit lowered{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0)
                return "cannot lower the file-size limit";
            MeasurementTable table;
            openDefault(table, folder.path());
            // The character takes three bytes in UTF-8, so a comment comes to about 900 bytes and
            // the limit is reached long before the loop ends.
            const QString comment(300, QChar(0x8840));
            for (int i = 0; i < 100000; ++i) {
                try {
                    // Names repeat every five readings, but the date moves on a day each time, so
                    // no key occurs twice. The parent rebuilds the same names and dates to look
                    // for them.
                    addReading(table, QStringLiteral("名前%1").arg(i % 5),
                               QDate(2000, 1, 1).addDays(i), timeOfDayOfStoredCode(1),
                               100 + i % 100, comment);
                } catch (const DuplicateKeyError& e) {
                    return QByteArray("refused as a duplicate: ") + e.what();
                } catch (const StoreError& e) {
                    table.cancel();
                    // The same refusal again, not a different failure, on a second try.
                    QString again;
                    try {
                        addReading(table, QStringLiteral("名前%1").arg(i % 5),
                                   QDate(2000, 1, 1).addDays(i), timeOfDayOfStoredCode(1),
                                   100 + i % 100, comment);
                    } catch (const StoreError& second) {
                        again = QString::fromUtf8(second.what());
                    }
                    table.cancel();
                    table.close();
                    // Readings 0 to i - 1 went in, so i is the number stored. The report has
                    // exactly three lines; if the second try had succeeded, the last would be
                    // empty and fail the parent's check.
                    return "stored " + QByteArray::number(i) + '\n' + e.what() + '\n' +
                           again.toUtf8();
                }
            }
            return "the limit never stopped a write";
        });
        QVERIFY2(end.exited && end.exitCode == 0, qPrintable(end.failure()));
        const QList<QByteArray> report = end.report.split('\n');
        QVERIFY2(report.size() == 3 && report[0].startsWith("stored "), end.report.constData());
        // Skips the seven characters of "stored ", so "stored 85" gives 85.
        const int stored = report[0].mid(7).toInt();
        QVERIFY2(stored > 10, end.report.constData());
        qInfo("the file-size limit stopped the table after %d readings", stored);
        for (const QByteArray& refusal : {report[1], report[2]})
            QVERIFY2(refusal.contains("ファイルの大きさの上限に達した"), end.report.constData());

        QCOMPARE(integrity(tablePath(folder.path())), QStringLiteral("ok"));
        MeasurementTable table;
        openDefault(table, folder.path());
        // An exact match shows that the refused reading was not stored either, on the first try or
        // the second.
        QCOMPARE(table.recordCount(), stored);
        for (int i = 0; i < stored; ++i)
            QVERIFY2(
                table.locate(QStringLiteral("名前%1").arg(i % 5), QDate(2000, 1, 1).addDays(i), 1),
                qPrintable(QString::number(i)));
    }
};

// Runs without a graphical session. The moc file is included at the end because the Q_OBJECT class
// is declared in this source file and must be known first.
QTEST_GUILESS_MAIN(TestTableFaults)
#include "test_table_faults.moc"
