// The changes that store a monitor's occasions in a real table: free slots get a reading,
// taken ones have theirs replaced, as stored (an empty measure too); two occasions for one
// slot are refused.
#include "bluetooth/occasion_store.h"
#include "data_folder.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"

#include <QTest>

using tolvi::Measurement;
using tolvi::MeasurementTable;
using tolvi::NullableMeasurement;
using tolvi::TimeOfDay;
using tolvi::bluetooth::occasionChanges;

namespace {

// Runs occasionChanges against a real table file, then checks the list it returns and the records
// left by applyChanges. Each test opens an OpenTable of its own, whose constructor creates the
// file, points the table at it and opens it. Rows are compared as text joined with '|': describe()
// writes a change's before or after, records() the stored rows, both with the same seven fields.
// The first test checks the list before applying it; the second expects an exception and an empty
// table.
struct OpenTable {
    OpenTable() {
        tolvi::createEmptyTable(folder.file(tolvi::kDefaultTableName));
        table.setDatabaseName(folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
    }
    // Declared before the table, so it is built first and destroyed last: the folder outlives the
    // table that uses it.
    tolvi::test::DataFolder folder{tolvi::test::DataFolder::WithoutTemplates};
    MeasurementTable table;
};

// An absent number prints as "-", so it cannot be mistaken for a stored 0.
QString numberText(std::optional<int> value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

QString describe(const NullableMeasurement& m) {
    return QStringList{m.name,
                       m.date.toString(Qt::ISODate),
                       QString::number(tolvi::storedCode(m.timeOfDay)),
                       numberText(m.systolic),
                       numberText(m.diastolic),
                       numberText(m.pulse),
                       m.comment}
        .join(u'|');
}

// Every record as the file holds it, in key order.
QStringList records(const MeasurementTable& table) {
    QStringList all;
    table.forEachRecord([&all](const MeasurementTable::StoredRecord& r) {
        // The day is taken as the stored text, without parsing, so the expected rows also pin how
        // the file writes dates.
        all << QStringList{QString::fromUtf8(r.name),   QString::fromUtf8(r.day),
                           numberText(r.code),          numberText(r.systolic),
                           numberText(r.diastolic),     numberText(r.pulse),
                           QString::fromUtf8(r.comment)}
                   .join(u'|');
        return true;
    });
    return all;
}

// Diastolic and pulse are fixed at 80 and 64; the systolic value and the comment tell two readings
// of one slot apart.
Measurement reading(const QString& name, const QDate& day, TimeOfDay timeOfDay, int systolic,
                    const QString& comment = {}) {
    return {name, day, timeOfDay, systolic, 80, 64, comment};
}

const QDate kDay(2024, 5, 1);

} // namespace

class TestOccasionStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freeSlotsAddedTakenSlotsReplaced() {
        OpenTable t;
        t.table.insert(
            reading(QStringLiteral("父"), kDay, TimeOfDay::Morning, 130, QStringLiteral("手入力")));
        // A record with only a pulse needs insertNullable, as reading() fills in all three
        // numbers.
        t.table.insertNullable({QStringLiteral("父"), kDay, TimeOfDay::Evening, std::nullopt,
                                std::nullopt, 70, QStringLiteral("他のプログラム")});
        // No occasion names this slot, so the record must come through unchanged.
        t.table.insert(reading(QStringLiteral("母"), kDay, TimeOfDay::Morning, 110));

        const std::vector<Measurement> occasions{
            reading(QStringLiteral("父"), kDay, TimeOfDay::Morning, 126, QStringLiteral("2回平均")),
            reading(QStringLiteral("父"), kDay, TimeOfDay::Evening, 128),
            reading(QStringLiteral("父"), kDay.addDays(1), TimeOfDay::Morning, 124),
        };
        const std::vector<tolvi::ReadingChange> changes = occasionChanges(t.table, occasions);

        // One change for each occasion, in the order given; the indexes below rely on it.
        QCOMPARE(changes.size(), std::size_t{3});
        QCOMPARE(describe(*changes[0].before), QStringLiteral("父|2024-05-01|1|130|80|64|手入力"));
        QCOMPARE(describe(*changes[0].after), QStringLiteral("父|2024-05-01|1|126|80|64|2回平均"));
        // The missing numbers stay missing in the before state, while the after state takes
        // nothing from it: the old comment goes, as the occasion has none.
        QCOMPARE(describe(*changes[1].before),
                 QStringLiteral("父|2024-05-01|9|-|-|70|他のプログラム"));
        QCOMPARE(describe(*changes[1].after), QStringLiteral("父|2024-05-01|9|128|80|64|"));
        QVERIFY(!changes[2].before);
        QCOMPARE(describe(*changes[2].after), QStringLiteral("父|2024-05-02|1|124|80|64|"));
        tolvi::applyChanges(t.table, changes, tolvi::ChangeDirection::Forward);
        // Key order is name, day, then code: 母 sorts before 父, and code 1 before 9 on the same
        // day.
        QCOMPARE(records(t.table), (QStringList{
                                       QStringLiteral("母|2024-05-01|1|110|80|64|"),
                                       QStringLiteral("父|2024-05-01|1|126|80|64|2回平均"),
                                       QStringLiteral("父|2024-05-01|9|128|80|64|"),
                                       QStringLiteral("父|2024-05-02|1|124|80|64|"),
                                   }));
    }

    void twoOccasionsForOneSlotRefused() {
        OpenTable t;
        // The table is empty, so the clash can only be found among the occasions themselves, here
        // the second and third.
        const std::vector<Measurement> occasions{
            reading(QStringLiteral("父"), kDay.addDays(1), TimeOfDay::Morning, 120),
            reading(QStringLiteral("父"), kDay, TimeOfDay::Evening, 128),
            reading(QStringLiteral("父"), kDay, TimeOfDay::Evening, 126),
        };
        try {
            occasionChanges(t.table, occasions);
            QFAIL("stored two readings for one slot");
        } catch (const tolvi::RecordRefusedError& e) {
            QCOMPARE(QString::fromStdString(e.what()),
                     QStringLiteral("父 の 2024/05/01 夜 に取り込む記録が二つあります。"
                                    "一つの時間帯には一つの記録しか保存できません。"));
        }
        // Nothing is stored, not even the first occasion, whose slot is not in dispute.
        QVERIFY(records(t.table).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOccasionStore)
#include "test_occasion_store.moc"
