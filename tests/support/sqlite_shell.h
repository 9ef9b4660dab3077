#pragma once

#include <QString>

namespace tolvi::test {

// Runs the sqlite3 shell on the table file in a process of its own, as a user beside the
// program does, and gives what it printed (rows as "field|field|..."). Fails the test
// program when the shell fails.
QString sqliteShell(const QString& tablePath, const QString& sql);

// Every reading as the shell prints it, in key order.
QString shellDump(const QString& tablePath);

} // namespace tolvi::test
