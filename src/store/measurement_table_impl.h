#pragma once

// The state behind MeasurementTable, shared by the files that implement its parts.

#include "log_owner.h"
#include "measurement_table.h"
#include "table_opening.h"
#include "table_records.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tolvi {

using namespace table_records;

struct MeasurementTable::Impl {
    QString folder;
    QString tableName;

    // The connection and what the open found; the reason it refuses changes is part of
    // every refusal. Statements go before the connection they were prepared on.
    OpenedTable opened;
    std::unique_ptr<Statements> sql;
    // The table path whose log this connection writes and vouches for in the owner file,
    // and the log's salts as last recorded there.
    QString ownedLog;
    QByteArray recordedSalts;
    // Log frames after which a commit copies the log into the file; raised for bulk work.
    int framesBeforeCheckpoint = kFramesBeforeCheckpoint;
    bool bulkWork = false;

    std::optional<Row> current;
    bool eof = true;

    // The name of the last insert() and its UTF-8 bytes.
    QString insertedName;
    QByteArray insertedNameUtf8;
    bool bof = true;

    enum class Mode { Browse, Append, Edit };
    Mode mode = Mode::Browse;
    Row pending;
    Row originalKey;

    // The count stays valid while the file's data version, which changes when another
    // connection writes, stays the same.
    mutable std::optional<qint64> count;
    mutable qint64 countVersion = -1;

    // Records beyond the current one fetched by the last next() or prior(), nearest first,
    // so a walk runs one query per batch instead of one per record. Any other move and
    // any change made through this table drop them; like any read they are a snapshot of
    // the moment they were fetched.
    std::vector<Row> ahead;
    std::size_t aheadAt = 0;
    bool aheadForward = true;
    int batch = 1;

    void forgetAhead() {
        ahead.clear();
        aheadAt = 0;
        batch = 1;
    }

    void tableChanged() {
        count.reset();
        forgetAhead();
    }

    // Moves the current record one step; false when there is none in that direction.
    bool step(bool forward) {
        if (aheadForward == forward && aheadAt < ahead.size()) {
            current = std::move(ahead[aheadAt++]);
            return true;
        }
        // Batches grow while a walk goes on, so a single step after a locate stays cheap.
        const int size = aheadForward == forward ? std::min(batch * 4, 256) : 1;
        forgetAhead();
        batch = size;
        aheadForward = forward;
        sqlite::Statement& s = forward ? sql->next : sql->prior;
        sqlite::StatementScope scope(s);
        bindKey(s, 1, *current);
        s.bind(4, size);
        while (s.step())
            ahead.push_back(readRow(s));
        if (ahead.empty())
            return false;
        current = std::move(ahead[0]);
        aheadAt = 1;
        return true;
    }

    // The record next to `key` in that direction, without moving.
    std::optional<Row> neighbour(const Row& key, bool forward) {
        sqlite::Statement& s = forward ? sql->next : sql->prior;
        bindKey(s, 1, key);
        s.bind(4, 1);
        return fetchOne(s);
    }

    QString path() const { return opened.db ? opened.db->path() : QString(); }

    // Copies the log into the file, the owner file saying so before and after; returns
    // SQLite's result. Throws StoreError when the owner file cannot be written.
    int checkpoint(sqlite3* connection, const char* schemaName) {
        log_owner::recordCheckpointing(connection, ownedLog);
        int copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(connection, schemaName, SQLITE_CHECKPOINT_PASSIVE,
                                                 nullptr, &copied);
        log_owner::recordSettled(connection, ownedLog, std::max(copied, 0));
        recordedSalts = log_owner::logSalts(connection);
        return rc;
    }

    [[noreturn]] void fail(const QString& what) const {
        throw StoreError((path() + QStringLiteral(": ") + what).toStdString());
    }

    [[noreturn]] void refuseValue(const QString& what) const {
        throw RecordRefusedError((path() + QStringLiteral(": ") + what).toStdString());
    }

    void requireOpen() const {
        if (!opened.db)
            throw StoreError(
                (folder + QStringLiteral(": ") + StoreTexts::tr("テーブルが開いていません。"))
                    .toStdString());
    }

    void requireWritable() const {
        if (opened.check)
            fail(sentences(StoreTexts::tr("変更を保存できません。"),
                           StoreTexts::tr("テーブルを確かめている途中です。")));
        if (!opened.readOnlyReason.isEmpty())
            fail(sentences(StoreTexts::tr("変更を保存できません。"), opened.readOnlyReason));
    }

    void requireBrowsing() const {
        requireOpen();
        if (mode != Mode::Browse)
            fail(StoreTexts::tr("記録の追加または修正が終わっていません。"));
    }

    const Row* visibleRow() const {
        if (mode != Mode::Browse)
            return &pending;
        return current ? &*current : nullptr;
    }

    Field fieldNamed(const QString& name) const {
        const auto f = fieldFor(name);
        if (!f) {
            throw StoreError(((opened.db ? path() : tableName) + QStringLiteral(": ") +
                              StoreTexts::tr("項目「%1」はありません。").arg(name))
                                 .toStdString());
        }
        return *f;
    }

    void moveTo(std::optional<Row> row) {
        forgetAhead();
        current = std::move(row);
        eof = bof = !current.has_value();
    }

    Value& pendingField(const QString& name) {
        requireOpen();
        const Field f = fieldNamed(name);
        if (mode == Mode::Browse)
            fail(
                StoreTexts::tr("項目「%1」に書き込めません。記録が追加中でも修正中でもありません。")
                    .arg(name));
        return at(pending, f);
    }
};

} // namespace tolvi
