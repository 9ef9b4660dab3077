/*
 * Reads and builds the byte values exchanged with a monitor about its stored records. The
 * assembler carries state from one segment to the next, so segments must be given to it in the
 * order they arrive; the request and response functions keep no state. Multi-byte numbers are
 * written and read low byte first.
 */
#include "record_access.h"

#include "monitor_texts.h"

namespace tolvi::bluetooth {
namespace {

constexpr std::uint8_t kFirstSegment = 0x01;
constexpr std::uint8_t kLastSegment = 0x02;
constexpr int kCounterShift = 2;
constexpr int kCounterMask = 0x3F;
constexpr int kRecordHeaderSize = 4; // sequence number, UUID

namespace racp {
constexpr char reportStoredRecords = 0x01;
constexpr char responseCode = 0x06;
constexpr char operatorNull = 0x00;
constexpr char operatorAll = 0x01;
constexpr char operatorAtLeast = 0x03;
constexpr char filterSequenceNumber = 0x01;
} // namespace racp

// Bytes 0x2C 0x01 give 0x012C, which is 300. Both bytes must exist, so the caller checks the size
// first.
int uint16At(const QByteArray& bytes, int at) {
    return static_cast<std::uint8_t>(bytes.at(at)) |
           (static_cast<std::uint8_t>(bytes.at(at + 1)) << 8);
}

void appendUint16(QByteArray& bytes, int value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

} // namespace

RecordAssembler::Result RecordAssembler::add(const QByteArray& segment) {
    if (segment.isEmpty())
        return {std::nullopt, MonitorTexts::tr("血圧計から届いた記録は空でした。")};
    const auto header = static_cast<std::uint8_t>(segment.at(0));
    // A header of 0x0A is a last segment, not a first, with counter 2.
    const int counter = (header >> kCounterShift) & kCounterMask;
    if (header & kFirstSegment) {
        // A first segment starts afresh with whatever counter it carries, dropping a record left
        // unfinished.
        parts_.clear();
        inRecord_ = true;
    } else if (!inRecord_ || counter != ((counter_ + 1) & kCounterMask)) {
        // The counter wraps, so 0 follows 63. After a gap, later segments are refused as well
        // until a first segment comes.
        inRecord_ = false;
        return {std::nullopt, MonitorTexts::tr("血圧計から届いた記録の一部が欠けています。")};
    }
    counter_ = counter;
    parts_.append(segment.mid(1));
    if (!(header & kLastSegment))
        return {};
    inRecord_ = false;
    if (parts_.size() < kRecordHeaderSize)
        return {
            std::nullopt,
            MonitorTexts::tr("血圧計から届いた記録は %1 バイトしかなく、通し番号を含んでいません。")
                .arg(parts_.size())};
    BloodPressureRecord record;
    record.sequenceNumber = uint16At(parts_, 0);
    record.recordedUuid = static_cast<std::uint16_t>(uint16At(parts_, 2));
    record.recorded = parts_.mid(kRecordHeaderSize);
    return {record, QString()};
}

QByteArray encodeBloodPressureRecord(int sequenceNumber, const QByteArray& measurement) {
    QByteArray bytes;
    bytes.append(static_cast<char>(kFirstSegment | kLastSegment));
    appendUint16(bytes, sequenceNumber);
    appendUint16(bytes, kMeasurementUuid);
    bytes.append(measurement);
    return bytes;
}

QByteArray reportAllRecords() {
    QByteArray bytes;
    bytes.append(racp::reportStoredRecords).append(racp::operatorAll);
    return bytes;
}

QByteArray reportRecordsFrom(int first) {
    QByteArray bytes;
    bytes.append(racp::reportStoredRecords)
        .append(racp::operatorAtLeast)
        .append(racp::filterSequenceNumber);
    appendUint16(bytes, first);
    return bytes;
}

std::optional<int> reportResponseCode(const QByteArray& value) {
    // The bytes 06 00 01 06 give 6; bytes after the fourth are ignored.
    if (value.size() < 4 || value.at(0) != racp::responseCode ||
        value.at(1) != racp::operatorNull || value.at(2) != racp::reportStoredRecords)
        return std::nullopt;
    return static_cast<std::uint8_t>(value.at(3));
}

} // namespace tolvi::bluetooth
