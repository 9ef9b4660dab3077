/*
 * Packs a date and time into the bytes a monitor's clock is written with; currentTimeValue extends
 * the seven bytes of dateTimeValue to ten.
 */
#include "device_clock.h"

namespace tolvi::bluetooth {

QByteArray dateTimeValue(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    QByteArray value;
    // The low byte goes first: 2027 is 0x07EB, sent as EB 07.
    value.append(static_cast<char>(date.year() & 0xFF));
    value.append(static_cast<char>((date.year() >> 8) & 0xFF));
    for (const int part : {date.month(), date.day(), clock.hour(), clock.minute(), clock.second()})
        value.append(static_cast<char>(part));
    return value;
}

QByteArray currentTimeValue(const QDateTime& time) {
    constexpr char kManualTimeUpdate = 0x01;
    QByteArray value = dateTimeValue(time);
    value.append(static_cast<char>(time.date().dayOfWeek()));
    // 500 ms gives 128 and 999 ms gives 255, so the fraction fits one byte.
    value.append(static_cast<char>(time.time().msec() * 256 / 1000));
    value.append(kManualTimeUpdate);
    return value;
}

} // namespace tolvi::bluetooth
