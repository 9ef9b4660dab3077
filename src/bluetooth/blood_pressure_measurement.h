#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace tolvi::bluetooth {

// The time stamp a monitor sends with a reading, as sent: nothing is checked beyond what
// the format allows. A year of 0 means the monitor does not know the date.
struct DeviceTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    friend bool operator==(const DeviceTime&, const DeviceTime&) = default;
};

// The measurement status bits a monitor may send.
struct MeasurementStatus {
    bool bodyMovement = false;
    bool cuffTooLoose = false;
    bool irregularPulse = false;
    // 0: within range, 1: above, 2: below, 3: reserved (as sent).
    int pulseRateRange = 0;
    bool improperPosition = false;

    friend bool operator==(const MeasurementStatus&, const MeasurementStatus&) = default;
};

// One Blood Pressure Measurement value (characteristic 0x2A35), decoded. Pressures are in
// the unit the monitor sent; a pressure whose SFLOAT is NaN, NRes, +/-INFINITY or the
// reserved value is nullopt ("no value").
struct BloodPressureMeasurement {
    bool unitsKilopascal = false;
    std::optional<double> systolic;
    std::optional<double> diastolic;
    std::optional<double> meanArterialPressure;
    std::optional<DeviceTime> timeStamp;
    // Present in the value but possibly "no value" (nullopt inside).
    bool hasPulseRate = false;
    std::optional<double> pulseRate;
    // 0xFF = unknown user; nullopt when the value carries no user ID.
    std::optional<int> userId;
    std::optional<MeasurementStatus> status;

    friend bool operator==(const BloodPressureMeasurement&,
                           const BloodPressureMeasurement&) = default;
};

// Decodes a value as Bluetooth's GATT Supplement defines the Blood Pressure
// Measurement characteristic; never reads past the value's end. Gives the measurement, or
// the reason the value was refused (too short, truncated, or flags promising fields its
// bytes do not hold) as a translated sentence.
struct DecodeResult {
    std::optional<BloodPressureMeasurement> measurement;
    QString failure;
};
DecodeResult decodeBloodPressureMeasurement(const QByteArray& value);

// The value a monitor would send for `measurement` (the flags follow from which fields are
// present). For tests, the fuzz target's property and scripted devices.
QByteArray encodeBloodPressureMeasurement(const BloodPressureMeasurement& measurement);

// IEEE-11073 16-bit SFLOAT: 12-bit signed mantissa, 4-bit signed exponent (base 10).
// nullopt for NaN, NRes, +INFINITY, -INFINITY and the reserved value.
std::optional<double> decodeSfloat(std::uint16_t raw);
// The SFLOAT nearest `value` with the fewest digits (exact for whole numbers and one
// decimal place within the mantissa's range); nullopt encodes NaN.
std::uint16_t encodeSfloat(std::optional<double> value);

// A pressure in mmHg, whole: kPa converted (1 kPa = 7.50062 mmHg) and rounded half away
// from zero. nullopt stays nullopt.
std::optional<int> pressureInMillimetres(std::optional<double> pressure, bool kilopascal);

} // namespace tolvi::bluetooth
