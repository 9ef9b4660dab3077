#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tolvi {

class MeasurementTable;

// A medicine a person takes or took, as the table file's 服薬 table holds it. A change of
// dose is a stop and a start: two medicines.
struct Medication {
    QString name; // 氏名: the person
    QString drug; // 薬
    QString dose; // 用量, as typed (「5mg 朝1回」)
    QDate start;  // 開始日
    // 終了日: the last day it was taken; nullopt while it is taken.
    std::optional<QDate> end;

    bool operator==(const Medication&) const = default;
    // Taken on at least one day from `from` to `to`.
    bool takenWithin(const QDate& from, const QDate& to) const {
        return start <= to && (!end || *end >= from);
    }
};

// Something that happened that the doctor should see beside the readings (「受診」,
// 「減塩を始めた」), as the 出来事 table holds it.
struct HealthEvent {
    QString name; // 氏名
    QDate day;    // 年月日
    QString text; // 内容

    bool operator==(const HealthEvent&) const = default;
};

// The person's medicines, by start day then drug; their events by day. A table file
// without these tables (an older version opened for reading only) holds none.
std::vector<Medication> medicationsOf(const MeasurementTable& table, const QString& name);
std::vector<HealthEvent> eventsOf(const MeasurementTable& table, const QString& name);

// Every person's, by person first, for the export.
std::vector<Medication> allMedications(const MeasurementTable& table);
std::vector<HealthEvent> allEvents(const MeasurementTable& table);

// A medicine is found by its person, drug and start day; an event by all it holds. The
// stored medicine with the key of `medicine`, nullopt when there is none.
std::optional<Medication> storedMedication(const MeasurementTable& table,
                                           const Medication& medicine);
bool hasEvent(const MeasurementTable& table, const HealthEvent& event);

// One-step writes. Each throws RecordRefusedError for what the tables do not take (no person,
// an empty drug or event text, a day missing or outside the years 1 to 9999, an end before
// the start), DuplicateKeyError when the key is another's, StoreError otherwise (a table
// that takes no change among them).
void insertMedication(MeasurementTable& table, const Medication& medicine);
// Stores `changed` in place of the medicine with the key of `stored`; false when there is
// none.
bool updateMedication(MeasurementTable& table, const Medication& stored, const Medication& changed);
// False when there was none with that key.
bool removeMedication(MeasurementTable& table, const Medication& medicine);
void insertEvent(MeasurementTable& table, const HealthEvent& event);
bool updateEvent(MeasurementTable& table, const HealthEvent& stored, const HealthEvent& changed);
bool removeEvent(MeasurementTable& table, const HealthEvent& event);

} // namespace tolvi
