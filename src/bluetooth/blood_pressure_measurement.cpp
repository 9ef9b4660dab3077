/*
 * Turns the bytes of a Blood Pressure Measurement value into a BloodPressureMeasurement and back.
 * The decoder reads the flags byte and three pressures, then the optional fields the flags
 * announce, checking the bytes left before each; the encoder derives the flags from the fields
 * present and writes in the same order. Both pass pressures and pulse through the SFLOAT
 * functions, where "no number" is nullopt on one side and a reserved bit pattern on the other.
 * Pressures stay in the unit sent until pressureInMillimetres() converts them.
 */
#include "blood_pressure_measurement.h"

#include "monitor_texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvi::bluetooth {
namespace {

namespace flag {
// The first bit gives the unit of the pressures; the others each announce an optional field. The
// fields follow the pressures in the order of these bits, which the decoder and the encoder must
// both keep.
constexpr std::uint8_t kilopascal = 0x01;
constexpr std::uint8_t timeStamp = 0x02;
constexpr std::uint8_t pulseRate = 0x04;
constexpr std::uint8_t userId = 0x08;
constexpr std::uint8_t status = 0x10;
} // namespace flag

namespace statusBit {
constexpr std::uint16_t bodyMovement = 0x0001;
constexpr std::uint16_t cuffTooLoose = 0x0002;
constexpr std::uint16_t irregularPulse = 0x0004;
// The range is a two-bit number in bits 3 and 4, not a flag: status 0x0010 shifted right by 3 and
// masked with 3 gives 2.
constexpr int pulseRateRangeShift = 3;
constexpr std::uint16_t pulseRateRangeMask = 0x0003;
constexpr std::uint16_t improperPosition = 0x0020;
} // namespace statusBit

constexpr int kFlagsSize = 1;
constexpr int kSfloatSize = 2;
constexpr int kCompoundValueSize = 3 * kSfloatSize;
constexpr int kTimeStampSize = 7;
constexpr int kUserIdSize = 1;
constexpr int kStatusSize = 2;

// The SFLOAT values that stand for no number (all with exponent 0).
namespace sfloat {
constexpr std::uint16_t positiveInfinity = 0x07FE;
constexpr std::uint16_t notANumber = 0x07FF;
constexpr std::uint16_t notAtThisResolution = 0x0800;
constexpr std::uint16_t reserved = 0x0801;
constexpr std::uint16_t negativeInfinity = 0x0802;
constexpr int smallestExponent = -8;
constexpr int largestExponent = 7;
constexpr int smallestMantissa = -2048;
constexpr int largestMantissa = 2047;
// With exponent 0 the mantissas beyond these are the special values above.
constexpr int smallestPlainMantissa = -2045;
constexpr int largestPlainMantissa = 2045;
} // namespace sfloat

constexpr double kMillimetresPerKilopascal = 7.50062;

// A negative exponent would skip the loop and give 1, so callers negate it first and divide or
// multiply accordingly.
double powerOfTen(int exponent) {
    double power = 1.0;
    for (int i = 0; i < exponent; ++i)
        power *= 10.0;
    return power; // exact for the SFLOAT's exponents
}

// mantissa * 10^exponent, rounded once: dividing by an exact power of ten keeps 12.3 the
// double nearest 12.3, where multiplying by 0.1 would not.
double sfloatValue(int mantissa, int exponent) {
    return exponent >= 0 ? mantissa * powerOfTen(exponent) : mantissa / powerOfTen(-exponent);
}

// Both parts are cut to their two's complement bits: mantissa 123 with exponent -1 becomes 0xF000
// | 0x007B = 0xF07B. The caller keeps both within range, as higher bits are dropped silently.
std::uint16_t sfloatBits(int mantissa, int exponent) {
    return static_cast<std::uint16_t>(((exponent & 0x0F) << 12) | (mantissa & 0x0FFF));
}

// Reads the value front to back; every read is checked against what is left.
class ValueReader {
public:
    // Only a reference is kept, so the byte array must outlive the reader.
    explicit ValueReader(const QByteArray& value)
        : m_value(value) {}

    // The reads below do not test the length themselves: compare left() with the size of a field
    // before reading it.
    qsizetype left() const { return m_value.size() - m_position; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(m_value.at(m_position++)); }
    // Low byte first: 0x34 0x12 gives 0x1234. The low byte is read in a statement of its own
    // because C++ does not fix which operand of | is evaluated first.
    std::uint16_t uint16() {
        const std::uint8_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }

private:
    const QByteArray& m_value;
    qsizetype m_position = 0;
};

QString fieldMissingMessage(qsizetype size, const QString& field) {
    return MonitorTexts::tr("血圧計から届いた値は %1 バイトで、フラグが示す%2を含んでいません。")
        .arg(size)
        .arg(field);
}

void appendUint16(QByteArray& bytes, std::uint16_t value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
}

void appendByte(QByteArray& bytes, int value) {
    bytes.append(static_cast<char>(value & 0xFF));
}

} // namespace

// The special patterns are sorted out first, since the arithmetic below would take them for plain
// numbers: 0x07FF would come out as 2047.
std::optional<double> decodeSfloat(std::uint16_t raw) {
    switch (raw) {
    case sfloat::positiveInfinity:
    case sfloat::notANumber:
    case sfloat::notAtThisResolution:
    case sfloat::reserved:
    case sfloat::negativeInfinity:
        return std::nullopt;
    default:
        break;
    }
    // Mantissa and exponent are unsigned here and get their sign by subtracting 2^12 or 2^4. For
    // 0xF07B the mantissa is 123 and the exponent 15 - 16 = -1, giving 12.3; a mantissa of 0x0FFB
    // is 4091 - 4096 = -5.
    int mantissa = raw & 0x0FFF;
    if (mantissa > sfloat::largestMantissa)
        mantissa -= 0x1000;
    int exponent = raw >> 12;
    if (exponent > sfloat::largestExponent)
        exponent -= 0x10;
    return sfloatValue(mantissa, exponent);
}

// Trace for 12.3: exponent 0 gives mantissa 12 with an error of 0.3, exponent -1 gives 123 with
// none, so the result is 0xF07B. For 120, exponent 1 with mantissa 12 is already exact: 0x100C.
std::uint16_t encodeSfloat(std::optional<double> value) {
    if (!value || std::isnan(*value))
        return sfloat::notANumber;
    const double v = *value;
    // Infinite input ends in one of these two branches too, so the search below works with finite
    // numbers only.
    if (v > sfloatValue(sfloat::largestMantissa, sfloat::largestExponent))
        return sfloat::positiveInfinity;
    if (v < sfloatValue(sfloat::smallestMantissa, sfloat::largestExponent))
        return sfloat::negativeInfinity;
    // Every exponent's nearest mantissa, and the one that comes nearest; among equals the
    // largest exponent, which needs the fewest digits. A value an SFLOAT decoded to is met
    // exactly, so it encodes to an SFLOAT that decodes to it again.
    std::uint16_t best = sfloat::notANumber;
    double bestError = std::numeric_limits<double>::infinity();
    for (int exponent = sfloat::largestExponent; exponent >= sfloat::smallestExponent; --exponent) {
        // At exponent 0 the bits of 2046 would be those of positive infinity. With the narrower
        // range 2046 encodes as 2045, the nearest value that still decodes to a number.
        const int lowest = exponent == 0 ? sfloat::smallestPlainMantissa : sfloat::smallestMantissa;
        const int highest = exponent == 0 ? sfloat::largestPlainMantissa : sfloat::largestMantissa;
        const double scaled = exponent >= 0 ? v / powerOfTen(exponent) : v * powerOfTen(-exponent);
        // Clamped while still a double: at exponent -8 the scaled value can reach about 2 * 10^18,
        // which an int cannot hold.
        const double clamped = std::clamp(std::round(scaled), static_cast<double>(lowest),
                                          static_cast<double>(highest));
        const int mantissa = static_cast<int>(clamped);
        const double error = std::abs(sfloatValue(mantissa, exponent) - v);
        // Strictly smaller, so that an equal error at a later, smaller exponent does not replace
        // the match already found.
        if (error < bestError) {
            bestError = error;
            best = sfloatBits(mantissa, exponent);
        }
    }
    return best;
}

DecodeResult decodeBloodPressureMeasurement(const QByteArray& value) {
    const qsizetype size = value.size();
    // These 7 bytes cover the flags and the three pressures, which are read below without a
    // further check.
    if (size < kFlagsSize + kCompoundValueSize) {
        return {
            std::nullopt,
            MonitorTexts::tr("血圧計から届いた値は %1 バイトしかなく、血圧の値を含んでいません。")
                .arg(size)};
    }
    ValueReader reader(value);
    // Flag bits 5 to 7 are reserved for later versions of the characteristic and bytes after
    // the fields the flags announce may come with them: both are ignored, so that a monitor
    // that sends more than this program knows still gives the readings it does know.
    const std::uint8_t flags = reader.byte();
    BloodPressureMeasurement m;
    m.unitsKilopascal = (flags & flag::kilopascal) != 0;
    m.systolic = decodeSfloat(reader.uint16());
    m.diastolic = decodeSfloat(reader.uint16());
    m.meanArterialPressure = decodeSfloat(reader.uint16());

    // The optional fields have no markers of their own: each starts where the one before it ended,
    // so these blocks cannot change places. With flags 0x04 and 8 bytes in all, one byte is left
    // for the two-byte pulse and the value is refused.
    if (flags & flag::timeStamp) {
        if (reader.left() < kTimeStampSize)
            return {std::nullopt, fieldMissingMessage(size, MonitorTexts::tr("測定日時"))};
        DeviceTime time;
        time.year = reader.uint16();
        time.month = reader.byte();
        time.day = reader.byte();
        time.hours = reader.byte();
        time.minutes = reader.byte();
        time.seconds = reader.byte();
        m.timeStamp = time;
    }
    if (flags & flag::pulseRate) {
        if (reader.left() < kSfloatSize)
            return {std::nullopt, fieldMissingMessage(size, MonitorTexts::tr("脈拍数"))};
        // Kept apart from the number, so that a pulse field sent as NaN differs from one that was
        // not sent, and encodes to a field again.
        m.hasPulseRate = true;
        m.pulseRate = decodeSfloat(reader.uint16());
    }
    if (flags & flag::userId) {
        if (reader.left() < kUserIdSize)
            return {std::nullopt, fieldMissingMessage(size, MonitorTexts::tr("ユーザーID"))};
        m.userId = reader.byte();
    }
    if (flags & flag::status) {
        if (reader.left() < kStatusSize)
            return {std::nullopt, fieldMissingMessage(size, MonitorTexts::tr("測定状態"))};
        const std::uint16_t bits = reader.uint16();
        MeasurementStatus status;
        status.bodyMovement = (bits & statusBit::bodyMovement) != 0;
        status.cuffTooLoose = (bits & statusBit::cuffTooLoose) != 0;
        status.irregularPulse = (bits & statusBit::irregularPulse) != 0;
        status.pulseRateRange =
            (bits >> statusBit::pulseRateRangeShift) & statusBit::pulseRateRangeMask;
        status.improperPosition = (bits & statusBit::improperPosition) != 0;
        m.status = status;
    }
    return {m, QString()};
}

// The bytes can differ from those a measurement was decoded from, though the numbers match: 120
// sent as 0x0078 is written as 0x100C. Flag and status bits without a member are not written.
QByteArray encodeBloodPressureMeasurement(const BloodPressureMeasurement& m) {
    // A pulse rate without hasPulseRate set is still sent; hasPulseRate without a number sends
    // NaN.
    const bool hasPulseRate = m.hasPulseRate || m.pulseRate.has_value();
    std::uint8_t flags = 0;
    if (m.unitsKilopascal)
        flags |= flag::kilopascal;
    if (m.timeStamp)
        flags |= flag::timeStamp;
    if (hasPulseRate)
        flags |= flag::pulseRate;
    if (m.userId)
        flags |= flag::userId;
    if (m.status)
        flags |= flag::status;

    QByteArray bytes;
    appendByte(bytes, flags);
    appendUint16(bytes, encodeSfloat(m.systolic));
    appendUint16(bytes, encodeSfloat(m.diastolic));
    appendUint16(bytes, encodeSfloat(m.meanArterialPressure));
    if (const auto& t = m.timeStamp) {
        // The year keeps its low 16 bits and the other parts their low 8; nothing here checks that
        // they form a date.
        appendUint16(bytes, static_cast<std::uint16_t>(t->year));
        for (int part : {t->month, t->day, t->hours, t->minutes, t->seconds})
            appendByte(bytes, part);
    }
    if (hasPulseRate)
        appendUint16(bytes, encodeSfloat(m.pulseRate));
    if (m.userId)
        appendByte(bytes, *m.userId);
    if (const auto& s = m.status) {
        std::uint16_t bits = 0;
        if (s->bodyMovement)
            bits |= statusBit::bodyMovement;
        if (s->cuffTooLoose)
            bits |= statusBit::cuffTooLoose;
        if (s->irregularPulse)
            bits |= statusBit::irregularPulse;
        bits |= static_cast<std::uint16_t>((s->pulseRateRange & statusBit::pulseRateRangeMask)
                                           << statusBit::pulseRateRangeShift);
        if (s->improperPosition)
            bits |= statusBit::improperPosition;
        appendUint16(bytes, bits);
    }
    return bytes;
}

std::optional<int> pressureInMillimetres(std::optional<double> pressure, bool kilopascal) {
    // NaN has to be stopped here: both comparisons below are false for it, and it would reach the
    // cast to int.
    if (!pressure || !std::isfinite(*pressure))
        return std::nullopt;
    // 16 kPa gives 120.00992 and so 120; 10.6 kPa gives 79.506572 and so 80.
    const double millimetres =
        std::round(kilopascal ? *pressure * kMillimetresPerKilopascal : *pressure);
    // An SFLOAT reaches 2 * 10^10: a value no int holds is no pressure either.
    if (millimetres < std::numeric_limits<int>::min() ||
        millimetres > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(millimetres);
}

} // namespace tolvi::bluetooth
