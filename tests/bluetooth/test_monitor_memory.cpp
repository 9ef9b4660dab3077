// The readings stored from a monitor, as the settings keep them: read back as written, words
// that are not theirs passed over, and only the newest kept.
#include "bluetooth/monitor_memory.h"

#include <QTest>

using namespace tolvi::bluetooth;
using namespace Qt::StringLiterals;

namespace {

// The last byte is `n`, so readings with different numbers differ in their value alone. They have
// neither a sequence number nor a time.
RememberedReading reading(int n) {
    return {QByteArray::fromHex("1e8000500060000000") + char(n), std::nullopt, {}};
}

} // namespace

class TestMonitorMemory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Covers the four shapes a word can take: value alone, with a number, with a time, and with
    // both.
    void readBackAsWritten() {
        const std::vector<RememberedReading> readings{
            reading(1),
            {QByteArray::fromHex("1e8000"), 42, {}},
            {QByteArray::fromHex("1f8000"), std::nullopt,
             QDateTime(QDate(2026, 12, 10), QTime(20, 15, 3))},
            {QByteArray::fromHex("0a"), 7, QDateTime(QDate(2027, 1, 2), QTime(7, 0))},
        };
        const QString text = rememberedText(readings);
        // Words are parted by spaces: the value in hex, then "#" and the sequence number, then "@"
        // and the time. 20:15:03 becomes 201503.
        QCOMPARE(text,
                 u"1e800050006000000001 1e8000#42 1f8000@20261210201503 0a#7@20270102070000"_s);
        QVERIFY(rememberedReadings(text) == readings);
    }

    // A hand-edited or damaged line loses its bad words, not the rest.
    void wordsThatAreNotReadingsPassedOver() {
        // Three words stay: 1e80, ab#3 and 0b. A bad number or a shortened time drops its whole
        // word, and the double space adds none.
        const auto readings = rememberedReadings(u"1e80 zz 1e8#x 1e80@2026 ab#3  0b"_s);
        QCOMPARE(readings.size(), std::size_t{3});
        QCOMPARE(readings[0].value, QByteArray::fromHex("1e80"));
        QCOMPARE(readings[1].sequenceNumber, 3);
        QCOMPARE(readings[2].value, QByteArray::fromHex("0b"));
    }

    void eachOnceAndOnlyTheNewest() {
        std::vector<RememberedReading> kept{reading(1), reading(2)};
        kept = withAdded(kept, {reading(2), reading(3)});
        QCOMPARE(kept.size(), std::size_t{3});
        std::vector<RememberedReading> many;
        // The bytes are the same throughout, so the sequence number alone keeps these apart.
        for (int i = 0; i < int(kRememberedReadings) + 5; ++i) {
            many.push_back(reading(4));
            many.back().sequenceNumber = i;
        }
        many.back().sequenceNumber = 9999;
        kept = withAdded(kept, many);
        QCOMPARE(kept.size(), kRememberedReadings);
        QCOMPARE(kept.back().sequenceNumber, 9999);
        // The oldest go first: 3 + (limit + 5) readings are 8 too many.
        QVERIFY(std::find(kept.begin(), kept.end(), reading(1)) == kept.end());
    }
};

QTEST_GUILESS_MAIN(TestMonitorMemory)
#include "test_monitor_memory.moc"
