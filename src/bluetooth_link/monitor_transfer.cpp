/*
 * Sorts each arriving value into readings or refused values, and uses a set of identities to keep
 * a reading that has one from being stored twice.
 */
#include "monitor_transfer.h"

namespace tolvi::bluetooth {

void MonitorTransfer::add(const QByteArray& value, const QDateTime& arrivedAt,
                          std::optional<int> sequenceNumber) {
    DecodeResult decoded = decodeBloodPressureMeasurement(value);
    if (!decoded.measurement) {
        refused_.push_back({value, arrivedAt, decoded.failure});
        return;
    }
    ReceivedReading reading{*decoded.measurement, arrivedAt, value, sequenceNumber};
    // A reading without a time stamp cannot be told from another of the same values: each
    // is kept.
    const QString identity = readingIdentity(reading);
    if (!identity.isEmpty()) {
        // The same reading sent twice leaves one entry in readings_ and repeated_ at 1.
        if (identities_.contains(identity)) {
            ++repeated_;
            return;
        }
        identities_.insert(identity);
    }
    readings_.push_back(std::move(reading));
}

void MonitorTransfer::refuse(const QByteArray& value, const QDateTime& arrivedAt,
                             const QString& reason) {
    refused_.push_back({value, arrivedAt, reason});
}

void MonitorTransfer::clear() {
    readings_.clear();
    refused_.clear();
    // Identities left behind would make readings sent again after clearing count as repeats and be
    // dropped.
    identities_.clear();
    repeated_ = 0;
}

} // namespace tolvi::bluetooth
