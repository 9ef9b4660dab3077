/*
 * Sorts each incoming value by whether it decodes: into a reading with its arrival time, or into
 * the raw bytes with the decoder's reason.
 */
#include "monitor_transfer.h"

namespace tolvi::bluetooth {

void MonitorTransfer::add(const QByteArray& value, const QDateTime& arrivedAt) {
    DecodeResult decoded = decodeBloodPressureMeasurement(value);
    if (decoded.measurement)
        readings_.push_back({*decoded.measurement, arrivedAt});
    else
        refused_.push_back({value, arrivedAt, decoded.failure});
}

void MonitorTransfer::clear() {
    readings_.clear();
    refused_.clear();
}

} // namespace tolvi::bluetooth
