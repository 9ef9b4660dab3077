// The stored records of the newer Blood Pressure Service: records joined from their
// segments, the report requests and the monitor's answer; and the value that sets a
// monitor's clock.
#include "bluetooth/device_clock.h"
#include "bluetooth/record_access.h"

#include <QTest>

using namespace tolvi::bluetooth;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

} // namespace

class TestRecordAccess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wholeRecord() {
        RecordAssembler assembler;
        const auto result = assembler.add(encodeBloodPressureRecord(0x0102, hex("1e8000")));
        QVERIFY(result.failure.isEmpty());
        QVERIFY(result.record);
        QCOMPARE(result.record->sequenceNumber, 0x0102);
        QCOMPARE(result.record->recordedUuid, kMeasurementUuid);
        QCOMPARE(result.record->recorded, hex("1e8000"));
    }

    // Segments: first (bit 0), middle, last (bit 1), the counter counting up in bits 2 to 7.
    void segmentsJoined() {
        RecordAssembler assembler;
        QVERIFY(!assembler.add(hex("010700352a")).record);
        QVERIFY(!assembler.add(hex("041e80")).record);
        const auto result = assembler.add(hex("0a0050"));
        QVERIFY(result.record);
        QCOMPARE(result.record->sequenceNumber, 7);
        QCOMPARE(result.record->recorded, hex("1e800050"));
    }

    void brokenRecordsTold_data() {
        QTest::addColumn<QByteArrayList>("segments");
        QTest::newRow("empty") << QByteArrayList{{}};
        QTest::newRow("a segment out of turn") << QByteArrayList{hex("010700352a"), hex("0a0050")};
        QTest::newRow("a later segment without its first") << QByteArrayList{hex("061e80")};
        QTest::newRow("no room for the sequence number") << QByteArrayList{hex("030700")};
    }
    void brokenRecordsTold() {
        QFETCH(QByteArrayList, segments);
        RecordAssembler assembler;
        RecordAssembler::Result last;
        for (const QByteArray& segment : segments)
            last = assembler.add(segment);
        QVERIFY(!last.record);
        QVERIFY(!last.failure.isEmpty());
        // The next whole record still comes through.
        QVERIFY(assembler.add(encodeBloodPressureRecord(1, hex("1e"))).record);
    }

    void requestsAndAnswers() {
        QCOMPARE(reportAllRecords(), hex("0101"));
        QCOMPARE(reportRecordsFrom(0x0165), hex("0103016501"));
        QCOMPARE(reportResponseCode(hex("06000101")), 1);
        QCOMPARE(reportResponseCode(hex("06000106")), 6);
        QCOMPARE(reportResponseCode(hex("06000401")), std::nullopt);
        QCOMPARE(reportResponseCode(hex("060001")), std::nullopt);
    }

    // Sunday 2027-01-03 07:08:09.500, set by hand.
    void clockValue() {
        QCOMPARE(currentTimeValue(QDateTime(QDate(2027, 1, 3), QTime(7, 8, 9, 500))),
                 hex("eb0701030708090780"
                     "01"));
    }
};

QTEST_GUILESS_MAIN(TestRecordAccess)
#include "test_record_access.moc"
