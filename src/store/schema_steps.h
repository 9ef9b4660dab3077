#pragma once

namespace tolvi {

namespace sqlite {
class Database;
}

// Brings a table file of an earlier schema version up to schema::kVersion, in one
// transaction: each step after the file's user_version adds what its version brought (a
// table kept beside the readings), and the readings stay as they are. Runs on every table
// opened for writing; a file already at the version is left untouched. A table opened for
// reading only is never changed: the readers of a later version's tables take a missing
// table as an empty one.
void migrateSchema(sqlite::Database& db);

} // namespace tolvi
