#pragma once

// The layout of the measurement table inside its SQLite file, shared by the code that
// creates table files and the code that opens them.
namespace tolvi::schema {

// Kept in PRAGMA user_version; a file of a later version is refused, not guessed at.
inline constexpr int kVersion = 3;

inline constexpr const char* kTable = "血圧表";

// Days are ISO text so that the key orders them by day; names sort by SQLite's BINARY
// collation, i.e. by code point. WITHOUT ROWID makes the key the table's own b-tree.
inline constexpr const char* kCreate = "CREATE TABLE 血圧表 ("
                                       " 氏名 TEXT NOT NULL,"
                                       " 年月日 TEXT NOT NULL,"
                                       " 回数 INTEGER NOT NULL,"
                                       " 最高血圧 INTEGER,"
                                       " 最低血圧 INTEGER,"
                                       " 脈拍 INTEGER,"
                                       " コメント TEXT,"
                                       " PRIMARY KEY (氏名, 年月日, 回数)"
                                       ") WITHOUT ROWID;"
                                       "PRAGMA user_version = 1;";

// Version 2: a person's medicines and events, beside the readings. Keyed like the readings
// by person first; a medicine by its drug and the day it started (the same drug started twice
// on one day is one medicine: a change of dose starts on a day of its own), an event by its
// whole self (the same text twice on one day says nothing more). Days as the readings' ISO
// text; 終了日 NULL while the medicine is taken.
inline constexpr const char* kMedicationTable = "服薬";
inline constexpr const char* kEventTable = "出来事";
inline constexpr const char* kCreateTreatment = "CREATE TABLE IF NOT EXISTS 服薬 ("
                                                " 氏名 TEXT NOT NULL,"
                                                " 薬 TEXT NOT NULL,"
                                                " 用量 TEXT NOT NULL DEFAULT '',"
                                                " 開始日 TEXT NOT NULL,"
                                                " 終了日 TEXT,"
                                                " PRIMARY KEY (氏名, 薬, 開始日)"
                                                ") WITHOUT ROWID;"
                                                "CREATE TABLE IF NOT EXISTS 出来事 ("
                                                " 氏名 TEXT NOT NULL,"
                                                " 年月日 TEXT NOT NULL,"
                                                " 内容 TEXT NOT NULL,"
                                                " PRIMARY KEY (氏名, 年月日, 内容)"
                                                ") WITHOUT ROWID;";

// Version 3: a person's measurement week (see measurement_plans.h), one a person; days as
// yyyy-mm-dd, times as HH:MM.
inline constexpr const char* kCreatePlans = "CREATE TABLE IF NOT EXISTS 測定計画 ("
                                            " 氏名 TEXT NOT NULL PRIMARY KEY,"
                                            " 開始日 TEXT NOT NULL,"
                                            " 終了日 TEXT NOT NULL,"
                                            " 受診日 TEXT,"
                                            " 朝の時刻 TEXT,"
                                            " 夜の時刻 TEXT)";

} // namespace tolvi::schema
