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

} // namespace tolvi::schema
