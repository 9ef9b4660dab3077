// An import killed part way, in a child process: while a refusal is shown and at a random
// moment. The table must stay sound and hold a prefix of the file's good lines, each whole.
#include "exchange/csv_format.h"
#include "exchange_fixture.h"
#include "store/table_files.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <sqlite3.h>

using tolvi::test::EmptyTable;

namespace {

// Generous: the child is slowed by the sanitizers and shares the machine.
constexpr int kWaitMs = 120'000;

// One person's readings in key order, with a bad line (a day that does not exist) as every
// `badEvery`th record line.
struct ImportFile {
    QByteArray bytes;
    QStringList goodReadings; // in file order, which is key order
    QList<qint64> goodBefore; // by line number: how many good lines precede that line
};

ImportFile makeFile(int lines, int badEvery) {
    ImportFile file;
    file.bytes = tolvi::CsvFormat::headerLine();
    file.goodBefore = {0, 0}; // line numbers start at 1; line 1 is the header
    const QDate firstDay(1900, 1, 1);
    for (int i = 0; i < lines; ++i) {
        file.goodBefore.append(file.goodReadings.size());
        if (i % badEvery == badEvery - 1) {
            file.bytes += "Yamada,2008/02/30,1,1,1,1,bad\r\n";
            continue;
        }
        const QStringList fields = {u"Yamada"_qs,
                                    firstDay.addDays(i / 2).toString(tolvi::kDateFormat),
                                    i % 2 == 0 ? u"1"_qs : u"9"_qs,
                                    QString::number(100 + i % 97),
                                    QString::number(60 + i % 31),
                                    QString::number(50 + i % 43),
                                    u"line %1"_qs.arg(i)};
        file.goodReadings.append(fields.join(u'|'));
        file.bytes += fields.join(u',').toLatin1() + "\r\n";
    }
    return file;
}

QString integrityCheck(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return u"(cannot open)"_qs;
    }
    sqlite3_stmt* statement = nullptr;
    QString result = u"(no result)"_qs;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        result =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// The child importing `csv` into the table of `folder`, started and past opening the table.
class Child {
public:
    Child(const QString& folder, const QString& csv, const QString& mode) {
        process_.setProgram(QStringLiteral(TOLVI_IMPORT_CHILD));
        process_.setArguments({folder, csv, mode});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~Child() {
        process_.kill();
        process_.waitForFinished(kWaitMs);
    }

    // The next line the child says, or "(none)" when it says nothing more.
    QByteArray nextLine() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(kWaitMs))
                return "(none)";
        }
        return process_.readLine().trimmed();
    }

    void kill() {
        process_.kill(); // SIGKILL: no handler, no destructor runs
        process_.waitForFinished(kWaitMs);
    }

private:
    QProcess process_;
};

} // namespace

class TestImportInterrupted : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWhileARefusalIsShown_data();
    void killedWhileARefusalIsShown();
    void killedAtARandomMoment();

private:
    // The table after the child is gone: sound, and a prefix of the good lines.
    void checkPrefix(const QString& folder, const ImportFile& file, qint64* kept = nullptr);
};

void TestImportInterrupted::checkPrefix(const QString& folder, const ImportFile& file,
                                        qint64* kept) {
    const QString tablePath = folder + u'/' + tolvi::kDefaultTableName;
    QCOMPARE(integrityCheck(tablePath), u"ok"_qs);
    tolvi::MeasurementTable table;
    table.setDatabaseName(folder);
    table.setTableName(tolvi::kDefaultTableName);
    table.open();
    const QStringList stored = tolvi::test::allReadings(table);
    QVERIFY(stored.size() <= file.goodReadings.size());
    QCOMPARE(stored, file.goodReadings.mid(0, stored.size()));
    if (kept)
        *kept = stored.size();
}

void TestImportInterrupted::killedWhileARefusalIsShown_data() {
    QTest::addColumn<int>("badEvery");
    QTest::newRow("first record line refused") << 1;
    QTest::newRow("refused after a few lines") << 5;
    QTest::newRow("refused after more lines than one commit takes") << 25'000;
}

void TestImportInterrupted::killedWhileARefusalIsShown() {
    QFETCH(int, badEvery);
    EmptyTable t;
    t.table.close();
    const ImportFile file = makeFile(30'000, badEvery);
    const QString csv = t.folder.file(u"in.csv"_qs);
    tolvi::test::writeFile(csv, file.bytes);

    Child child(t.folder.path(), csv, u"hold"_qs);
    QCOMPARE(child.nextLine(), QByteArray("started"));
    const QByteArray refused = child.nextLine();
    QVERIFY2(refused.startsWith("refused "), refused.constData());
    const qint64 line = refused.mid(8).toLongLong();
    QCOMPARE(line, badEvery + 1); // the header is line 1
    child.kill();

    qint64 kept = -1;
    checkPrefix(t.folder.path(), file, &kept);
    QCOMPARE(kept, file.goodBefore[line]);
}

void TestImportInterrupted::killedAtARandomMoment() {
    // A refused line every thousand lines commits that often, so a kill keeps varied prefixes.
    const ImportFile file = makeFile(40'000, 997);
    for (int run = 0; run < 3; ++run) {
        EmptyTable t;
        t.table.close();
        const QString csv = t.folder.file(u"in.csv"_qs);
        tolvi::test::writeFile(csv, file.bytes);
        const int delayMs = QRandomGenerator::global()->bounded(3'000);

        Child child(t.folder.path(), csv, u"go"_qs);
        QCOMPARE(child.nextLine(), QByteArray("started"));
        QThread::msleep(delayMs);
        child.kill();

        qint64 kept = -1;
        checkPrefix(t.folder.path(), file, &kept);
        qInfo("killed after %d ms: %lld of %lld good lines kept", delayMs, kept,
              qint64(file.goodReadings.size()));
    }
}

QTEST_GUILESS_MAIN(TestImportInterrupted)
#include "test_import_interrupted.moc"
