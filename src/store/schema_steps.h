#pragma once

#include <QString>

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

// Adds the steps after version `from` inside the caller's transaction and sets the file's
// version to schema::kVersion; a new file runs them all right after schema::kCreate.
void addSchemaSteps(sqlite::Database& db, int from, const QString& context);

} // namespace tolvi
