/*
 * Keeps what is known of a monitor's earlier readings as plain settings text, and merges newly
 * stored readings and record numbers into it. Each parser drops an unreadable word and goes on
 * with the next, so one damaged entry does not cost the others. Readings are kept as raw bytes,
 * and placeRemembered decodes and places them again under the boundaries it is given.
 */
#include "monitor_memory.h"

#include <QStringList>
#include <algorithm>

namespace tolvi::bluetooth {
namespace {

// Digits only, so a time cannot contain the space, # or @ that separate the parts.
const QString kPlacedFormat = QStringLiteral("yyyyMMddHHmmss");

} // namespace

QString rememberedText(const std::vector<RememberedReading>& readings) {
    QStringList words;
    for (const RememberedReading& reading : readings) {
        // Bytes 1E 78 with sequence number 5 and no arrival time become "1e78#5".
        QString word = QString::fromLatin1(reading.value.toHex());
        if (reading.sequenceNumber)
            word += u'#' + QString::number(*reading.sequenceNumber);
        if (reading.placedAt.isValid())
            word += u'@' + reading.placedAt.toString(kPlacedFormat);
        words << word;
    }
    return words.join(u' ');
}

std::vector<RememberedReading> rememberedReadings(const QString& text) {
    std::vector<RememberedReading> readings;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        RememberedReading reading;
        QString rest = word;
        // The parts are cut off from the end, the time first and then the number, which leaves the
        // hex alone. A bad part drops the whole word.
        if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
            reading.placedAt = QDateTime::fromString(rest.mid(at + 1), kPlacedFormat);
            if (!reading.placedAt.isValid())
                continue;
            rest.truncate(at);
        }
        if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0) {
            bool ok = false;
            reading.sequenceNumber = rest.mid(hash + 1).toInt(&ok);
            if (!ok)
                continue;
            rest.truncate(hash);
        }
        const QByteArray hex = rest.toLatin1();
        reading.value = QByteArray::fromHex(hex);
        // fromHex skips characters that are not hex, so "12zz" would pass as the byte 12. Encoding
        // the result again and comparing exposes such a word; upper-case hex is accepted.
        if (reading.value.isEmpty() || reading.value.toHex() != hex.toLower())
            continue;
        readings.push_back(std::move(reading));
    }
    return readings;
}

std::vector<RememberedReading> withAdded(std::vector<RememberedReading> kept,
                                         const std::vector<RememberedReading>& added) {
    for (const RememberedReading& reading : added) {
        // Equality covers the bytes, the sequence number and the arrival time. A reading already
        // kept stays at its old place and does not become newer.
        if (std::find(kept.begin(), kept.end(), reading) == kept.end())
            kept.push_back(reading);
    }
    // With 398 kept and 5 new ones, the first 3 are dropped.
    if (kept.size() > kRememberedReadings)
        kept.erase(kept.begin(), kept.end() - kRememberedReadings);
    return kept;
}

RememberedReading rememberedOf(const PlacedReading& reading) {
    // A time is kept only for arrival; otherwise it can be worked out again from the stamp in the
    // bytes.
    return {reading.received.value, reading.received.sequenceNumber,
            reading.timeIsArrival ? reading.time : QDateTime()};
}

std::optional<PlacedReading> placeRemembered(const RememberedReading& reading,
                                             const SlotBoundaries& boundaries,
                                             const QDateTime& now) {
    const DecodeResult decoded = decodeBloodPressureMeasurement(reading.value);
    if (!decoded.measurement)
        return std::nullopt;
    const ReceivedReading received{*decoded.measurement, reading.placedAt, reading.value,
                                   reading.sequenceNumber};
    PlacedReading placed = placeReading(received, boundaries, now);
    // A reading with a usable stamp may still have been stored at its arrival time. placeReading
    // would choose the stamp, so the earlier choice is applied again here.
    if (reading.placedAt.isValid() && !placed.timeIsArrival)
        placed = placedAtArrival(placed, boundaries);
    return placed;
}

QString recordNumbersText(const RecordNumbers& numbers) {
    QStringList words;
    for (const auto& [user, number] : numbers)
        words << QStringLiteral("%1:%2").arg(user).arg(number);
    return words.join(u' ');
}

RecordNumbers recordNumbers(const QString& text) {
    RecordNumbers numbers;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        bool userOk = false;
        bool numberOk = false;
        const int user = word.section(u':', 0, 0).toInt(&userOk);
        const int number = word.section(u':', 1, 1).toInt(&numberOk);
        // The colon count refuses "1:57:3", whose first two sections would parse. A user named
        // twice keeps the later number.
        if (userOk && numberOk && word.count(u':') == 1)
            numbers[user] = number;
    }
    return numbers;
}

RecordNumbers withStored(RecordNumbers kept, const RecordNumbers& stored) {
    for (const auto& [user, number] : stored) {
        auto found = kept.find(user);
        // Numbers only rise: 1:57 with stored 1:40 and 2:12 gives 1:57 and 2:12.
        if (found == kept.end() || found->second < number)
            kept[user] = number;
    }
    return kept;
}

std::optional<int> firstRecordToAsk(const RecordNumbers& numbers) {
    if (numbers.empty())
        return std::nullopt;
    // Starting from the lowest number leaves no user's new records out: with 1:57 and 2:12 the
    // first to ask for is 13, though user 1's older records may come again.
    int earliest = numbers.begin()->second;
    for (const auto& [user, number] : numbers)
        earliest = std::min(earliest, number);
    // Sequence numbers are 16 bits: after 65535 the count starts again.
    return earliest >= 0xFFFF ? std::nullopt : std::optional(earliest + 1);
}

} // namespace tolvi::bluetooth
