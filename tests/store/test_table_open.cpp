/*
 * Checks how a measurement table opens: which files it accepts, which it refuses and with what
 * words, and what the opening reports about damage or a log that belongs to a newer file. Each
 * test builds a data folder of its own, brings a file into a chosen state with the store's own
 * calls, raw SQL or overwritten bytes, then opens it through MeasurementTable or directly through
 * openTableFile. The data-driven tests take their cases from the slot of the same name ending in
 * _data. As the tests share no state, they can run in any order.
 */
#include "store/measurement_table.h"
#include "store/sqlite_db.h"
#include "store/store_error.h"
#include "store/table_check.h"
#include "store/table_files.h"
#include "store/table_opening.h"
#include "store/table_schema.h"
#include "table_faults_support.h"
#include "table_fixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>

using namespace tolvi;
using namespace Qt::StringLiterals;
using tolvi::test::addReading;
using tolvi::test::DataFolder;
using tolvi::test::fileBytes;
using tolvi::test::writeFile;

namespace {

// Writes an SQLite file by hand, for files the program itself would never make.
void makeDatabase(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    // Opens an existing file as well as creating a new one, so the same helper can add rows to a
    // table that createEmptyTable has already made.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const bool ok =
        rc == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed before the throw, on success and failure alike: SQLite usually hands back a handle
    // even when opening fails, and closing a null one does nothing.
    sqlite3_close(db);
    if (!ok)
        throw std::runtime_error("cannot make test database");
}

// All seven fields and the three-part key. The newer-version case is built from this, so its file
// is not short of a field or a key, and the version number is what it is refused for.
const char* const kColumnsAndKey =
    "氏名 TEXT NOT NULL, 年月日 TEXT NOT NULL, 回数 INTEGER NOT NULL,"
    " 最高血圧 INTEGER, 最低血圧 INTEGER, 脈拍 INTEGER, コメント TEXT,"
    " PRIMARY KEY (氏名, 年月日, 回数)";

// A table spread over many pages, cut short after its first page.
void makeTruncatedTable(const QString& path) {
    createEmptyTable(path);
    MeasurementTable table;
    table.setDatabaseName(QFileInfo(path).path());
    table.setTableName(QFileInfo(path).fileName());
    table.open();
    // One transaction around all the posts, so the 2000 rows are committed together and not one by
    // one.
    TableTransaction transaction(table);
    // The seven names repeat but the day moves on with each row, so no key occurs twice: rows 0
    // and 7 are both 名前0, on 2020-01-01 and 2020-01-08.
    for (int i = 0; i < 2000; ++i)
        addReading(table, QStringLiteral("名前%1").arg(i % 7), QDate(2020, 1, 1).addDays(i),
                   timeOfDayOfStoredCode(1));
    transaction.commit();
    table.close();
    // Read only after the table is closed. Keeping 4196 bytes leaves the start of the file, with
    // SQLite's header, in place, so it still looks like a database but lacks the pages its header
    // counts.
    writeFile(path, fileBytes(path).left(4096 + 100));
}

} // namespace

class TestTableOpen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oddStoredValuesReadAsTheWalkReadsThem() {
        // Values another program may have stored: a day in another form, an impossible day,
        // a number stored as text, empty fields.
        DataFolder folder(DataFolder::WithoutTemplates);
        const QString path = folder.file(QStringLiteral("血圧表.DB"));
        createEmptyTable(path);
        // Five rows for A, and one for AB that shows the name is matched whole and not by its
        // beginning.
        makeDatabase(path, "INSERT INTO 血圧表 VALUES"
                           " ('A', '2024-1-5', 1, NULL, '81', 70, NULL),"
                           " ('A', '2024-02-30', 1, 120, 80, 70, ''),"
                           " ('A', '0999-12-31', 9, 121, 81, 71, 'ｃ,ｄ'),"
                           " ('A', '2024-03-05', 4, 122, 82, 72, 'e'),"
                           " ('A', '2024-03-0x', 1, 123, 83, 73, 'f'),"
                           " ('AB', '2024-03-05', 1, 124, 84, 74, 'g')");
        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(QStringLiteral("血圧表.DB"));
        table.open();
        QList<Measurement> walked;
        // Walks from the last record back to the first, the same newest-first order that
        // readingsNewestFirst must give, and picks out A's records by hand.
        for (table.last(); !table.bof(); table.prior()) {
            if (table.fieldText(field::name) == QStringLiteral("A"))
                walked.append(*table.currentRecord());
        }
        const std::vector<Measurement> read = table.readingsNewestFirst(QStringLiteral("A"));
        // Copied into a QList because QCOMPARE needs both sides to be of one type.
        QCOMPARE(QList<Measurement>(read.begin(), read.end()), walked);
        QCOMPARE(read.size(), 5u);
        // In the table's text order: 2024-1-5, 2024-03-0x, 2024-03-05, 2024-02-30, 0999-12-31;
        // only full ISO days are days.
        QVERIFY(!read[0].date.isValid());
        // Row 0 is '2024-1-5': as text it sorts after '2024-03-…' because '1' is greater than '0'.
        // Its NULL comes back as 0, and the '81' given as text as the number 81.
        QCOMPARE(read[0].systolic, 0);
        QCOMPARE(read[0].diastolic, 81);
        QVERIFY(!read[1].date.isValid());
        QCOMPARE(read[2].date, QDate(2024, 3, 5));
        QCOMPARE(read[2].timeOfDay, timeOfDayOfStoredCode(4));
        QVERIFY(!read[3].date.isValid());
        // A year below 1000 is still a full ISO day when written with its leading zero.
        QCOMPARE(read.back().date, QDate(999, 12, 31));
    }

    // Each kind picks a branch in the test that prepares the disk; the reason is a piece of text
    // the error message must contain. "missing" has no branch of its own, and a misspelt kind
    // would fall through in the same way, leaving nothing at the path.
    void refusesWhatIsNotATable_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file")
            << QStringLiteral("missing") << QStringLiteral("ファイルがありません");
        QTest::newRow("missing folder")
            << QStringLiteral("no folder") << QStringLiteral("フォルダがありません");
        QTest::newRow("empty table name")
            << QStringLiteral("no name") << QStringLiteral("テーブル名");
        QTest::newRow("folder in its place")
            << QStringLiteral("folder") << QStringLiteral("フォルダです");
        QTest::newRow("pipe in its place")
            << QStringLiteral("fifo") << QStringLiteral("普通のファイルではありません");
        QTest::newRow("device in its place")
            << QStringLiteral("device") << QStringLiteral("普通のファイルではありません");
        QTest::newRow("data folder that is a file")
            << QStringLiteral("folder is a file") << QStringLiteral("フォルダではなくファイルです");
        QTest::newRow("random bytes")
            << QStringLiteral("random") << QStringLiteral("データベースではありません");
        // SQLite takes a file of zero bytes for an empty database, so the reason is the absent
        // table and not a wrong file format.
        QTest::newRow("empty file") << QStringLiteral("empty") << QStringLiteral("表がありません");
        QTest::newRow("truncated table")
            << QStringLiteral("truncated") << QStringLiteral("壊れています");
        QTest::newRow("database without the table")
            << QStringLiteral("other table") << QStringLiteral("表がありません");
        // This file has only the three key fields, while the next case has all seven fields but no
        // primary key. Both must end in the same reason.
        QTest::newRow("table with other fields")
            << QStringLiteral("other fields") << QStringLiteral("項目またはキーが違います");
        QTest::newRow("table without the key")
            << QStringLiteral("no key") << QStringLiteral("項目またはキーが違います");
        QTest::newRow("newer schema version")
            << QStringLiteral("newer") << QStringLiteral("新しい版");
    }

    void refusesWhatIsNotATable() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        DataFolder folder(DataFolder::WithoutTemplates);
        QString dataFolder = folder.path();
        QString tableName = QStringLiteral("血圧表.DB");
        // Fixed before the branches change dataFolder or clear tableName, so the later checks look
        // at the usual place even when the table was pointed elsewhere.
        const QString path = folder.file(tableName);
        if (kind == QLatin1String("no folder"))
            dataFolder = folder.file(QStringLiteral("どこにもない"));
        else if (kind == QLatin1String("no name"))
            tableName.clear();
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(folder.path()).mkdir(tableName));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == QLatin1String("folder is a file")) {
            dataFolder = folder.file(QStringLiteral("データ"));
            writeFile(dataFolder, "not a folder");
        } else if (kind == QLatin1String("random")) {
            QByteArray noise(8192, '\0');
            // A fixed seed gives the same bytes on every run, so a failure can be repeated.
            QRandomGenerator generator(42);
            for (char& c : noise)
                c = static_cast<char>(generator.bounded(256));
            writeFile(path, noise);
        } else if (kind == QLatin1String("empty"))
            writeFile(path, {});
        else if (kind == QLatin1String("truncated"))
            makeTruncatedTable(path);
        else if (kind == QLatin1String("other table"))
            makeDatabase(path, "CREATE TABLE other (x TEXT)");
        else if (kind == QLatin1String("other fields"))
            makeDatabase(path, "CREATE TABLE 血圧表 (氏名 TEXT, 年月日 TEXT, 回数 INTEGER,"
                               " PRIMARY KEY (氏名, 年月日, 回数))");
        else if (kind == QLatin1String("no key"))
            makeDatabase(path, "CREATE TABLE 血圧表 (氏名 TEXT NOT NULL, 年月日 TEXT NOT NULL,"
                               " 回数 INTEGER NOT NULL, 最高血圧 INTEGER, 最低血圧 INTEGER,"
                               " 脈拍 INTEGER, コメント TEXT)");
        else if (kind == QLatin1String("newer"))
            makeDatabase(path, (std::string("CREATE TABLE 血圧表 (") + kColumnsAndKey +
                                ") WITHOUT ROWID; PRAGMA user_version = " +
                                std::to_string(schema::kVersion + 1) + ";")
                                   .c_str());
        // True only for a regular file, after following links. The folder, the pipe and the link
        // to /dev/zero all give false, so their contents are never read; reading /dev/zero would
        // not come to an end.
        const bool isFile = QFileInfo(path).isFile();
        const QByteArray before = isFile ? fileBytes(path) : QByteArray();

        MeasurementTable table;
        table.setDatabaseName(dataFolder);
        table.setTableName(tableName);
        try {
            table.open();
            // QFAIL records the failure and returns from the test, so the checks after the try
            // block run only once a StoreError was caught.
            QFAIL("the table opened");
        } catch (const StoreError& e) {
            const QString message = QString::fromStdString(e.what());
            QVERIFY2(
                message.startsWith(table.filePath() + QStringLiteral(": テーブルを開けません。")),
                qPrintable(message));
            QVERIFY2(message.contains(reason), qPrintable(message));
        }
        QVERIFY(!table.isOpen());
        // A refused open must leave the disk as it was: no file created where none stood, the
        // bytes unchanged, and no extra file, such as a journal, beside the table.
        QCOMPARE(QFileInfo(path).isFile(), isFile);
        if (isFile)
            QCOMPARE(fileBytes(path), before);
        // (A device stands in its place as a link, which the folder lists.)
        if (kind != QLatin1String("folder is a file") && kind != QLatin1String("device"))
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), isFile ? 1 : 0);
        // Opening must not create a data folder that was not there.
        QCOMPARE(QFileInfo::exists(dataFolder), kind != QLatin1String("no folder"));
    }

    // The opening on its own: what it found and did, for each state a file can be in.
    void openingSaysWhatItFound_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("checkBeside");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<int>("notices");
        QTest::newRow("sound") << u"sound"_s << false << true << false << 0;
        QTest::newRow("sound, checked beside") << u"sound"_s << true << true << false << 0;
        QTest::newRow("own log after a crash") << u"own log"_s << false << true << false << 0;
        // The table file is an older copy while the log beside it was written by a later state.
        // The table stays writable, but the user is owed one notice.
        QTest::newRow("copy put back beside a newer log")
            << u"copy put back"_s << false << true << false << 1;
        QTest::newRow("damaged") << u"damaged"_s << false << false << true << 0;
        QTest::newRow("damaged, checked beside") << u"damaged"_s << true << false << true << 0;
    }
    void openingSaysWhatItFound() {
        QFETCH(QString, state);
        QFETCH(bool, checkBeside);
        QFETCH(bool, writable);
        QFETCH(bool, damaged);
        QFETCH(int, notices);
        DataFolder folder;
        const QString path = test::tablePath(folder.path());
        // The numbers of the three fills run on from each other: 0 + 2000 gives the 2000 of the
        // next, and 2000 + 500 the 2500 of the last.
        test::fillTable(folder.path(), 0, 2000);
        // Taken before the later fills, so for the copy put back it is older than the log those
        // fills leave.
        const QByteArray copy = fileBytes(path);
        if (state != u"sound"_s && state != u"damaged"_s) {
            test::fillTable(folder.path(), 2000, 500);
            test::fillTableThenCrash(folder.path(), 2500, 50);
        }
        if (state == u"copy put back"_s)
            writeFile(path, copy);
        if (state == u"damaged"_s) {
            QByteArray bytes = copy;
            // The integer divisions find the start of the middle page: 40960 bytes are 10 pages,
            // half is 5, so the damage begins at byte 20480. The size stays the same and the
            // header on the first page survives, so the file still opens and only a check of its
            // contents can find the damage.
            bytes.replace((bytes.size() / 4096 / 2) * 4096, 4096, QByteArray(4096, '\x55'));
            writeFile(path, bytes);
        }

        OpenedTable opened = openTableFile(path, folder.path(), checkBeside, {});
        QVERIFY(opened.db != nullptr);
        QCOMPARE(opened.check != nullptr, checkBeside);
        if (checkBeside) {
            // Nothing is judged before the verdict.
            QVERIFY(opened.readOnlyReason.isEmpty());
            // With the check beside, opening takes two steps: the table is usable at once, and the
            // verdict is merged into it later. After that both ways of checking must meet the same
            // expectations below.
            opened.check->start();
            takeCheckVerdict(opened, opened.check->verdict());
        }
        QCOMPARE(opened.isWritable(), writable);
        QCOMPARE(opened.damaged, damaged);
        QCOMPARE(opened.notices.size(), notices);
        // A reason for being read-only is given exactly when the file is damaged; a copy put back
        // brings a notice instead.
        QCOMPARE(opened.readOnlyReason.isEmpty(), !damaged);
    }

    void openingRefusesWhatIsMissing() {
        DataFolder folder;
        QVERIFY_THROWS_EXCEPTION(
            StoreError, openTableFile(folder.file(u"無い.DB"_s), folder.path(), false, {}));
        // Here the path exists but is the folder itself, which must be refused just like a missing
        // file.
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 openTableFile(folder.path(), folder.path(), false, {}));
    }

    void tableNameMatchesWithoutRegardToCase() {
        DataFolder folder;
        ensureTableFiles(folder.path(), kDefaultTableName);
        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(QStringLiteral("血圧表.db"));
        // The path carries the name as it is on disk, .DB, and not as it was asked for, and this
        // is already so before the open.
        QCOMPARE(table.filePath(), folder.file(QStringLiteral("血圧表.DB")));
        table.open();
        QVERIFY(table.isOpen());
    }

    void readOnlyFileOpensButRefusesPosts() {
        if (test::runningAsRoot())
            QSKIP("Running as root: the file's permission bits do not stop root from writing.");
        DataFolder folder;
        ensureTableFiles(folder.path(), kDefaultTableName);
        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(kDefaultTableName);
        table.open();
        addReading(table, QStringLiteral("山田"), QDate(2024, 1, 1), timeOfDayOfStoredCode(1));
        table.close();
        const QString path = table.filePath();
        // Write permission goes only after a first record is stored and the table closed, so the
        // next open has something to read.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

        table.open();
        QCOMPARE(table.recordCount(), 1);
        try {
            addReading(table, QStringLiteral("山田"), QDate(2024, 1, 2), timeOfDayOfStoredCode(1));
            QFAIL("a post to a read-only file succeeded");
        } catch (const DuplicateKeyError&) {
            // The day differs from the stored record's, so a duplicate would be the wrong reason
            // to give.
            QFAIL("reported as a duplicate");
        } catch (const StoreError& e) {
            QVERIFY2(QString::fromStdString(e.what()).startsWith(path), e.what());
        }
        // The refused record is still pending after the error. It has to be cancelled before the
        // count is back to the one stored record.
        QVERIFY(table.isPending());
        table.cancel();
        QCOMPARE(table.recordCount(), 1);
        table.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

// Supplies a main without a GUI application. The .moc include below is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTableOpen)
#include "test_table_open.moc"
