#pragma once

#include "blood_pressure_measurement.h"
#include "store/measurement.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

namespace tolvi::bluetooth {

// One measurement as received from a monitor, with what the program needs to place it.
struct ReceivedReading {
    BloodPressureMeasurement measurement;
    // When it arrived at the computer; stands in for a missing time stamp.
    QDateTime arrivedAt;
    // The value as the monitor sent it (0x2A35), kept so that a stored reading is known again.
    QByteArray value;
    // The record's sequence number, where the monitor numbers its records.
    std::optional<int> sequenceNumber;
};

// What tells one reading of a monitor from another: its user, time stamp (or, without one,
// its record's sequence number) and values. Empty for a reading with neither, which cannot be
// told from another reading of the same values. A stamp from a monitor whose clock does not
// run repeats, so the values are part of it. The same reading sent as a record and as a
// measurement is one reading.
QString readingIdentity(const ReceivedReading& reading);

// Where a reading's time puts it: from morningStarts up to eveningStarts the morning of
// that day; from eveningStarts up to the next morningStarts the evening of the day that
// began at morningStarts (a reading at 01:00 belongs to the evening before). Both are
// settings; by default 04:00 and 12:00. Equal boundaries leave no morning.
struct SlotBoundaries {
    QTime morningStarts{4, 0};
    QTime eveningStarts{12, 0};
};

struct Slot {
    QDate day;
    TimeOfDay timeOfDay = TimeOfDay::Morning;
    friend bool operator==(const Slot&, const Slot&) = default;
};
Slot slotOf(const QDateTime& time, const SlotBoundaries& boundaries);

// A received reading ready for the preview: its time (the device's, or the arrival time
// when the device sent none), its whole mmHg values, and the flags the preview shows.
struct PlacedReading {
    ReceivedReading received;
    QDateTime time;
    bool timeIsArrival = false;
    // The device's clock is more than ten minutes ahead of the computer's, or the reading is
    // dated before 2001 (a monitor whose clock was reset counts from 2000-01-01).
    bool clockSuspect = false;
    Slot slot;
    std::optional<int> systolic;
    std::optional<int> diastolic;
    std::optional<int> pulse;
    // Why the reading cannot be stored (a pressure without a value, or a value a body cannot
    // have), as a translated sentence; empty when it can.
    QString unusableReason;
    enum class Refusal { None, NoValue, OutOfRange, NoTime };
    Refusal refusal = Refusal::None;

    bool isUsable() const { return unusableReason.isEmpty(); }
};
// A time stamp with year 0 (the monitor does not know the date) gives way to the arrival
// time. So does one that names no real moment (month 13, 25 o'clock), which also marks the
// reading's clock suspect.
PlacedReading placeReading(const ReceivedReading& reading, const SlotBoundaries& boundaries,
                           const QDateTime& now);
// The reading placed at the time it arrived, as the user asks for a monitor whose clock is
// wrong; its clock is no longer suspect.
PlacedReading placedAtArrival(const PlacedReading& reading, const SlotBoundaries& boundaries);

// The readings of one person and slot taken as one occasion: the stored values are the mean
// of the first two readings (rounded), or the one reading's; the comment records what was
// measured (「2回平均 128/82・124/80」) and adds the word of an irregular-pulse or
// body-movement flag (「不規則脈波」, 「体動」), and marks a time that is the arrival time.
// `readings` are in the order measured. Readings that cannot be stored are passed over; a
// pulse missing from one of the two averaged readings is the other's, from both it is 0 (not
// measured). Throws std::invalid_argument when no reading can be stored.
Measurement occasionReading(const QString& person, const std::vector<PlacedReading>& readings);

// The readings grouped by slot, each group in the order measured, the groups by slot. A
// reading placed at its arrival time is a group of its own: its real time is unknown, so it
// is never averaged with another. The readings are one person's.
std::vector<std::vector<PlacedReading>> occasionsBySlot(std::vector<PlacedReading> readings);

// One person's readings as the readings to store: one an occasion, in slot order; an
// occasion none of whose readings can be stored gives none.
std::vector<Measurement> occasionReadings(const QString& person,
                                          std::vector<PlacedReading> readings);

} // namespace tolvi::bluetooth
