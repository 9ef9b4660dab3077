// The preview's choices without a window or a radio: what a slot holding the monitor's own
// readings takes, what it refuses once the table says otherwise, and readings without a time.
#include "bluetooth/blood_pressure_measurement.h"
#include "bluetooth/monitor_memory.h"
#include "bluetooth_view/import_preview.h"
#include "bluez_double.h"

#include <QAbstractItemModelTester>
#include <QTest>

using tolvi::NullableMeasurement;
using tolvi::ReadingKey;
using tolvi::TimeOfDay;
using namespace tolvi::bluetooth;
using namespace Qt::StringLiterals;

namespace {

const QString kPerson = u"山田 花子"_s;
const QDateTime kNow(QDate(2026, 12, 10), QTime(21, 0));

PlacedReading placed(const QString& hex, const QDateTime& arrivedAt = kNow) {
    const QByteArray value = QByteArray::fromHex(hex.toLatin1());
    ReceivedReading received{*decodeBloodPressureMeasurement(value).measurement, arrivedAt, value,
                             std::nullopt};
    return placeReading(received, {}, kNow);
}

QString value(int systolic, int diastolic, const QString& time, int pulse) {
    return tolvi::test::valueOf(
        systolic, diastolic,
        time.isEmpty() ? std::nullopt
                       : std::optional(QDateTime::fromString(time, u"yyyy/MM/dd HH:mm"_s)),
        pulse, 1);
}

// A preview over a table holding `stored` and a monitor whose user 1 gave `remembered`.
struct Preview {
    Preview(std::optional<NullableMeasurement> stored, std::vector<QString> remembered)
        : model(
              {[stored](const ReadingKey& key) -> std::optional<NullableMeasurement> {
                   if (stored && stored->name == key.name && stored->date == key.day &&
                       stored->timeOfDay == key.timeOfDay)
                       return stored;
                   return std::nullopt;
               },
               [remembered](int) {
                   std::vector<RememberedReading> readings;
                   for (const QString& hex : remembered)
                       readings.push_back({QByteArray::fromHex(hex.toLatin1()), std::nullopt, {}});
                   return readings;
               },
               {}}) {}
    ImportPreview model;
    QAbstractItemModelTester tester{&model};
};

const NullableMeasurement kStored138{kPerson, QDate(2026, 12, 10), TimeOfDay::Morning, 138, 88, 70,
                                     {}};

} // namespace

class TestImportPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The slot holds what the monitor's reading made: a second reading joins it, one sent
    // again is known.
    void secondReadingJoinsTheMonitorsFirst() {
        const QString first = value(138, 88, u"2026/12/10 07:00"_s, 70);
        Preview p(kStored138, {first});
        p.model.setReadings({placed(first), placed(value(132, 84, u"2026/12/10 07:03"_s, 66))}, {});
        p.model.setPerson(1, kPerson);
        QVERIFY(p.model.isRepeated(0));
        QVERIFY(!p.model.isTicked(0));
        QVERIFY(p.model.joins(1));
        QVERIFY(p.model.isTicked(1));
        QCOMPARE(p.model.index(1, ImportPreview::StoredColumn).data().toString(),
                 u"138/88 脈拍70 → 135/86 脈拍68"_s);
        const auto occasions = p.model.occasions();
        QCOMPARE(occasions.size(), std::size_t{1});
        QCOMPARE(occasions[0].systolic, 135);
        QCOMPARE(occasions[0].comment, u"2回平均 138/88・132/84"_s);
        const ImportOutcome outcome = p.model.outcome();
        QCOMPARE(outcome.joined, 1);
        QCOMPARE(outcome.leftOut.at(LeftOutReason::Repeated), 1);
        // Only the new reading is remembered again.
        QCOMPARE(p.model.storedReadings().at(1).size(), std::size_t{1});
    }

    // A reading corrected by hand is no longer the monitor's: the new one would replace it,
    // so it waits for the user's tick, and the reading sent again is offered, not hidden.
    void aSlotCorrectedByHandIsNotTheMonitors() {
        const QString first = value(138, 88, u"2026/12/10 07:00"_s, 70);
        NullableMeasurement corrected = kStored138;
        corrected.systolic = 140;
        Preview p(corrected, {first});
        p.model.setReadings({placed(first), placed(value(132, 84, u"2026/12/10 07:03"_s, 66))}, {});
        p.model.setPerson(1, kPerson);
        QVERIFY(!p.model.isRepeated(0));
        QVERIFY(p.model.conflicts(0));
        QVERIFY(p.model.conflicts(1));
        QVERIFY(!p.model.isTicked(1));
        QVERIFY(p.model.occasions().empty());
        QCOMPARE(p.model.outcome().leftOut.at(LeftOutReason::SlotTaken), 2);
    }

    // Readings without a time share the slot of their arrival: ticking one leaves the others
    // out, and so does ticking a timed reading of that slot.
    void readingsWithoutATimeAreOneEach() {
        Preview p(std::nullopt, {});
        p.model.setReadings({placed(value(120, 80, {}, 60)), placed(value(122, 82, {}, 61)),
                             placed(value(124, 84, u"2026/12/10 20:30"_s, 62))},
                            {});
        p.model.setPerson(1, kPerson);
        QVERIFY(!p.model.isTicked(0) && !p.model.isTicked(1) && p.model.isTicked(2));
        p.model.toggle(0);
        QVERIFY(p.model.isTicked(0) && !p.model.isTicked(1) && !p.model.isTicked(2));
        p.model.toggle(1);
        QVERIFY(!p.model.isTicked(0) && p.model.isTicked(1));
        p.model.toggle(2);
        QVERIFY(!p.model.isTicked(1) && p.model.isTicked(2));
        QCOMPARE(p.model.occasions().size(), std::size_t{1});
    }
};

QTEST_GUILESS_MAIN(TestImportPreview)
#include "test_import_preview.moc"
