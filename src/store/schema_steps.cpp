#include "schema_steps.h"

#include "sqlite_db.h"
#include "store_error.h"
#include "store_texts.h"
#include "table_schema.h"

#include <QByteArray>
#include <vector>

namespace tolvi {
namespace {

struct SchemaStep {
    // The version the file has once the step is made.
    int version;
    // What the step adds; CREATE TABLE IF NOT EXISTS, so that a step begun by another
    // copy of the program is made once.
    const char* sql;
};

// In the order of their versions; the last one's version is schema::kVersion.
const std::vector<SchemaStep>& schemaSteps() {
    static const std::vector<SchemaStep> steps = {
        {1, ""},
        {2, schema::kCreateTreatment},
        {3, schema::kCreatePlans},
    };
    return steps;
}

int storedVersion(sqlite::Database& db, const QString& context) {
    sqlite::Statement version(db, "PRAGMA user_version", context);
    version.step();
    return version.columnInt(0);
}

} // namespace

void addSchemaSteps(sqlite::Database& db, int from, const QString& context) {
    for (const SchemaStep& step : schemaSteps()) {
        if (step.version > from && step.sql[0] != '\0')
            db.exec(step.sql, context);
    }
    if (from < schema::kVersion)
        db.exec(
            QByteArray("PRAGMA user_version = " + QByteArray::number(schema::kVersion)).constData(),
            context);
}

void migrateSchema(sqlite::Database& db) {
    static_assert(schema::kVersion >= 1);
    const QString context = StoreTexts::tr("テーブルを新しい形式にできません。");
    if (storedVersion(db, context) >= schema::kVersion)
        return;
    // IMMEDIATE: a second copy migrating at the same moment waits, then finds it done.
    db.exec("BEGIN IMMEDIATE", context);
    try {
        addSchemaSteps(db, storedVersion(db, context), context);
        db.exec("COMMIT", context);
    } catch (...) {
        // The step's own failure is the one to report; a failed rollback ends with the
        // connection, which SQLite then rolls back.
        try {
            db.exec("ROLLBACK", context);
        } catch (const StoreError&) {
        }
        throw;
    }
}

} // namespace tolvi
