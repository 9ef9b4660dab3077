/*
 * Checks that two open tables on the same data folder work together: what one stores shows in the
 * other, a write lock held by one is reported as the table being in use, and a correction of a
 * record deleted elsewhere fails. Both sides run in one process and one thread, so the order of
 * the calls fixes who comes first.
 */
#include "store/measurement.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "table_fixture.h"

#include <QTest>

using namespace tolvi;
using namespace tolvi::test;

namespace {

// A second copy of the program on the same data folder: its own connection to the file.
struct SecondCopy {
    // The table must exist already, as opening throws otherwise. Declare this after the OpenTable
    // that owns the folder, so that it is destroyed before the folder.
    explicit SecondCopy(const QString& folder) {
        table.setDatabaseName(folder);
        table.setTableName(kDefaultTableName);
        table.open();
    }
    MeasurementTable table;
};

} // namespace

class TestTwoCopies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readingAddedInOneIsSeenByTheOther() {
        OpenTable first;
        SecondCopy second(first.folder.path());
        // Neither side reopens or refreshes; the next query sees the new record.
        addReading(first.table, QStringLiteral("山田"), QDate(2024, 3, 1), TimeOfDay::Morning, 131);
        QCOMPARE(second.table.distinctNames(), QStringList{QStringLiteral("山田")});
        QCOMPARE(second.table.readingsNewestFirst(QStringLiteral("山田")).size(), 1u);
        QCOMPARE(second.table.recordCount(), 1);
        // Same name and day, but evening: the time of day is part of the key, so this is no
        // duplicate.
        addReading(second.table, QStringLiteral("山田"), QDate(2024, 3, 1), TimeOfDay::Evening,
                   125);
        QCOMPARE(first.table.recordCount(), 2);
    }

    // A post that meets the other copy's write waits, then says the table is in use; the
    // reading stays pending and goes through once the other copy is done.
    void writeMeetingTheOthersLockSaysSo() {
        OpenTable first;
        SecondCopy second(first.folder.path());
        // Keeps the write lock from the post below until commit.
        first.table.beginTransaction();
        addReading(first.table, QStringLiteral("山田"), QDate(2024, 3, 1), TimeOfDay::Morning);
        try {
            // Another name, so the keys cannot collide and the lock is the only cause of failure.
            addReading(second.table, QStringLiteral("佐藤"), QDate(2024, 3, 1), TimeOfDay::Morning);
            QFAIL("a post went through while the other copy was writing");
        } catch (const DuplicateKeyError& e) {
            QFAIL(e.what());
        } catch (const StoreError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("使用中")), e.what());
        }
        QVERIFY(second.table.isPending());
        first.table.commit();
        // Sends the same pending reading again, without entering it anew.
        second.table.post();
        QCOMPARE(first.table.recordCount(), 2);
    }

    void correctionOfAReadingTheOtherDeletedSaysSo() {
        OpenTable first;
        addReading(first.table, QStringLiteral("山田"), QDate(2024, 3, 1), TimeOfDay::Morning, 131);
        SecondCopy second(first.folder.path());
        // Placed on the record before it is deleted, so this side goes on to edit a stale
        // position.
        QVERIFY(second.table.locate(
            ReadingKey{QStringLiteral("山田"), QDate(2024, 3, 1), TimeOfDay::Morning}));
        first.table.first();
        first.table.remove();

        second.table.edit();
        second.table.setField(field::systolic, 140);
        try {
            second.table.post();
            QFAIL("the correction of a deleted reading went through");
        } catch (const StoreError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("見つかりません")),
                     e.what());
        }
        // The failed correction must not bring the deleted reading back: both sides count 0.
        second.table.cancel();
        QCOMPARE(first.table.recordCount(), 0);
        QCOMPARE(second.table.recordCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTwoCopies)
#include "test_two_copies.moc"
