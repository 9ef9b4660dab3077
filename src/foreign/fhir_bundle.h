#pragma once

#include "bluetooth/monitor_readings.h"
#include "cell_rows.h"
#include "import_layout.h"
#include "store/progress.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tolvi {
class MeasurementTable;
}

namespace tolvi::foreign {

// What a FHIR file written by the program holds.
struct FhirExportChoice {
    // The persons whose readings it holds; empty: everyone's.
    QStringList persons;
    // The days it holds, both included; nullopt: no limit on that side.
    std::optional<QDate> from;
    std::optional<QDate> to;
    // Where morning and evening begin: a reading's time in the file is its slot as a period.
    bluetooth::SlotBoundaries boundaries;
};

// The readings as a FHIR R4 Bundle (type collection) in JSON: a Patient per person and,
// per reading, an Observation by the vital-signs profile for blood pressure (LOINC
// 85354-9, its two pressures as components 8480-6 and 8462-4 in UCUM mm[Hg]) and one for
// the pulse (8867-4, /min), each at the period of the reading's morning or evening with
// the computer's UTC offset, the comment as a note. A pulse of 0 (not measured) has no
// Observation. The medicines the persons took within the days chosen follow as
// MedicationStatements. Returns the number of readings written.
qint64 writeFhirBundle(const MeasurementTable& table, const FhirExportChoice& choice,
                       QIODevice& out, const ProgressHandler& progress = {});

// The same into the file at `path`, which is replaced only once every byte is on the disk.
// Throws std::runtime_error naming the file when it cannot be written.
qint64 exportFhirFile(const MeasurementTable& table, const FhirExportChoice& choice,
                      const QString& path, const ProgressHandler& progress = {});

// The start and the end (inclusive, to the second) of a slot, as FHIR dateTime texts with
// the computer's UTC offset at that time.
struct SlotPeriod {
    QString start;
    QString end;
};
SlotPeriod slotPeriod(const QDate& day, TimeOfDay timeOfDay,
                      const bluetooth::SlotBoundaries& boundaries);

// Blood pressure Observations read from a FHIR Bundle, a single resource, or NDJSON (one
// resource a line): 85354-9 panels, or 8480-6 and 8462-4 Observations of the same subject
// and time, each with the 8867-4 pulse of that subject and time; Patients name the
// persons. The rows are 日時, 最高血圧, 最低血圧, 脈拍, コメント, 名前, under a header row.
// Throws std::runtime_error when the text is no FHIR JSON.
QList<QStringList> fhirRows(const QByteArray& json);
// The layout those rows are read with.
ImportLayout fhirLayout();

// Whether the bytes look like FHIR JSON (a resourceType near the start).
bool looksLikeFhir(const QByteArray& head);

} // namespace tolvi::foreign
