// When the table's changes reach the disk: every commit at once, or, during bulk work, a
// stretch of commits at a time, with the log copied into the file under the owner file's
// record.
#include "measurement_table_impl.h"
#include "schema_steps.h"

#include <QtGlobal>

namespace tolvi {
namespace {

QString cannotOpen() {
    return StoreTexts::tr("テーブルを開けません。");
}

} // namespace

// Called by SQLite after each commit, with the write lock released. Takes over from the
// automatic checkpoint so that the owner file says what a checkpoint is doing.
int MeasurementTable::checkpointWhenLogIsLong(void* impl, sqlite3* db, const char* schemaName,
                                              int frames) {
    Impl& table = *static_cast<Impl*>(impl);
    try {
        if (frames < table.framesBeforeCheckpoint) {
            // A log started over (after a checkpoint, or by another program) is recorded
            // with its first commit, so the owner file always names the log in use.
            const QByteArray salts = log_owner::logSalts(db);
            if (salts != table.recordedSalts) {
                log_owner::recordSettled(db, table.ownedLog, 0);
                table.recordedSalts = salts;
            }
            return SQLITE_OK;
        }
        table.checkpoint(db, schemaName);
    } catch (const StoreError& e) {
        // Without the owner file's word no checkpoint runs; the log keeps the readings.
        qWarning("%s", e.what());
    }
    return SQLITE_OK;
}

void MeasurementTable::makeWritable(sqlite::Database& db) {
    db.exec("PRAGMA journal_mode = WAL", cannotOpen());
    // Every post reaches the disk before it returns: a reading is never lost.
    db.exec(d->bulkWork ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL",
            cannotOpen());
    d->ownedLog = db.path();
    sqlite3_wal_hook(db.handle(), checkpointWhenLogIsLong, d.get());
    log_owner::recordSettled(db.handle(), db.path(), 0);
    d->recordedSalts = log_owner::logSalts(db.handle());
    db.setCheckpointOnClose(true);
    migrateSchema(db);
}

void MeasurementTable::setBulkWork(bool on) {
    d->requireOpen();
    if (d->bulkWork == on)
        return;
    d->opened.db->exec(on ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL",
                       StoreTexts::tr("テーブルの設定を変えられません。"));
    d->bulkWork = on;
    d->framesBeforeCheckpoint = on ? kFramesBeforeCheckpointInBulk : kFramesBeforeCheckpoint;
}

bool MeasurementTable::isBulkWork() const {
    return d->bulkWork;
}

void MeasurementTable::flushToDisk() {
    d->requireOpen();
    if (d->ownedLog.isEmpty())
        return; // opened for reading only: nothing was written
    // Syncs the log before copying it, and the file after.
    const int rc = d->checkpoint(d->opened.db->handle(), "main");
    if (rc != SQLITE_OK)
        d->opened.db->fail(rc, StoreTexts::tr("変更をディスクに書き込めません。"));
}

void MeasurementTable::beginTransaction() {
    d->requireOpen();
    d->requireWritable();
    runOnce(d->sql->begin);
}

void MeasurementTable::commit() {
    d->requireOpen();
    runOnce(d->sql->commit);
    d->tableChanged();
}

void MeasurementTable::rollback() {
    d->requireOpen();
    d->tableChanged();
    runOnce(d->sql->rollback);
}

BulkWork::BulkWork(MeasurementTable& table)
    : table_(table)
    , wasOn_(table.isBulkWork()) {
    table_.setBulkWork(true);
}

BulkWork::~BulkWork() {
    try {
        table_.setBulkWork(wasOn_);
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

void BulkWork::makeDurable() {
    table_.flushToDisk();
}

TableTransaction::TableTransaction(MeasurementTable& table)
    : table_(table) {
    table_.beginTransaction();
}

TableTransaction::~TableTransaction() {
    if (done_)
        return;
    try {
        table_.rollback();
    } catch (const std::exception& e) {
        // A destructor may not throw; the failed rollback still must not pass unseen.
        qWarning("%s", e.what());
    }
}

void TableTransaction::commit() {
    table_.commit();
    done_ = true;
}

} // namespace tolvi
