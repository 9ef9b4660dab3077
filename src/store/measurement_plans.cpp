/*
 * Reads and writes rows of the 測定計画 table over the connection a MeasurementTable already holds, so
 * that table has to be open, and writable for the two changing functions. Both lookups go through
 * one query routine, which turns stored text into days and times and leaves out rows without a
 * usable period. Writing goes the other way and stores an invalid day or time as NULL.
 */
#include "measurement_plans.h"

#include "measurement_table.h"
#include "sqlite_db.h"
#include "store_texts.h"
#include "table_records.h"

namespace tolvi {
namespace {

const QString kTimeFormat = QStringLiteral("HH:mm");

QString readContext() {
    return StoreTexts::tr("測定計画を読めません。");
}

QString writeContext() {
    return StoreTexts::tr("測定計画を保存できません。");
}

// Asked before the SELECT is prepared, since SQLite refuses to prepare a statement that names a
// missing table.
bool planTableExists(sqlite::Database& db) {
    sqlite::Statement s(db,
                        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '測定計画'",
                        readContext());
    return s.step();
}

QDate dayAt(const sqlite::Statement& s, int column) {
    return s.isNull(column) ? QDate() : table_records::dayOfIsoBytes(s.columnUtf8(column));
}

// Text that is no time, such as 25:00, comes out as the same invalid QTime as NULL.
QTime timeAt(const sqlite::Statement& s, int column) {
    return s.isNull(column) ? QTime() : QTime::fromString(s.columnText(column), kTimeFormat);
}

// A null name reads all the plans; otherwise the name is bound as the one parameter.
std::vector<MeasurementPlan> readPlans(const MeasurementTable& table, const QString* name) {
    sqlite::Database& db = table.connectionInStore(false);
    if (!planTableExists(db))
        return {};
    sqlite::Statement s(
        db,
        name ? "SELECT 氏名, 開始日, 終了日, 受診日, 朝の時刻, 夜の時刻 FROM 測定計画"
               " WHERE 氏名 = ?"
             : "SELECT 氏名, 開始日, 終了日, 受診日, 朝の時刻, 夜の時刻 FROM 測定計画"
               " ORDER BY 氏名",
        readContext());
    if (name)
        s.bind(1, *name);
    std::vector<MeasurementPlan> plans;
    while (s.step()) {
        MeasurementPlan plan{s.columnText(0), dayAt(s, 1),  dayAt(s, 2),
                             dayAt(s, 3),     timeAt(s, 4), timeAt(s, 5)};
        // Equal days pass as a one-day plan, while an end before the start drops the row. An
        // invalid visit or time does not.
        if (plan.start.isValid() && plan.end.isValid() && plan.start <= plan.end)
            plans.push_back(std::move(plan));
    }
    return plans;
}

void bindDay(sqlite::Statement& s, int index, const QDate& day) {
    if (day.isValid())
        s.bind(index, table_records::isoText(day));
    else
        s.bindNull(index);
}

void bindTime(sqlite::Statement& s, int index, const QTime& time) {
    if (time.isValid())
        s.bind(index, time.toString(kTimeFormat));
    else
        s.bindNull(index);
}

} // namespace

std::vector<MeasurementPlan> measurementPlans(const MeasurementTable& table) {
    return readPlans(table, nullptr);
}

std::optional<MeasurementPlan> measurementPlanOf(const MeasurementTable& table,
                                                 const QString& name) {
    // A stored plan that readPlans leaves out looks the same here as no plan.
    std::vector<MeasurementPlan> plans = readPlans(table, &name);
    if (plans.empty())
        return std::nullopt;
    return std::move(plans.front());
}

void writeMeasurementPlan(MeasurementTable& table, const MeasurementPlan& plan) {
    sqlite::Database& db = table.connectionInStore(true);
    // The whole earlier row goes, so a day or time left invalid in the plan becomes NULL instead
    // of keeping its old value.
    sqlite::Statement s(
        db,
        "INSERT OR REPLACE INTO 測定計画"
        " (氏名, 開始日, 終了日, 受診日, 朝の時刻, 夜の時刻) VALUES (?, ?, ?, ?, ?, ?)",
        writeContext());
    s.bind(1, plan.name);
    bindDay(s, 2, plan.start);
    bindDay(s, 3, plan.end);
    bindDay(s, 4, plan.visit);
    bindTime(s, 5, plan.morning);
    bindTime(s, 6, plan.evening);
    s.step();
}

bool removeMeasurementPlan(MeasurementTable& table, const QString& name) {
    sqlite::Database& db = table.connectionInStore(true);
    sqlite::Statement s(db, "DELETE FROM 測定計画 WHERE 氏名 = ?", writeContext());
    s.bind(1, name);
    s.step();
    // SQLite counts the rows of the latest change on the connection, so this is read before any
    // other statement runs there.
    return sqlite3_changes(db.handle()) > 0;
}

} // namespace tolvi
