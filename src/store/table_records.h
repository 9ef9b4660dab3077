#pragma once

// The measurement table's rows as the program holds them between the file and its callers,
// and the statements the table runs: shared by the parts of the table, not for its callers.

#include "measurement.h"
#include "sqlite_db.h"
#include "store_error.h"
#include "store_texts.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <tuple>
#include <variant>

namespace tolvi::table_records {

enum class Field { Name, Date, Code, Systolic, Diastolic, Pulse, Comment };

// SQLite's own default: about 4 MB of log before it is copied into the file.
inline constexpr int kFramesBeforeCheckpoint = 1000;
// During bulk work: about 64 MB, so a large import copies its pages once or twice.
inline constexpr int kFramesBeforeCheckpointInBulk = 16'000;
inline constexpr int kFieldCount = 7;
enum class Kind { Text, Day, Integer };

// A field's value: monostate for NULL or never assigned; a day is held as its stored ISO
// text, so a key read from the file is bound back exactly as it is stored.
using Value = std::variant<std::monostate, QString, int>;
using Row = std::array<Value, kFieldCount>;

inline Kind kindOf(Field f) {
    switch (f) {
    case Field::Name:
    case Field::Comment:
        return Kind::Text;
    case Field::Date:
        return Kind::Day;
    default:
        return Kind::Integer;
    }
}

inline std::optional<Field> fieldFor(const QString& name) {
    static const std::array<const QString*, kFieldCount> names = {
        &field::name,      &field::date,  &field::code,   &field::systolic,
        &field::diastolic, &field::pulse, &field::comment};
    for (int i = 0; i < kFieldCount; ++i) {
        if (*names[static_cast<std::size_t>(i)] == name)
            return static_cast<Field>(i);
    }
    return std::nullopt;
}

inline Value& at(Row& row, Field f) {
    return row[static_cast<std::size_t>(f)];
}
inline const Value& at(const Row& row, Field f) {
    return row[static_cast<std::size_t>(f)];
}

// "yyyy-MM-dd" for a day of the years 1 to 9999, the form the table stores.
inline std::array<char, 10> isoBytes(const QDate& date) {
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    auto digits = [](char* at, int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            at[i] = static_cast<char>('0' + value % 10);
    };
    std::array<char, 10> text{};
    digits(text.data(), year, 4);
    text[4] = '-';
    digits(text.data() + 5, month, 2);
    text[7] = '-';
    digits(text.data() + 8, day, 2);
    return text;
}

// The day of a stored "yyyy-MM-dd", read digit by digit; any other text as QDate reads an
// ISO date (an invalid day for what is not one).
inline QDate dayOfIsoBytes(QByteArrayView text) {
    const auto digit = [&text](qsizetype i) {
        const char c = text[i];
        return c >= '0' && c <= '9' ? c - '0' : -1;
    };
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        int values[8];
        const qsizetype at[8] = {0, 1, 2, 3, 5, 6, 8, 9};
        bool digits = true;
        for (int i = 0; i < 8; ++i)
            digits = digits && (values[i] = digit(at[i])) >= 0;
        if (digits)
            return QDate(values[0] * 1000 + values[1] * 100 + values[2] * 10 + values[3],
                         values[4] * 10 + values[5], values[6] * 10 + values[7]);
    }
    return QDate::fromString(QString::fromUtf8(text), Qt::ISODate);
}

inline QString isoText(const QDate& date) {
    return date.toString(Qt::ISODate);
}

// What the program was doing when a statement fails, in the program's language; asked for
// when the table opens, after the language was chosen.
inline QString reading() {
    return StoreTexts::tr("テーブルを読めません。");
}
inline QString posting() {
    return StoreTexts::tr("記録を保存できません。");
}
inline QString removing() {
    return StoreTexts::tr("記録を削除できません。");
}

// Distinct comments decoded once while a person's readings are read.
inline constexpr qsizetype kCommentsKept = 4096;

inline const std::string kColumns = "氏名, 年月日, 回数, 最高血圧, 最低血圧, 脈拍, コメント";
inline const std::string kKeyOrder = " ORDER BY 氏名, 年月日, 回数";
inline const std::string kKeyOrderDesc = " ORDER BY 氏名 DESC, 年月日 DESC, 回数 DESC";
inline const std::string kSelect = "SELECT " + kColumns + " FROM 血圧表";

// Readings added by insertMany, one statement (MeasurementTable's kReadingsPerInsert).
inline constexpr int kRowsPerInsert = 32;

inline std::string insertRowsSql(int rows) {
    std::string sql = "INSERT INTO 血圧表 (" + kColumns + ") VALUES ";
    for (int i = 0; i < rows; ++i)
        sql += i == 0 ? "(?, ?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?, ?)";
    return sql;
}

inline Row readRow(const sqlite::Statement& s) {
    Row row;
    for (int i = 0; i < kFieldCount; ++i) {
        Value& v = row[static_cast<std::size_t>(i)];
        if (s.isNull(i))
            v = std::monostate{};
        else if (kindOf(static_cast<Field>(i)) == Kind::Integer)
            v = s.columnInt(i);
        else
            v = s.columnText(i);
    }
    return row;
}

inline void bindValue(sqlite::Statement& s, int index, const Value& v) {
    if (const auto* text = std::get_if<QString>(&v))
        s.bind(index, *text);
    else if (const auto* number = std::get_if<int>(&v))
        s.bind(index, *number);
    else
        s.bindNull(index);
}

// Binds name, day and code of `row` to parameters first..first+2.
inline void bindKey(sqlite::Statement& s, int first, const Row& row) {
    bindValue(s, first, at(row, Field::Name));
    bindValue(s, first + 1, at(row, Field::Date));
    bindValue(s, first + 2, at(row, Field::Code));
}

inline Measurement toMeasurement(const Row& row) {
    auto text = [&](Field f) {
        const auto* t = std::get_if<QString>(&at(row, f));
        return t != nullptr ? *t : QString();
    };
    auto number = [&](Field f) {
        const auto* n = std::get_if<int>(&at(row, f));
        return n != nullptr ? *n : 0;
    };
    Measurement m;
    m.name = text(Field::Name);
    m.date = QDate::fromString(text(Field::Date), Qt::ISODate);
    m.timeOfDay = timeOfDayOfStoredCode(number(Field::Code));
    m.systolic = number(Field::Systolic);
    m.diastolic = number(Field::Diastolic);
    m.pulse = number(Field::Pulse);
    m.comment = text(Field::Comment);
    return m;
}

// The statements the table runs, prepared once when it opens.
struct Statements {
    explicit Statements(sqlite::Database& db)
        : first(db, (kSelect + kKeyOrder + " LIMIT 1").c_str(), reading())
        , last(db, (kSelect + kKeyOrderDesc + " LIMIT 1").c_str(), reading())
        , next(db,
               (kSelect + " WHERE (氏名, 年月日, 回数) > (?1, ?2, ?3)" + kKeyOrder + " LIMIT ?4")
                   .c_str(),
               reading())
        , prior(
              db,
              (kSelect + " WHERE (氏名, 年月日, 回数) < (?1, ?2, ?3)" + kKeyOrderDesc + " LIMIT ?4")
                  .c_str(),
              reading())
        , locate(db, (kSelect + " WHERE 氏名 = ?1 AND 年月日 = ?2 AND 回数 = ?3").c_str(),
                 reading())
        , count(db, "SELECT count(*) FROM 血圧表", reading())
        , dataVersion(db, "PRAGMA data_version", reading())
        , firstName(db, "SELECT 氏名 FROM 血圧表 ORDER BY 氏名 LIMIT 1", reading())
        , nextName(db, "SELECT 氏名 FROM 血圧表 WHERE 氏名 > ?1 ORDER BY 氏名 LIMIT 1", reading())
        // The name is the one asked for, so it is not read back.
        , readings(db,
                   "SELECT 年月日, 回数, 最高血圧, 最低血圧, 脈拍, コメント FROM 血圧表"
                   " WHERE 氏名 = ?1 ORDER BY 年月日 DESC, 回数 DESC",
                   reading())
        , all(db, (kSelect + kKeyOrder).c_str(), reading())
        , insert(
              db,
              ("INSERT INTO 血圧表 (" + kColumns + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)").c_str(),
              posting())
        , insertMany(db, insertRowsSql(kRowsPerInsert).c_str(), posting())
        , update(db,
                 "UPDATE 血圧表 SET 氏名 = ?1, 年月日 = ?2, 回数 = ?3, 最高血圧 = ?4,"
                 " 最低血圧 = ?5, 脈拍 = ?6, コメント = ?7"
                 " WHERE 氏名 = ?8 AND 年月日 = ?9 AND 回数 = ?10",
                 posting())
        , remove(db, "DELETE FROM 血圧表 WHERE 氏名 = ?1 AND 年月日 = ?2 AND 回数 = ?3", removing())
        , begin(db, "BEGIN IMMEDIATE", StoreTexts::tr("変更のまとまりを始められません。"))
        , commit(db, "COMMIT", StoreTexts::tr("変更を確定できません。"))
        , rollback(db, "ROLLBACK", StoreTexts::tr("変更を取り消せません。")) {}

    sqlite::Statement first, last, next, prior, locate, count, dataVersion, firstName, nextName,
        readings, all;
    sqlite::Statement insert, insertMany, update, remove;
    sqlite::Statement begin, commit, rollback;
};

// Runs a statement expected to give at most one row; the row, or nothing.
inline std::optional<Row> fetchOne(sqlite::Statement& s) {
    sqlite::StatementScope scope(s);
    if (!s.step())
        return std::nullopt;
    return readRow(s);
}

// Runs a statement that changes the table; the number of rows it changed.
inline int change(sqlite::Database& db, sqlite::Statement& s) {
    sqlite::StatementScope scope(s);
    s.step();
    return sqlite3_changes(db.handle());
}

inline void runOnce(sqlite::Statement& s) {
    sqlite::StatementScope scope(s);
    s.step();
}

} // namespace tolvi::table_records
