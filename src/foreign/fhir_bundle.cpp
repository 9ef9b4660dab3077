/*
 * Turns stored readings and medicines into a FHIR Bundle, and turns FHIR JSON from elsewhere into
 * rows of cells for the import. Writing goes through exportFhirFile() to writeFhirBundle(), which
 * gathers the chosen readings, then writes the Patients, the medicines and the Observations entry
 * by entry to the device. Reading goes through fhirRows(), where one FhirReader takes in every
 * resource first and makes the rows only at the end, because a pressure, its pulse and its person
 * may stand in separate resources in any order. Both directions share the LOINC codes below, and
 * fhirLayout() must match the columns that FhirReader::rows() puts out.
 */
#include "fhir_bundle.h"

#include "exchange/exchange_messages.h"
#include "foreign_texts.h"
#include "store/measurement_table.h"
#include "store/saved_file.h"
#include "store/table_files.h"
#include "store/treatment.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>
#include <stdexcept>

namespace tolvi::foreign {
namespace {

// How many readings are written between two calls of the progress handler, which is also how long
// a cancellation can wait.
constexpr qint64 kReadingsPerProgress = 2'000;
constexpr int kMillisecondsPerDay = 24 * 60 * 60 * 1000;

// The codes serve both directions: the writer puts them into Observations, and FhirReader picks
// out the Observations and components it wants by them.
const QString kLoinc = QStringLiteral("http://loinc.org");
const QString kUcum = QStringLiteral("http://unitsofmeasure.org");
const QString kBloodPressure = QStringLiteral("85354-9");
const QString kSystolic = QStringLiteral("8480-6");
const QString kDiastolic = QStringLiteral("8462-4");
const QString kHeartRate = QStringLiteral("8867-4");

// The names of the program's resources are made from what they stand for, so that a file
// written twice from the same table is the same file.
const QUuid kNamespace = QUuid::fromString(u"{6f1c9a56-2b1e-4f57-9a0c-5e7f3c1d2a90}");

// A version 5 UUID is a hash of the namespace and the text, so equal texts give equal names.
// Callers put a prefix such as "bp:" or "pulse:" before the text, which keeps two resources made
// from the same reading apart.
QString uuidOf(const QString& what) {
    return QUuid::createUuidV5(kNamespace, what).toString(QUuid::WithoutBraces);
}

// One code of a code system, the innermost part of what codeable() builds.
QJsonObject coding(const QString& system, const QString& code, const QString& display) {
    return {{u"system"_qs, system}, {u"code"_qs, code}, {u"display"_qs, display}};
}

// A CodeableConcept with a single coding; the display text is repeated as its plain text, for
// readers that don't know the code.
QJsonObject codeable(const QString& system, const QString& code, const QString& display) {
    return {{u"coding"_qs, QJsonArray{coding(system, code, display)}}, {u"text"_qs, display}};
}

// `unit` is the text for people and `code` the UCUM code for programs; they differ for pressures
// (mmHg and mm[Hg]) and agree for the pulse (/min).
QJsonObject quantity(int value, const QString& unit, const QString& code) {
    return {{u"value"_qs, value}, {u"unit"_qs, unit}, {u"system"_qs, kUcum}, {u"code"_qs, code}};
}

// The category that the vital-signs profiles require; both the pressure and the pulse Observation
// carry it.
QJsonArray vitalSignsCategory() {
    return {codeable(QStringLiteral("http://terminology.hl7.org/CodeSystem/observation-category"),
                     QStringLiteral("vital-signs"), QStringLiteral("Vital Signs"))};
}

// A component holds either a value or the reason for its absence. A reading with only one pressure
// thus still gets both components, 118 as a valueQuantity, say, and the missing one marked
// "unknown".
QJsonObject pressureComponent(const QString& code, const QString& display,
                              std::optional<int> value) {
    QJsonObject component{{u"code"_qs, codeable(kLoinc, code, display)}};
    if (value)
        component[u"valueQuantity"_qs] =
            quantity(*value, QStringLiteral("mmHg"), QStringLiteral("mm[Hg]"));
    else
        component[u"dataAbsentReason"_qs] =
            codeable(QStringLiteral("http://terminology.hl7.org/CodeSystem/data-absent-reason"),
                     QStringLiteral("unknown"), QStringLiteral("Unknown"));
    return component;
}

// Takes only the date and the clock time of `wallClock`, whatever its time spec, and adds the
// offset this computer has at that local time. The second QDateTime is needed because Qt writes no
// offset for a Qt::LocalTime value in ISO format: with nine hours ahead of UTC, 04:00 comes out as
// 04:00:00+09:00.
QString withOffset(const QDateTime& wallClock) {
    const QDateTime local(wallClock.date(), wallClock.time(), Qt::LocalTime);
    const QDateTime atOffset(wallClock.date(), wallClock.time(), Qt::OffsetFromUTC,
                             local.offsetFromUtc());
    return atOffset.toString(Qt::ISODate);
}

// An entry of the Bundle. Other entries refer to the resource by `fullUrl`, which is "urn:uuid:"
// and the resource's own id.
struct Entry {
    QString fullUrl;
    QJsonObject resource;
};

// Writes one element of the "entry" array that writeFhirBundle() has opened. `first` is shared by
// all calls for one Bundle: the comma goes before each element but the first, so nobody needs to
// know which element is the last.
void writeEntry(QIODevice& out, bool& first, const Entry& entry) {
    const QJsonObject object{{u"fullUrl"_qs, entry.fullUrl}, {u"resource"_qs, entry.resource}};
    out.write(first ? "\n    " : ",\n    ");
    out.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    first = false;
}

// The id comes from the name alone, so one person has the same Patient id in each file written.
// The name goes in as plain text, not split into family and given names.
Entry patientEntry(const QString& name) {
    const QString id = uuidOf(QStringLiteral("patient:") + name);
    return {QStringLiteral("urn:uuid:") + id,
            QJsonObject{{u"resourceType"_qs, u"Patient"_qs},
                        {u"id"_qs, id},
                        {u"name"_qs, QJsonArray{QJsonObject{{u"text"_qs, name}}}}}};
}

// A record's values copied out of the table, so that they can be gone through twice after the
// table has been read.
struct StoredReading {
    QString name;
    QDate day;
    std::optional<int> code;
    std::optional<int> systolic;
    std::optional<int> diastolic;
    std::optional<int> pulse;
    QString comment;
};

// The reading's time in the file: the period of its slot, or its day for a code that names
// no time of day.
void setEffective(QJsonObject& observation, const StoredReading& r,
                  const bluetooth::SlotBoundaries& boundaries) {
    // An empty code equals neither stored code, so *r.code is read only when there is one. Other
    // codes, and none, give the bare day, such as 2026-12-16.
    if (r.code == storedCode(TimeOfDay::Morning) || r.code == storedCode(TimeOfDay::Evening)) {
        const SlotPeriod period = slotPeriod(r.day, timeOfDayOfStoredCode(*r.code), boundaries);
        observation[u"effectivePeriod"_qs] =
            QJsonObject{{u"start"_qs, period.start}, {u"end"_qs, period.end}};
    } else
        observation[u"effectiveDateTime"_qs] = r.day.toString(Qt::ISODate);
}

// A medicine as the R4 MedicationStatement: the drug by its name, the dose as typed, the days
// it was taken; active while it has no end.
Entry medicationEntry(const Medication& medicine, const QString& subject) {
    // Name, drug and first day make the id; a changed dose or last day therefore keeps it.
    const QString id = uuidOf(QStringLiteral("medication:") + medicine.name + u'|' + medicine.drug +
                              u'|' + medicine.start.toString(Qt::ISODate));
    // An open period has no "end" at all, which in FHIR means that it is still going on.
    QJsonObject period{{u"start"_qs, medicine.start.toString(Qt::ISODate)}};
    if (medicine.end)
        period[u"end"_qs] = medicine.end->toString(Qt::ISODate);
    QJsonObject statement{
        {u"resourceType"_qs, u"MedicationStatement"_qs},
        {u"id"_qs, id},
        {u"status"_qs, medicine.end ? u"completed"_qs : u"active"_qs},
        {u"medicationCodeableConcept"_qs, QJsonObject{{u"text"_qs, medicine.drug}}},
        {u"subject"_qs, QJsonObject{{u"reference"_qs, subject}}},
        {u"effectivePeriod"_qs, period}};
    if (!medicine.dose.isEmpty())
        statement[u"dosage"_qs] = QJsonArray{QJsonObject{{u"text"_qs, medicine.dose}}};
    return {QStringLiteral("urn:uuid:") + id, statement};
}

// Gives one entry, or two when a pulse was measured. Both get their time from setEffective() with
// the same reading, and this is what lets takeObservation() bring them together again when the
// file is read back.
std::vector<Entry> readingEntries(const StoredReading& r, const QString& subject,
                                  const bluetooth::SlotBoundaries& boundaries) {
    // What both ids are made from: the name, the day and the code, with -1 standing for no code.
    // The measured values are left out, so a corrected pressure keeps its id.
    const QString what =
        r.name + u'|' + r.day.toString(Qt::ISODate) + u'|' + QString::number(r.code.value_or(-1));
    const QString id = uuidOf(QStringLiteral("bp:") + what);
    QJsonObject bp{
        {u"resourceType"_qs, u"Observation"_qs},
        {u"id"_qs, id},
        {u"meta"_qs, QJsonObject{{u"profile"_qs,
                                  QJsonArray{u"http://hl7.org/fhir/StructureDefinition/bp"_qs}}}},
        {u"status"_qs, u"final"_qs},
        {u"category"_qs, vitalSignsCategory()},
        {u"code"_qs, codeable(kLoinc, kBloodPressure,
                              QStringLiteral("Blood pressure panel with all children optional"))},
        {u"subject"_qs, QJsonObject{{u"reference"_qs, subject}}},
        {u"component"_qs,
         QJsonArray{
             pressureComponent(kSystolic, QStringLiteral("Systolic blood pressure"), r.systolic),
             pressureComponent(kDiastolic, QStringLiteral("Diastolic blood pressure"),
                               r.diastolic)}}};
    setEffective(bp, r, boundaries);
    if (!r.comment.isEmpty())
        bp[u"note"_qs] = QJsonArray{QJsonObject{{u"text"_qs, r.comment}}};
    std::vector<Entry> entries{{QStringLiteral("urn:uuid:") + id, bp}};
    // The pulse is an Observation of its own because the blood pressure panel has components for
    // the two pressures only.
    if (r.pulse && *r.pulse != 0) {
        const QString pulseId = uuidOf(QStringLiteral("pulse:") + what);
        QJsonObject pulse{
            {u"resourceType"_qs, u"Observation"_qs},
            {u"id"_qs, pulseId},
            {u"meta"_qs,
             QJsonObject{{u"profile"_qs,
                          QJsonArray{u"http://hl7.org/fhir/StructureDefinition/heartrate"_qs}}}},
            {u"status"_qs, u"final"_qs},
            {u"category"_qs, vitalSignsCategory()},
            {u"code"_qs, codeable(kLoinc, kHeartRate, QStringLiteral("Heart rate"))},
            {u"subject"_qs, QJsonObject{{u"reference"_qs, subject}}},
            {u"valueQuantity"_qs,
             quantity(*r.pulse, QStringLiteral("/min"), QStringLiteral("/min"))}};
        setEffective(pulse, r, boundaries);
        entries.push_back({QStringLiteral("urn:uuid:") + pulseId, pulse});
    }
    return entries;
}

} // namespace

SlotPeriod slotPeriod(const QDate& day, TimeOfDay timeOfDay,
                      const bluetooth::SlotBoundaries& boundaries) {
    // Wall-clock times, reckoned in UTC so that no change of offset moves them.
    const QDateTime morning(day, boundaries.morningStarts, Qt::UTC);
    // How long after the morning's start the evening begins, brought into 0 to 24 hours. Morning
    // 04:00 and evening 16:00 give 12 hours. With morning 05:00 and evening 01:00 the difference
    // is -4 hours, which becomes 20, so the evening begins at 01:00 of the next day and still
    // belongs to this one.
    const int eveningIntoDay =
        (boundaries.eveningStarts.msecsSinceStartOfDay() -
         boundaries.morningStarts.msecsSinceStartOfDay() + kMillisecondsPerDay) %
        kMillisecondsPerDay;
    const QDateTime evening = morning.addMSecs(eveningIntoDay);
    const QDateTime nextMorning(day.addDays(1), boundaries.morningStarts, Qt::UTC);
    const bool isMorning = timeOfDay == TimeOfDay::Morning;
    const QDateTime start = isMorning ? morning : evening;
    // One second is taken off because the end is inclusive and the next slot begins at the
    // boundary itself. With 04:00 and 16:00 the morning ends at 15:59:59 and the evening at
    // 03:59:59 of the next day.
    const QDateTime end = (isMorning ? evening : nextMorning).addSecs(-1);
    return {withOffset(start), withOffset(end)};
}

qint64 writeFhirBundle(const MeasurementTable& table, const FhirExportChoice& choice,
                       QIODevice& out, const ProgressHandler& progress) {
    // The readings are gathered before anything is written, since the Patients, which come first
    // in the file, are known only once all records have been seen.
    std::vector<StoredReading> readings;
    table.forEachRecord([&](const MeasurementTable::StoredRecord& record) {
        StoredReading r;
        r.name = QString::fromUtf8(record.name);
        // The callback returns true for a record it skips as well as for one it takes. An empty
        // list of persons lets everyone through.
        if (!choice.persons.isEmpty() && !choice.persons.contains(r.name))
            return true;
        r.day = QDate::fromString(QString::fromLatin1(record.day), Qt::ISODate);
        // Both limits belong to the range: a reading on the day `from` or `to` itself is kept. A
        // day that is no ISO date cannot be placed, so its record is left out and not counted.
        if (!r.day.isValid() || (choice.from && r.day < *choice.from) ||
            (choice.to && r.day > *choice.to))
            return true;
        r.code = record.code;
        r.systolic = record.systolic;
        r.diastolic = record.diastolic;
        r.pulse = record.pulse;
        r.comment = QString::fromUtf8(record.comment);
        readings.push_back(std::move(r));
        return true;
    });

    // The frame of the Bundle is written by hand and only the single entries pass through
    // QJsonDocument, so the whole Bundle never has to exist as one JSON object in memory.
    out.write(
        "{\n  \"resourceType\": \"Bundle\",\n  \"type\": \"collection\",\n  \"timestamp\": \"");
    out.write(withOffset(QDateTime::currentDateTime()).toUtf8());
    out.write("\",\n  \"entry\": [");
    bool first = true;
    // From a person's name to the fullUrl of their Patient. It also tells which persons are
    // written already, so each gets one Patient however many readings they have.
    QHash<QString, QString> subjects;
    for (const StoredReading& r : readings) {
        if (!subjects.contains(r.name)) {
            const Entry patient = patientEntry(r.name);
            subjects.insert(r.name, patient.fullUrl);
            writeEntry(out, first, patient);
        }
    }
    // The medicines of the persons written, as far as they were taken within the days chosen.
    for (auto it = subjects.cbegin(); it != subjects.cend(); ++it) {
        // Only persons with at least one reading chosen are in `subjects`; medicines of anyone
        // else stay out. A side without a limit is given a day far enough away to shut nothing
        // out.
        for (const Medication& medicine : medicationsOf(table, it.key())) {
            if (medicine.takenWithin(choice.from.value_or(QDate(1, 1, 1)),
                                     choice.to.value_or(QDate(9999, 12, 31))))
                writeEntry(out, first, medicationEntry(medicine, it.value()));
        }
    }
    qint64 done = 0;
    const auto total = qint64(readings.size());
    for (const StoredReading& r : readings) {
        for (const Entry& entry : readingEntries(r, subjects.value(r.name), choice.boundaries))
            writeEntry(out, first, entry);
        // `done` is counted only when there is a handler. With 4500 readings it is called at 2000
        // and 4000, not at the end. A false answer stops the work by an exception, with the Bundle
        // in `out` left incomplete.
        if (progress && ++done % kReadingsPerProgress == 0 && !progress(done, total))
            throw WorkCancelled();
    }
    out.write("\n  ]\n}\n");
    return total;
}

qint64 exportFhirFile(const MeasurementTable& table, const FhirExportChoice& choice,
                      const QString& path, const ProgressHandler& progress) {
    // A save by renaming over the table would leave the program writing into a file that
    // is gone.
    if (isTableOrCompanion(table.filePath(), path))
        throw std::runtime_error(tableFileChosenMessage(path).toStdString());
    // QSaveFile writes to a temporary file and puts it at `path` only on commit. When
    // writeFhirBundle() throws, on cancellation for instance, the destructor drops the temporary
    // file and an existing file at `path` stays as it was.
    QSaveFile file(path);
    // Makes the exception and leaves the throwing to the caller. Both texts go into one arg()
    // call, so a "%2" within the path is not taken for a placeholder.
    const auto failed = [&path](const QString& why) {
        return std::runtime_error(ForeignTexts::tr("ファイル「%1」に書き込めませんでした。\n%2")
                                      .arg(QDir::toNativeSeparators(path), why)
                                      .toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    const qint64 count = writeFhirBundle(table, choice, file, progress);
    // An empty text means success; otherwise it is the reason, which goes into the message.
    if (const QString why = commitWhenOnDisk(file); !why.isEmpty())
        throw failed(why);
    return count;
}

// Reading FHIR from elsewhere.
namespace {

// A concept may carry the same meaning in several systems, so all its codings are searched. Only
// the code is compared, not the system.
bool hasCode(const QJsonObject& codeableConcept, const QString& code) {
    for (const QJsonValue& c : codeableConcept.value(u"coding").toArray()) {
        if (c.toObject().value(u"code").toString() == code)
            return true;
    }
    return false;
}

// A pressure in mmHg, or a pulse per minute, as the quantity gives it; empty text when none.
QString valueText(const QJsonObject& quantity) {
    const QJsonValue value = quantity.value(u"value");
    // A missing value or one written as a JSON string gives empty text, which makes an empty cell.
    if (!value.isDouble())
        return {};
    double v = value.toDouble();
    const QString code = quantity.value(u"code").toString();
    // Either field may name the unit. 16 kPa becomes 120.00992 and is rounded to 120; a value in
    // any other unit is taken as it stands.
    if (code == u"kPa" || quantity.value(u"unit").toString() == u"kPa")
        v *= 7.50062;
    return QString::number(qRound(v));
}

// The time an Observation was made, as its wall clock and offset say it. A period stands
// for its middle, so that a morning or an evening written as its whole span lands in the
// same time of day whatever the boundaries of the computer that reads it.
QString effectiveOf(const QJsonObject& observation) {
    // An Observation has one of these forms of time. The first two are passed on as written,
    // offset included.
    if (observation.contains(u"effectiveDateTime"))
        return observation.value(u"effectiveDateTime").toString();
    if (observation.contains(u"effectiveInstant"))
        return observation.value(u"effectiveInstant").toString();
    const QJsonObject period = observation.value(u"effectivePeriod").toObject();
    const QString startText = period.value(u"start").toString();
    const QDateTime start = QDateTime::fromString(startText, Qt::ISODate);
    const QDateTime end = QDateTime::fromString(period.value(u"end").toString(), Qt::ISODate);
    // Without two usable ends in order there is no middle, so the start is passed on. A start
    // shorter than 19 characters, the length of 2026-12-16T04:00:00, is a day without a full time
    // and must not gain one by the halving.
    if (!start.isValid() || !end.isValid() || end < start || startText.size() < 19)
        return startText;
    // From 04:00:00 to 15:59:59 are 43199 seconds; half of them, 21599, lead to 09:59:59. The
    // result keeps the offset of the start.
    return start.addSecs(start.secsTo(end) / 2).toString(Qt::ISODate);
}

// Uses the first name listed. Its full text wins; otherwise the parts are joined with the family
// name in front. A Patient without a name gives empty text, since first() of an empty array is an
// undefined value that turns into an empty object.
QString patientName(const QJsonObject& patient) {
    const QJsonObject name = patient.value(u"name").toArray().first().toObject();
    if (name.contains(u"text"))
        return name.value(u"text").toString();
    QStringList parts;
    for (const QJsonValue& given : name.value(u"given").toArray())
        parts << given.toString();
    if (name.contains(u"family"))
        parts.prepend(name.value(u"family").toString());
    return parts.join(u' ');
}

// What is known so far of one subject at one time, collected from one or more Observations.
// `pressures` records that a pressure Observation was met, even if its values were empty.
struct Gathered {
    QString systolic;
    QString diastolic;
    QString pulse;
    QStringList notes;
    bool pressures = false;
};

// Collects resources through take(), called once per document or line, and then gives the rows.
// Nothing is resolved before rows(), so a Patient may come after the Observations that refer to
// it.
class FhirReader {
public:
    // A Bundle is opened up by recursion, each entry bringing its own fullUrl. Resource types
    // other than these three are passed over.
    void take(const QJsonObject& resource, const QString& fullUrl) {
        const QString type = resource.value(u"resourceType").toString();
        if (type == u"Bundle") {
            for (const QJsonValue& entry : resource.value(u"entry").toArray()) {
                const QJsonObject e = entry.toObject();
                take(e.value(u"resource").toObject(), e.value(u"fullUrl").toString());
            }
        } else if (type == u"Patient") {
            const QString name = patientName(resource);
            // References to a person come in two forms, the entry's fullUrl or "Patient/" with the
            // id, so the name is stored under both. A resource outside a Bundle has no fullUrl and
            // is found by the second only.
            if (!fullUrl.isEmpty())
                names_.insert(fullUrl, name);
            names_.insert(QStringLiteral("Patient/") + resource.value(u"id").toString(), name);
        } else if (type == u"Observation")
            takeObservation(resource);
    }

    // The columns must stay in the order of the roles in fhirLayout(). Rows come in the order in
    // which their subject and time were first met.
    QList<QStringList> rows() const {
        QList<QStringList> rows{{ForeignTexts::tr("日時"), ForeignTexts::tr("最高血圧"),
                                 ForeignTexts::tr("最低血圧"), ForeignTexts::tr("脈拍"),
                                 ForeignTexts::tr("コメント"), ForeignTexts::tr("名前")}};
        for (const auto& [subject, time] : order_) {
            const Gathered& g = gathered_.value({subject, time});
            if (!g.pressures)
                continue; // a pulse alone is no reading
            // A subject with no Patient taken in gives an empty name.
            QString name = names_.value(subject);
            rows.append({time, g.systolic, g.diastolic, g.pulse, g.notes.join(u' '), name});
        }
        return rows;
    }

private:
    using Key = std::pair<QString, QString>;

    // Finds or starts the record for a subject and time. The time is compared as text, so one
    // moment written with two offsets makes two records. The reference holds only until the next
    // insertion into gathered_.
    Gathered& at(const QString& subject, const QString& time) {
        const Key key{subject, time};
        if (!gathered_.contains(key))
            order_.append(key);
        return gathered_[key];
    }

    void takeObservation(const QJsonObject& o) {
        const QString status = o.value(u"status").toString();
        if (status == u"entered-in-error" || status == u"cancelled")
            return;
        const QJsonObject code = o.value(u"code").toObject();
        const QString subject = o.value(u"subject").toObject().value(u"reference").toString();
        const QString time = effectiveOf(o);
        const bool panel =
            hasCode(code, kBloodPressure) || hasCode(code, QStringLiteral("55284-4"));
        const bool systolic = hasCode(code, kSystolic);
        const bool diastolic = hasCode(code, kDiastolic);
        const bool pulse = hasCode(code, kHeartRate);
        // Must come before at(), which would otherwise start a record for a weight or any other
        // unrelated Observation.
        if (!panel && !systolic && !diastolic && !pulse)
            return;
        Gathered& g = at(subject, time);
        // A panel keeps its values in components, possibly the pulse among them; the other
        // Observations have a single value of their own. A later value for the same subject and
        // time replaces an earlier one.
        if (panel) {
            g.pressures = true;
            for (const QJsonValue& c : o.value(u"component").toArray()) {
                const QJsonObject component = c.toObject();
                const QJsonObject cc = component.value(u"code").toObject();
                const QString value = valueText(component.value(u"valueQuantity").toObject());
                if (hasCode(cc, kSystolic))
                    g.systolic = value;
                else if (hasCode(cc, kDiastolic))
                    g.diastolic = value;
                else if (hasCode(cc, kHeartRate))
                    g.pulse = value;
            }
        } else {
            const QString value = valueText(o.value(u"valueQuantity").toObject());
            if (systolic) {
                g.systolic = value;
                g.pressures = true;
            } else if (diastolic) {
                g.diastolic = value;
                g.pressures = true;
            } else
                g.pulse = value;
        }
        for (const QJsonValue& note : o.value(u"note").toArray()) {
            const QString text = note.toObject().value(u"text").toString();
            // A note repeated on the systolic and the diastolic Observation of one measurement
            // appears once in the comment.
            if (!text.isEmpty() && !g.notes.contains(text))
                g.notes << text;
        }
    }

    // From a reference to a person, in either form, to the name.
    QHash<QString, QString> names_;
    QHash<Key, Gathered> gathered_;
    // The keys of gathered_ in order of arrival, because a QHash has no order of its own. at()
    // adds to both together.
    QList<Key> order_;
};

QString notFhirText(const QString& why) {
    return ForeignTexts::tr("ファイルは FHIR の JSON として読めません。\n%1").arg(why);
}

// Made here, thrown by the caller.
std::runtime_error notFhir(const QString& why) {
    return std::runtime_error(notFhirText(why).toStdString());
}

} // namespace

// Tries the text as one JSON document first. Two or more resources on separate lines fail there,
// as JSON allows nothing after the first value, and are then read line by line. The reader has
// taken nothing by then, so no resource counts twice.
QList<QStringList> fhirRows(const QByteArray& json) {
    FhirReader reader;
    QJsonParseError error;
    const QJsonDocument whole = QJsonDocument::fromJson(json, &error);
    if (error.error == QJsonParseError::NoError) {
        if (!whole.isObject())
            throw notFhir(ForeignTexts::tr("JSON のオブジェクトではありません。"));
        reader.take(whole.object(), {});
        return reader.rows();
    }
    // NDJSON: one resource a line.
    qint64 lineNumber = 0;
    for (const QByteArray& line : json.split('\n')) {
        ++lineNumber;
        // Blank lines are allowed, such as the one after a final line break, but they count in the
        // line number of the message.
        if (line.trimmed().isEmpty())
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            throw notFhir(ForeignTexts::tr("%1行目: %2").arg(lineNumber).arg(error.errorString()));
        reader.take(doc.object(), {});
    }
    return reader.rows();
}

// The single header row and the order of the roles repeat what FhirReader::rows() builds; a change
// to one needs the same change to the other.
ImportLayout fhirLayout() {
    ImportLayout layout;
    layout.headerRows = 1;
    layout.roles = {ColumnRole::DayAndTime, ColumnRole::Systolic, ColumnRole::Diastolic,
                    ColumnRole::Pulse,      ColumnRole::Comment,  ColumnRole::Person};
    return layout;
}

// Only the first 4096 bytes are looked at, however many are passed. The opening brace fits NDJSON
// too, where the first line is an object as well.
bool looksLikeFhir(const QByteArray& head) {
    const QByteArray start = head.left(4096);
    return start.trimmed().startsWith('{') && start.contains("\"resourceType\"");
}

} // namespace tolvi::foreign
