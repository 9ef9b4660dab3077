#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace tolvi::bluetooth {

// The stored records of the Blood Pressure Service 1.1 (its enhanced mode): the Blood Pressure
// Record characteristic (0x2B36) and the Record Access Control Point (0x2A52).
//
// A Blood Pressure Record value is a segmentation header (1 byte: bit 0 first segment, bit 1
// last segment, bits 2 to 7 a rolling segment counter) and a part of the record; the parts of
// one record, joined, are the record's sequence number (uint16), the UUID of the
// characteristic recorded (uint16) and that characteristic's value. This program reads
// records of the Blood Pressure Measurement (0x2A35), whose value carries its own flags; a
// trailing E2E-CRC lies past the fields those flags announce, and is passed over with them.

inline constexpr std::uint16_t kMeasurementUuid = 0x2A35;

struct BloodPressureRecord {
    int sequenceNumber = 0;
    std::uint16_t recordedUuid = 0;
    QByteArray recorded;
};

// Joins the segments of records as they come; a record is given once its last segment has
// come. A segment out of turn drops the record it would belong to.
class RecordAssembler {
public:
    struct Result {
        std::optional<BloodPressureRecord> record;
        // Why a value could not be read; empty when it could (or a record is still coming).
        QString failure;
    };
    Result add(const QByteArray& segment);

private:
    QByteArray parts_;
    bool inRecord_ = false;
    int counter_ = 0;
};

// A Blood Pressure Record value holding one whole record, for tests and the BlueZ double.
QByteArray encodeBloodPressureRecord(int sequenceNumber, const QByteArray& measurement);

// Record Access Control Point requests: report every stored record, or those whose sequence
// number is at least `first` (operator 3 ">=", filter type 1 "sequence number").
QByteArray reportAllRecords();
QByteArray reportRecordsFrom(int first);

// The answer to a report request: the monitor's response code (opcode 6 for request opcode 1),
// nullopt for a value that is no such answer.
enum class RecordResponse { Success = 1, NoRecordsFound = 6 };
std::optional<int> reportResponseCode(const QByteArray& value);

} // namespace tolvi::bluetooth
