/*
 * Checks that killing a process in the middle of a write leaves a file either as it was or in a
 * complete later state, never cut short. Each test first makes the permitted contents by
 * uninterrupted writes, then killWhileWriting forks a writer, kills it after a set delay and has
 * the parent compare the file byte for byte. The checks put the old contents back where needed, so
 * each round starts from the same file.
 */
#include "app/settings.h"
#include "child_process.h"
#include "data_folder.h"
#include "exchange/csv_export.h"
#include "files.h"
#include "readings.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QTest>
#include <chrono>
#include <thread>

using namespace tolvi;
using namespace tolvi::test;

namespace {

// Moments after the writer starts at which it is killed; the write itself takes tens of
// hundreds of milliseconds, so these fall before, inside and after it.
const QList<int> kKillAfterMicroseconds = {0,      500,    2000,   5000,   10000,
                                           20000,  40000,  60000,  90000,  130000,
                                           180000, 250000, 350000, 500000, 800000};

// Kills a child running `write` at each of the moments above; after each, `check` judges
// the file. Returns the first complaint, or "".
QString killWhileWriting(const std::function<void()>& write,
                         const std::function<QString()>& check) {
    for (const int micros : kKillAfterMicroseconds) {
        // The writer runs in a process of its own, so the kill ends it without any cleanup; the
        // checks, and the variables they change, stay in the parent.
        const pid_t child = startChild(write);
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
        killChild(child);
        if (const QString complaint = check(); !complaint.isEmpty())
            return QStringLiteral("killed after %1 µs: ").arg(micros) + complaint;
    }
    return {};
}

// Name and day together are different for every i: 0 to 6 are seven names on 1990/01/01, and 7 is
// the first name again on 1990/01/02. No reading therefore collides with another, and the table
// really holds `count` of them.
void fill(MeasurementTable& table, int count) {
    QStringList readings;
    for (int i = 0; i < count; ++i)
        readings.append(
            QStringLiteral("名前%1|%2|1|%3|80|70|コメント%4")
                .arg(i % 7)
                .arg(QDate(1990, 1, 1).addDays(i / 7).toString(QStringLiteral("yyyy/MM/dd")))
                .arg(100 + i % 60)
                .arg(i));
    addReadings(table, readings);
}

} // namespace

class TestCrashWrites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportOverAnExistingFile() {
        DataFolder folder;
        ensureTableFiles(folder.path(), kDefaultTableName);
        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(kDefaultTableName);
        table.open();
        fill(table, 20000);
        const QString reference = folder.file(QStringLiteral("reference.csv"));
        // An export that nobody interrupts gives the bytes a finished one must have. It goes to
        // another file so that the target still holds the old contents.
        exportTable(table, reference);
        const QByteArray whole = fileBytes(reference);
        const QString target = folder.file(QStringLiteral("家族.csv"));
        int finished = 0;
        const QByteArray old = "#old file\r\nA,2001/01/01,1,120,80,70,\r\n";
        writeFile(target, old);

        const QString complaint = killWhileWriting(
            [&] {
                // The child's own connection: one opened before fork() is not the child's.
                MeasurementTable own;
                own.setDatabaseName(folder.path());
                own.setTableName(kDefaultTableName);
                own.open();
                exportTable(own, target);
            },
            [&]() -> QString {
                const QByteArray now = fileBytes(target);
                if (now == whole) {
                    ++finished;
                    // A finished export has replaced the old file, so it is put back; otherwise
                    // the next round could not tell an untouched file from a completed write.
                    writeFile(target, old);
                    return {};
                }
                return now == old ? QString()
                                  : QStringLiteral("a torn file of %1 bytes").arg(now.size());
            });
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
        qInfo("export killed at %lld points: %d left the old file, %d the whole new one",
              kKillAfterMicroseconds.size(),
              static_cast<int>(kKillAfterMicroseconds.size()) - finished, finished);
    }

    void settingsWrite() {
        DataFolder folder(DataFolder::WithoutTemplates);
        const QString path = folder.file(QStringLiteral("tolvi.ini"));
        QByteArray old = ";家族の血圧\r\n[Window]\r\nState=2\r\n\r\n[Config]\r\n"
                         "DatabaseName=/home/old\r\nTableName=古い.db\r\n";
        // Adds a comment line of 64 KiB, so that a rewrite has far more to write than the few
        // keys.
        old += QByteArray(64 * 1024, ';') + "\r\n";
        writeFile(path, old);
        const TableSettings next{QStringLiteral("/home/新しい"), QStringLiteral("血圧表.db")};
        writeTableSettings(path, next);
        const QByteArray whole = fileBytes(path);
        // Produces the state between the two keys: the new folder with the old table name. A kill
        // can land there, so it is permitted beside the old and the finished file.
        writeTableSettings(path, {QStringLiteral("/home/新しい"), QStringLiteral("古い.db")});
        const QByteArray firstKeyOnly = fileBytes(path);
        writeFile(path, old);

        const QString complaint = killWhileWriting(
            [&] {
                // Writes until killed, so even the latest kill finds the writer at work. Passes
                // after the first store the same values again and add no further permitted state.
                for (;;)
                    writeTableSettings(path, next);
            },
            [&]() -> QString {
                const QByteArray now = fileBytes(path);
                // The bytes to judge are already read, so the file can be reset at once, whatever
                // state the kill left it in.
                writeFile(path, old);
                return now == old || now == firstKeyOnly || now == whole
                           ? QString()
                           : QStringLiteral("a torn file of %1 bytes").arg(now.size());
            });
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    }
};

QTEST_GUILESS_MAIN(TestCrashWrites)
#include "test_crash_writes.moc"
