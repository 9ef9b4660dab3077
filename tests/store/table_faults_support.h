#pragma once

#include <QString>

namespace tolvi::test {

// Readings numbered from `from` on: person "名前<i % 5>", one day each from 2000-01-01.
// Posted in one transaction into the table in `folder`, which is closed cleanly after.
void fillTable(const QString& folder, int from, int count);
// The same in a child that is killed before it closes the table, as a crash would: the
// readings then live only in the log beside the table. Throws when the child did not die.
void fillTableThenCrash(const QString& folder, int from, int count);
// The table's path in `folder`.
QString tablePath(const QString& folder);
// PRAGMA integrity_check of the file, read through its own connection: "ok" when sound.
QString integrity(const QString& path);
// Whether readings from..from+count-1 are all in the table, each exactly as posted.
QString missingReadings(const QString& folder, int from, int count);

} // namespace tolvi::test
