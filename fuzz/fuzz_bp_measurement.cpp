// Reads the input as a Blood Pressure Measurement value from a monitor. Properties: a value
// is either decoded or refused with a reason, never read past its end; whatever is decoded,
// encoded again, is no longer than the value and decodes to the same fields; and a decoded
// reading that can be stored gives an occasion within the values a reading holds.
#include "bluetooth/blood_pressure_measurement.h"
#include "bluetooth/monitor_readings.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace tolvi;
using namespace tolvi::bluetooth;

[[noreturn]] void fail(const char* what, const QByteArray& value) {
    std::fprintf(stderr, "%s\nvalue: %s\n", what, value.toHex(' ').constData());
    std::abort();
}

bool withinReading(int value) {
    return value >= 0 && value <= 500;
}

void checkOccasion(const BloodPressureMeasurement& measurement, const QByteArray& value) {
    const QDateTime now(QDate(2024, 5, 1), QTime(20, 0));
    const PlacedReading placed = placeReading({measurement, now}, SlotBoundaries{}, now);
    if (!placed.slot.day.isValid())
        fail("a reading placed on no day", value);
    if (!placed.isUsable())
        return;
    const Measurement stored = occasionReading(QStringLiteral("fuzz"), {placed, placed});
    if (!withinReading(stored.systolic) || !withinReading(stored.diastolic) ||
        !withinReading(stored.pulse))
        fail("an occasion outside the values a reading holds", value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Not copied: a read past the end of libFuzzer's buffer is caught.
    const QByteArray value =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DecodeResult result = decodeBloodPressureMeasurement(value);
    if (!result.measurement) {
        if (result.failure.isEmpty())
            fail("refused without a reason", value);
        return 0;
    }
    if (!result.failure.isEmpty())
        fail("decoded with a reason to refuse", value);
    const QByteArray encoded = encodeBloodPressureMeasurement(*result.measurement);
    if (encoded.size() > value.size())
        fail("encoded longer than the value", value);
    const DecodeResult again = decodeBloodPressureMeasurement(encoded);
    if (!again.measurement || !(*again.measurement == *result.measurement))
        fail("encoded value does not decode to the same fields", value);
    checkOccasion(*result.measurement, value);
    return 0;
}
