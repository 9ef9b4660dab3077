// The Blood Pressure Measurement value from bytes to fields and back: every field, the
// SFLOAT's special values, kPa, and values that end too soon.
#include "bluetooth/blood_pressure_measurement.h"

#include <QTest>

using tolvi::bluetooth::BloodPressureMeasurement;
using tolvi::bluetooth::decodeBloodPressureMeasurement;
using tolvi::bluetooth::decodeSfloat;
using tolvi::bluetooth::DeviceTime;
using tolvi::bluetooth::encodeBloodPressureMeasurement;
using tolvi::bluetooth::encodeSfloat;
using tolvi::bluetooth::MeasurementStatus;
using tolvi::bluetooth::pressureInMillimetres;

namespace {

// Twelve significant digits hide the binary rounding of a product such as 1234 × 0.1, yet leave
// 20470000000 (eleven digits) written out in full. A missing value becomes "-", so special codes
// can share a text column with ordinary numbers.
QString number(const std::optional<double>& value) {
    return value ? QString::number(*value, 'g', 12) : QStringLiteral("-");
}

// The fields in one line, so that a failing row shows what was decoded.
QString describe(const BloodPressureMeasurement& m) {
    QStringList parts{m.unitsKilopascal ? QStringLiteral("kPa") : QStringLiteral("mmHg"),
                      number(m.systolic) + u'/' + number(m.diastolic) + u'/' +
                          number(m.meanArterialPressure)};
    // Parts of the date are not padded with zeros, so 07:30:15 on 1 May reads "2024-5-1 7:30:15".
    // They are printed as plain numbers rather than through QDateTime, which could not hold a
    // month 13 or an hour 25.
    if (const auto& t = m.timeStamp)
        parts << QStringLiteral("time=%1-%2-%3 %4:%5:%6")
                     .arg(t->year)
                     .arg(t->month)
                     .arg(t->day)
                     .arg(t->hours)
                     .arg(t->minutes)
                     .arg(t->seconds);
    // The flag and the value are separate: "pulse=-" means the field was sent with a special code
    // in it, while no pulse part at all means the field was not sent.
    if (m.hasPulseRate)
        parts << QStringLiteral("pulse=") + number(m.pulseRate);
    if (m.userId)
        parts << QStringLiteral("user=%1").arg(*m.userId);
    if (const auto& s = m.status) {
        QStringList bits;
        if (s->bodyMovement)
            bits << QStringLiteral("movement");
        if (s->cuffTooLoose)
            bits << QStringLiteral("cuff");
        if (s->irregularPulse)
            bits << QStringLiteral("irregular");
        // The range is written even when it is 0, so a status field with no bit set still shows as
        // "status=range0" and differs from an absent status.
        bits << QStringLiteral("range%1").arg(s->pulseRateRange);
        if (s->improperPosition)
            bits << QStringLiteral("position");
        parts << QStringLiteral("status=") + bits.join(u',');
    }
    return parts.join(u' ');
}

// fromHex skips characters that are not hex digits, so the rows can put spaces between fields.
// Numbers of two bytes are little-endian: "7800" is 0x0078, which is 120.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// A value with every optional field: flags, 120/80/93 mmHg, 2024-05-01 07:30:15, pulse 72,
// user 1, irregular pulse.
const char* const kEveryField = "1e 7800 5000 5d00 e807 05 01 07 1e 0f 4800 01 0400";

} // namespace

// Qt Test calls each slot that has a matching _data slot once per row, and QFETCH reads the
// columns by name and type. A column renamed or retyped in one of the two must change in the other
// as well.
class TestBloodPressureMeasurement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The upper four bits are a signed power of ten and the lower twelve a signed mantissa. 0xF4D2
    // splits into exponent 0xF = -1 and mantissa 0x4D2 = 1234, which gives 123.4.
    void sfloatDecodes_data() {
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("value");
        QTest::newRow("zero") << 0x0000 << "0";
        QTest::newRow("whole") << 0x0078 << "120";
        QTest::newRow("one decimal") << 0xF4D2 << "123.4";
        QTest::newRow("negative mantissa") << 0x0FFF << "-1";
        QTest::newRow("positive exponent") << 0x2003 << "300";
        QTest::newRow("negative mantissa, exponent") << 0x1FFF << "-10";
        QTest::newRow("smallest exponent") << 0x8001 << "1e-08";
        // The extremes take the largest exponent, 7: 0x7FF is 2047 and 0x800 is -2048, each times
        // 10^7.
        QTest::newRow("largest") << 0x77FF << "20470000000";
        QTest::newRow("most negative") << 0x7800 << "-20480000000";
        // The special codes count as special only with exponent 0. Here the same mantissa bits
        // with exponent 1 are an ordinary 2047 × 10.
        QTest::newRow("NaN's mantissa, other exponent") << 0x17FF << "20470";
        QTest::newRow("NaN") << 0x07FF << "-";
        QTest::newRow("NRes") << 0x0800 << "-";
        QTest::newRow("+INFINITY") << 0x07FE << "-";
        QTest::newRow("-INFINITY") << 0x0802 << "-";
        QTest::newRow("reserved") << 0x0801 << "-";
    }
    void sfloatDecodes() {
        QFETCH(int, raw);
        QFETCH(QString, value);
        // Comparing the printed text keeps the last binary digit of a double from deciding a row,
        // and lets "-" stand for no value.
        QCOMPARE(number(decodeSfloat(static_cast<std::uint16_t>(raw))), value);
    }

    // Whatever an SFLOAT decodes to encodes to an SFLOAT that decodes to the same number.
    void everySfloatReencodesToItsValue() {
        // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and never leave
        // the loop.
        for (int raw = 0; raw <= 0xFFFF; ++raw) {
            const auto value = decodeSfloat(static_cast<std::uint16_t>(raw));
            // The numbers are compared, not the bits, since one number can have several encodings:
            // 0x2003 (3 × 10^2) and 0x012C (300 × 10^0) are both 300. All five special codes
            // decode to no value, which then encodes as NaN and decodes to no value again.
            const auto again = decodeSfloat(encodeSfloat(value));
            if (again != value)
                QFAIL(qPrintable(QStringLiteral("0x%1: %2 came back as %3")
                                     .arg(raw, 4, 16, QLatin1Char('0'))
                                     .arg(number(value), number(again))));
        }
    }

    void sfloatEncodes_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("whole") << 128.0 << "128";
        QTest::newRow("one decimal") << 16.3 << "16.3";
        // The mantissa has room for 1235 but not for 12346, so two decimals are the finest step
        // available and 12.34567 rounds to 12.35.
        QTest::newRow("too many digits: nearest") << 12.34567 << "12.35";
        // 2046 is 0x7FE, which with exponent 0 means +INFINITY. The choice is between 2045 and,
        // with exponent 1, 2050, and 2045 is nearer.
        QTest::newRow("beyond the special mantissas") << 2046.0 << "2045";
        // The largest number an SFLOAT holds is 2.047e10, so 3e10 has to come out as a special
        // code instead of a clipped number.
        QTest::newRow("too large") << 3e10 << "-";
        QTest::newRow("infinite") << -qInf() << "-";
        QTest::newRow("NaN") << qQNaN() << "-";
    }
    void sfloatEncodes() {
        QFETCH(double, value);
        QFETCH(QString, decoded);
        QCOMPARE(number(decodeSfloat(encodeSfloat(value))), decoded);
    }

    // The raw codes are checked here because a round trip cannot tell them apart: NaN and both
    // infinities decode to no value.
    void sfloatSpecialsEncode() {
        QCOMPARE(encodeSfloat(std::nullopt), std::uint16_t{0x07FF});
        QCOMPARE(encodeSfloat(qInf()), std::uint16_t{0x07FE});
        QCOMPARE(encodeSfloat(-qInf()), std::uint16_t{0x0802});
    }

    // The first byte says which fields follow: 0x01 kPa, 0x02 time stamp, 0x04 pulse rate, 0x08
    // user ID, 0x10 status. The three pressures are present in every value, and the optional
    // fields come in the order of their bits.
    void valueDecodes_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("fields");
        QTest::newRow("pressures only") << hex("00 7800 5000 5d00") << "mmHg 120/80/93";
        // "a0f0" is 0xF0A0, exponent -1 and mantissa 160, so 16.0; the other two are 170 and 195
        // tenths.
        QTest::newRow("kPa with a decimal") << hex("01 a0f0 aaf0 c3f0") << "kPa 16/17/19.5";
        QTest::newRow("no systolic (NaN)") << hex("00 ff07 5000 5d00") << "mmHg -/80/93";
        QTest::newRow("NRes, +INF, -INF") << hex("00 0008 fe07 0208") << "mmHg -/-/-";
        QTest::newRow("reserved value") << hex("00 0108 5000 5d00") << "mmHg -/80/93";
        QTest::newRow("time stamp") << hex("02 7800 5000 5d00 e807 05 01 07 1e 0f")
                                    << "mmHg 120/80/93 time=2024-5-1 7:30:15";
        QTest::newRow("unknown date")
            << hex("02 7800 5000 5d00 0000 00 00 07 1e 0f") << "mmHg 120/80/93 time=0-0-0 7:30:15";
        QTest::newRow("impossible date kept as sent")
            << hex("02 7800 5000 5d00 e807 0d 20 19 3c 3c")
            << "mmHg 120/80/93 time=2024-13-32 25:60:60";
        QTest::newRow("pulse rate") << hex("04 7800 5000 5d00 4800") << "mmHg 120/80/93 pulse=72";
        QTest::newRow("pulse rate without value")
            << hex("04 7800 5000 5d00 ff07") << "mmHg 120/80/93 pulse=-";
        QTest::newRow("user ID") << hex("08 7800 5000 5d00 02") << "mmHg 120/80/93 user=2";
        QTest::newRow("unknown user") << hex("08 7800 5000 5d00 ff") << "mmHg 120/80/93 user=255";
        QTest::newRow("status: movement, irregular")
            << hex("10 7800 5000 5d00 0500") << "mmHg 120/80/93 status=movement,irregular,range0";
        // 0x002A has bits 1, 3 and 5 set: cuff, the low bit of the two-bit pulse range (bits 3 and
        // 4), and position.
        QTest::newRow("status: cuff, pulse high, position")
            << hex("10 7800 5000 5d00 2a00") << "mmHg 120/80/93 status=cuff,range1,position";
        // 0xFFD8 sets both range bits and everything from bit 6 up, but leaves bits 0, 1, 2 and 5
        // clear, so the range alone may show.
        QTest::newRow("status: reserved bits ignored")
            << hex("10 7800 5000 5d00 d8ff") << "mmHg 120/80/93 status=range3";
        QTest::newRow("every field")
            << hex(kEveryField)
            << "mmHg 120/80/93 time=2024-5-1 7:30:15 pulse=72 user=1 status=irregular,range0";
        QTest::newRow("reserved flag bits ignored")
            << hex("e4 7800 5000 5d00 4800") << "mmHg 120/80/93 pulse=72";
        QTest::newRow("bytes beyond the fields ignored")
            << hex("08 7800 5000 5d00 02 0000 99") << "mmHg 120/80/93 user=2";
    }
    void valueDecodes() {
        QFETCH(QByteArray, value);
        QFETCH(QString, fields);
        const auto result = decodeBloodPressureMeasurement(value);
        // This comes before the dereference below and prints the decoder's own reason when a row
        // is refused.
        QVERIFY2(result.measurement, qPrintable(result.failure));
        QCOMPARE(describe(*result.measurement), fields);
        QVERIFY(result.failure.isEmpty());
    }

    // The message gives the whole length, flags byte included, and names the first field that does
    // not fit. Seven bytes are the least that hold the flags and three pressures, hence the other
    // wording below that length.
    void valueRefused_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("failure");
        QTest::newRow("empty")
            << QByteArray() << "血圧計から届いた値は 0 バイトしかなく、血圧の値を含んでいません。";
        QTest::newRow("pressures cut short")
            << hex("00 7800 5000 5d")
            << "血圧計から届いた値は 6 バイトしかなく、血圧の値を含んでいません。";
        QTest::newRow("time stamp promised, absent")
            << hex("02 7800 5000 5d00")
            << "血圧計から届いた値は 7 バイトで、フラグが示す測定日時を含んでいません。";
        QTest::newRow("time stamp cut short")
            << hex("02 7800 5000 5d00 e807 05 01 07 1e")
            << "血圧計から届いた値は 13 バイトで、フラグが示す測定日時を含んでいません。";
        QTest::newRow("pulse rate promised, absent")
            << hex("04 7800 5000 5d00 48")
            << "血圧計から届いた値は 8 バイトで、フラグが示す脈拍数を含んでいません。";
        // Flags 0x0c promise pulse and user ID. The pulse takes the last two of the nine bytes, so
        // the user ID is the field reported.
        QTest::newRow("user ID promised, absent")
            << hex("0c 7800 5000 5d00 4800")
            << "血圧計から届いた値は 9 バイトで、フラグが示すユーザーIDを含んでいません。";
        QTest::newRow("status promised, absent")
            << hex("10 7800 5000 5d00 04")
            << "血圧計から届いた値は 8 バイトで、フラグが示す測定状態を含んでいません。";
    }
    void valueRefused() {
        QFETCH(QByteArray, value);
        QFETCH(QString, failure);
        const auto result = decodeBloodPressureMeasurement(value);
        QVERIFY(!result.measurement);
        QCOMPARE(result.failure, failure);
    }

    // Cut at every length, the value is refused, and no read goes past its end (the
    // sanitizers watch a copy that holds exactly the bytes left).
    void everyTruncationRefused() {
        const QByteArray whole = hex(kEveryField);
        // The uncut value must decode first; otherwise the refusals below could have some cause
        // other than the cut.
        QVERIFY(decodeBloodPressureMeasurement(whole).measurement);
        for (qsizetype size = 0; size < whole.size(); ++size) {
            const QByteArray cut(whole.constData(), size);
            const auto result = decodeBloodPressureMeasurement(cut);
            QVERIFY2(!result.measurement, qPrintable(QStringLiteral("%1 bytes").arg(size)));
            QVERIFY(!result.failure.isEmpty());
        }
    }

    void encodedValueDecodesToTheSameFields_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("every field") << hex(kEveryField);
        // NaN, NRes and -INFINITY all lose their identity in decoding, so the encoded bytes may
        // differ from these. That is why the test compares fields and not bytes.
        QTest::newRow("kPa, no values") << hex("05 ff07 0008 a0f0 0208");
        // Each number of the time is at its maximum (year 65535, the others 255), and 0x3f sets
        // all six status bits the decoder reads, giving range 3.
        QTest::newRow("odd time, unknown user, all status bits")
            << hex("1a 7800 5000 5d00 ffff ff ff ff ff ff ff 3f00");
    }
    void encodedValueDecodesToTheSameFields() {
        QFETCH(QByteArray, value);
        const auto decoded = decodeBloodPressureMeasurement(value).measurement;
        QVERIFY(decoded);
        const QByteArray encoded = encodeBloodPressureMeasurement(*decoded);
        const auto again = decodeBloodPressureMeasurement(encoded).measurement;
        QVERIFY(again);
        // The text comparison comes first for its readable failure; the equality after it also
        // catches differences that twelve digits would hide.
        QCOMPARE(describe(*again), describe(*decoded));
        QVERIFY(*again == *decoded);
    }

    // The encoder must derive the flags from the fields. hasPulseRate stays unset here, yet pulse
    // 64 (40 00) is written and flag 0x04 with it; the missing mean pressure goes out as NaN (ff
    // 07).
    void encoderWritesTheFlagsItsFieldsNeed() {
        BloodPressureMeasurement m;
        m.systolic = 128;
        m.diastolic = 82;
        m.pulseRate = 64;
        m.timeStamp = DeviceTime{2025, 1, 2, 3, 4, 5};
        QCOMPARE(encodeBloodPressureMeasurement(m).toHex(' '),
                 QByteArray("06 80 00 52 00 ff 07 e9 07 01 02 03 04 05 40 00"));
        m = {};
        m.unitsKilopascal = true;
        m.systolic = 17.1;
        // A status with no bit set is still a status: flag 0x10 and two zero bytes are written.
        // 17.1 kPa becomes ab f0, 171 tenths.
        m.status = MeasurementStatus{};
        QCOMPARE(encodeBloodPressureMeasurement(m).toHex(' '),
                 QByteArray("11 ab f0 ff 07 ff 07 00 00"));
    }

    // One kPa is about 7.5006 mmHg: 13.3 gives 99.76 and rounds to 100, 17.1 gives 128.26 and
    // rounds to 128.
    void pressureInMillimetres_data() {
        QTest::addColumn<double>("pressure");
        QTest::addColumn<bool>("kilopascal");
        QTest::addColumn<int>("millimetres");
        QTest::newRow("mmHg whole") << 128.0 << false << 128;
        QTest::newRow("mmHg half rounds up") << 120.5 << false << 121;
        QTest::newRow("mmHg below half") << 120.4 << false << 120;
        QTest::newRow("16.0 kPa") << 16.0 << true << 120;
        QTest::newRow("13.3 kPa") << 13.3 << true << 100;
        QTest::newRow("17.1 kPa") << 17.1 << true << 128;
        QTest::newRow("negative half away from zero") << -0.5 << false << -1;
    }
    void pressureInMillimetres() {
        QFETCH(double, pressure);
        QFETCH(bool, kilopascal);
        QFETCH(int, millimetres);
        // The full name is needed because this slot has the same name and hides the function
        // inside the class. -999 stands for no value and matches no row, so an unexpected empty
        // result fails.
        QCOMPARE(tolvi::bluetooth::pressureInMillimetres(pressure, kilopascal).value_or(-999),
                 millimetres);
    }

    // Converting a double outside the range of int is undefined behaviour, so such a pressure has
    // to be turned away before the conversion. 2.047e10 is close to the SFLOAT maximum, so a
    // monitor can really send it.
    void pressureBeyondAnyIntIsNoValue() {
        QVERIFY(!tolvi::bluetooth::pressureInMillimetres(2.047e10, false));
        QVERIFY(!tolvi::bluetooth::pressureInMillimetres(-3e9, true));
        QVERIFY(!tolvi::bluetooth::pressureInMillimetres(std::nullopt, true));
    }
};

// These tests touch no widgets, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestBloodPressureMeasurement)
#include "test_blood_pressure_measurement.moc"
