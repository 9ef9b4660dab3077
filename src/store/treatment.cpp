// A person's medicines and events, in their own tables beside the readings.
#include "treatment.h"

#include "measurement_table.h"
#include "sqlite_db.h"
#include "store_error.h"
#include "store_texts.h"
#include "table_records.h"
#include "table_schema.h"

#include <QByteArray>
#include <sqlite3.h>

namespace tolvi {
namespace {

using table_records::dayOfIsoBytes;
using table_records::isoText;

QString cannotRead() {
    return StoreTexts::tr("服薬と出来事を読めません。");
}

QString cannotSave() {
    return StoreTexts::tr("服薬と出来事を保存できません。");
}

// A table file of version 1, opened for reading only, has neither table.
bool hasTable(sqlite::Database& db, const char* table) {
    // The table name is bound as a value because here it is data in sqlite_master, not an
    // identifier. count(*) yields a row even when nothing matches, so the result of step() needs
    // no check and a missing table reads as 0.
    sqlite::Statement s(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1",
                        cannotRead());
    s.bind(1, QString::fromUtf8(table));
    s.step();
    return s.columnInt(0) > 0;
}

// The stored day, or an invalid day for a text that names none (written by another tool).
QDate storedDay(const sqlite::Statement& s, int column) {
    if (s.isNull(column))
        return {};
    return dayOfIsoBytes(s.columnUtf8(column));
}

// Does not return, so the check functions can carry on after a call as if the condition held. The
// message is the table file's path, then the general failure, then the particular reason.
[[noreturn]] void refuse(const sqlite::Database& db, const QString& why) {
    throw RecordRefusedError(
        (db.path() + QStringLiteral(": ") + sentences(cannotSave(), why)).toStdString());
}

// Builds its message as refuse() does but throws a type of its own, so a caller can tell a key
// already in use from a record that is not acceptable in itself.
[[noreturn]] void duplicate(const sqlite::Database& db, const QString& why) {
    throw DuplicateKeyError(
        (db.path() + QStringLiteral(": ") + sentences(cannotSave(), why)).toStdString());
}

void checkDay(const sqlite::Database& db, const QDate& day) {
    if (!day.isValid())
        refuse(db, StoreTexts::tr("日付がありません。"));
    // QDate itself goes beyond these years. Stored days are compared and sorted as text, which
    // needs a four-digit year: as text, 10000-01-01 would come before 9999-12-31.
    if (day.year() < 1 || day.year() > 9999)
        refuse(db,
               StoreTexts::tr("日付「%1」は扱える範囲の外です。").arg(day.toString(kDateFormat)));
}

// Tests what is about to be written, before any statement runs. Trimming serves only the test: a
// drug of nothing but spaces is refused, while other texts are stored with their spaces as given.
// The dose is not checked and may be empty.
void checkMedication(const sqlite::Database& db, const Medication& m) {
    if (m.name.isEmpty())
        refuse(db, StoreTexts::tr("氏名がありません。"));
    if (m.drug.trimmed().isEmpty())
        refuse(db, StoreTexts::tr("薬の名前がありません。"));
    checkDay(db, m.start);
    if (m.end) {
        checkDay(db, *m.end);
        // An end on the start day itself passes: that medicine was taken for one day.
        if (*m.end < m.start)
            refuse(db, StoreTexts::tr("終了日が開始日より前です。"));
    }
}

void checkEvent(const sqlite::Database& db, const HealthEvent& e) {
    if (e.name.isEmpty())
        refuse(db, StoreTexts::tr("氏名がありません。"));
    if (e.text.trimmed().isEmpty())
        refuse(db, StoreTexts::tr("出来事の内容がありません。"));
    checkDay(db, e.day);
}

// Fills three parameters in a row, from `first`: person, drug, start day. The SQL must number them
// in that order; with `first` = 6 they are ?6, ?7 and ?8.
void bindMedicationKey(sqlite::Statement& s, int first, const Medication& m) {
    s.bind(first, m.name);
    s.bind(first + 1, m.drug);
    s.bind(first + 2, isoText(m.start));
}

// An event's key is its whole row, so these three parameters serve equally as the values to write
// and as the WHERE clause that finds a row.
void bindEvent(sqlite::Statement& s, int first, const HealthEvent& e) {
    s.bind(first, e.name);
    s.bind(first + 1, isoText(e.day));
    s.bind(first + 2, e.text);
}

// An open end is written as NULL, not as an empty text, although the readers accept both.
void bindEnd(sqlite::Statement& s, int index, const std::optional<QDate>& end) {
    if (end)
        s.bind(index, isoText(*end));
    else
        s.bindNull(index);
}

// Runs a write and returns how many rows it touched. sqlite3_changes() belongs to the connection
// and reports its latest finished write, so it must be read straight after step(), before another
// write. An UPDATE counts the rows it matched, even when the new values equal the old ones.
int changesOf(sqlite::Database& db, sqlite::Statement& s) {
    sqlite::StatementScope scope(s);
    s.step();
    return sqlite3_changes(db.handle());
}

} // namespace

namespace {

// The medicines of one person, or of everyone when `name` is nullopt.
std::vector<Medication> medicationsOf(const MeasurementTable& table,
                                      const std::optional<QString>& name) {
    sqlite::Database& db = table.connectionInStore(false);
    std::vector<Medication> medicines;
    // SQLite cannot prepare a SELECT on a table that does not exist, so this test has to come
    // before the statement is made.
    if (!hasTable(db, schema::kMedicationTable))
        return medicines;
    // Both queries return the same columns in the same order, since the loop reads them by
    // position. The person comes last and is read only when everyone is asked for. Sorting the ISO
    // text sorts by day.
    sqlite::Statement s(db,
                        name ? "SELECT 薬, 用量, 開始日, 終了日, 氏名 FROM 服薬 WHERE 氏名 = ?1"
                               " ORDER BY 開始日, 薬"
                             : "SELECT 薬, 用量, 開始日, 終了日, 氏名 FROM 服薬"
                               " ORDER BY 氏名, 開始日, 薬",
                        cannotRead());
    sqlite::StatementScope scope(s);
    // Only the query for one person has a ?1 to bind.
    if (name)
        s.bind(1, *name);
    while (s.step()) {
        Medication m{name ? *name : s.columnText(4), s.columnText(0), s.columnText(1),
                     storedDay(s, 2), std::nullopt};
        // An empty end, as another tool may write it, is an open one.
        const bool open = s.isNull(3) || s.columnUtf8(3).isEmpty();
        // Three outcomes: NULL or an empty text leaves the end open, a day is kept, and any other
        // text gives an end that is present but invalid, which drops the row below rather than
        // passing it off as still taken.
        if (!open)
            m.end = storedDay(s, 3);
        // A row whose days name no day cannot be placed on any period.
        if (!m.start.isValid() || (m.end && !m.end->isValid()))
            continue;
        medicines.push_back(std::move(m));
    }
    return medicines;
}

std::vector<HealthEvent> eventsOf(const MeasurementTable& table,
                                  const std::optional<QString>& name) {
    sqlite::Database& db = table.connectionInStore(false);
    std::vector<HealthEvent> events;
    if (!hasTable(db, schema::kEventTable))
        return events;
    sqlite::Statement s(db,
                        name ? "SELECT 年月日, 内容, 氏名 FROM 出来事 WHERE 氏名 = ?1"
                               " ORDER BY 年月日, 内容"
                             : "SELECT 年月日, 内容, 氏名 FROM 出来事 ORDER BY 氏名, 年月日, 内容",
                        cannotRead());
    sqlite::StatementScope scope(s);
    if (name)
        s.bind(1, *name);
    while (s.step()) {
        HealthEvent e{name ? *name : s.columnText(2), storedDay(s, 0), s.columnText(1)};
        if (e.day.isValid())
            events.push_back(std::move(e));
    }
    return events;
}

} // namespace

// The explicit optional picks the overload in the unnamed namespace; passing `name` as it is would
// call this function again without end. An empty name still filters and does not mean everyone.
std::vector<Medication> medicationsOf(const MeasurementTable& table, const QString& name) {
    return medicationsOf(table, std::optional<QString>(name));
}

std::vector<HealthEvent> eventsOf(const MeasurementTable& table, const QString& name) {
    return eventsOf(table, std::optional<QString>(name));
}

std::vector<Medication> allMedications(const MeasurementTable& table) {
    return medicationsOf(table, std::nullopt);
}

std::vector<HealthEvent> allEvents(const MeasurementTable& table) {
    return eventsOf(table, std::nullopt);
}

// Searches by key alone; the dose and end of `medicine` are ignored and the stored ones returned.
// Unlike the lists, it does not drop a row whose end names no day, so insertMedication() still
// sees that key as taken.
std::optional<Medication> storedMedication(const MeasurementTable& table,
                                           const Medication& medicine) {
    sqlite::Database& db = table.connectionInStore(false);
    if (!medicine.start.isValid() || !hasTable(db, schema::kMedicationTable))
        return std::nullopt;
    sqlite::Statement s(db,
                        "SELECT 薬, 用量, 開始日, 終了日 FROM 服薬"
                        " WHERE 氏名 = ?1 AND 薬 = ?2 AND 開始日 = ?3",
                        cannotRead());
    sqlite::StatementScope scope(s);
    bindMedicationKey(s, 1, medicine);
    // The WHERE clause covers the whole primary key, so there is at most one row to step to.
    if (!s.step())
        return std::nullopt;
    Medication m{medicine.name, s.columnText(0), s.columnText(1), storedDay(s, 2), std::nullopt};
    if (!s.isNull(3) && !s.columnUtf8(3).isEmpty())
        m.end = storedDay(s, 3);
    return m;
}

bool hasEvent(const MeasurementTable& table, const HealthEvent& event) {
    sqlite::Database& db = table.connectionInStore(false);
    if (!event.day.isValid() || !hasTable(db, schema::kEventTable))
        return false;
    sqlite::Statement s(db,
                        "SELECT count(*) FROM 出来事 WHERE 氏名 = ?1 AND 年月日 = ?2 AND 内容 = ?3",
                        cannotRead());
    sqlite::StatementScope scope(s);
    bindEvent(s, 1, event);
    s.step();
    return s.columnInt(0) > 0;
}

void insertMedication(MeasurementTable& table, const Medication& medicine) {
    sqlite::Database& db = table.connectionInStore(true);
    checkMedication(db, medicine);
    // Looked up beforehand so that a key in use gets its own error and message instead of a
    // general failed write.
    if (storedMedication(table, medicine))
        duplicate(db, StoreTexts::tr("同じ薬を同じ日に始めた記録が既にあります。"));
    sqlite::Statement s(db,
                        "INSERT INTO 服薬 (氏名, 薬, 開始日, 用量, 終了日)"
                        " VALUES (?1, ?2, ?3, ?4, ?5)",
                        cannotSave());
    // The key takes ?1 to ?3, which is why the column list names the start day before the dose,
    // unlike the table's own order.
    bindMedicationKey(s, 1, medicine);
    s.bind(4, medicine.dose);
    bindEnd(s, 5, medicine.end);
    changesOf(db, s);
}

bool updateMedication(MeasurementTable& table, const Medication& stored,
                      const Medication& changed) {
    sqlite::Database& db = table.connectionInStore(true);
    checkMedication(db, changed);
    // With an unchanged key the lookup would find the very row being edited. Changing only the
    // dose from 5mg to 10mg therefore skips it; moving the start to a day on which the same drug
    // already has a row throws.
    const bool sameKey =
        stored.name == changed.name && stored.drug == changed.drug && stored.start == changed.start;
    if (!sameKey && storedMedication(table, changed))
        duplicate(db, StoreTexts::tr("同じ薬を同じ日に始めた記録が既にあります。"));
    sqlite::Statement s(db,
                        "UPDATE 服薬 SET 氏名 = ?1, 薬 = ?2, 開始日 = ?3, 用量 = ?4, 終了日 = ?5"
                        " WHERE 氏名 = ?6 AND 薬 = ?7 AND 開始日 = ?8",
                        cannotSave());
    bindMedicationKey(s, 1, changed);
    s.bind(4, changed.dose);
    bindEnd(s, 5, changed.end);
    bindMedicationKey(s, 6, stored);
    // Zero rows means that no medicine has the key of `stored`. Its dose and end play no part in
    // the match.
    return changesOf(db, s) > 0;
}

bool removeMedication(MeasurementTable& table, const Medication& medicine) {
    sqlite::Database& db = table.connectionInStore(true);
    sqlite::Statement s(db, "DELETE FROM 服薬 WHERE 氏名 = ?1 AND 薬 = ?2 AND 開始日 = ?3",
                        cannotSave());
    bindMedicationKey(s, 1, medicine);
    return changesOf(db, s) > 0;
}

void insertEvent(MeasurementTable& table, const HealthEvent& event) {
    sqlite::Database& db = table.connectionInStore(true);
    checkEvent(db, event);
    if (hasEvent(table, event))
        duplicate(db, StoreTexts::tr("同じ日に同じ出来事が既にあります。"));
    sqlite::Statement s(db, "INSERT INTO 出来事 (氏名, 年月日, 内容) VALUES (?1, ?2, ?3)",
                        cannotSave());
    bindEvent(s, 1, event);
    changesOf(db, s);
}

bool updateEvent(MeasurementTable& table, const HealthEvent& stored, const HealthEvent& changed) {
    sqlite::Database& db = table.connectionInStore(true);
    checkEvent(db, changed);
    // An event equal to `stored` would find itself, so it skips the lookup; the UPDATE then still
    // matches its row and the result is true.
    if (!(stored == changed) && hasEvent(table, changed))
        duplicate(db, StoreTexts::tr("同じ日に同じ出来事が既にあります。"));
    sqlite::Statement s(db,
                        "UPDATE 出来事 SET 氏名 = ?1, 年月日 = ?2, 内容 = ?3"
                        " WHERE 氏名 = ?4 AND 年月日 = ?5 AND 内容 = ?6",
                        cannotSave());
    bindEvent(s, 1, changed);
    bindEvent(s, 4, stored);
    return changesOf(db, s) > 0;
}

// The event must match in person, day and text, and a false result means no such row was there.
bool removeEvent(MeasurementTable& table, const HealthEvent& event) {
    sqlite::Database& db = table.connectionInStore(true);
    sqlite::Statement s(db, "DELETE FROM 出来事 WHERE 氏名 = ?1 AND 年月日 = ?2 AND 内容 = ?3",
                        cannotSave());
    bindEvent(s, 1, event);
    return changesOf(db, s) > 0;
}

} // namespace tolvi
