/*
 * Keeps a cursor over the readings of one table file, with a buffer for the record being entered
 * or changed. Opening fills d->opened, and use() then prepares the statements and puts the cursor
 * on the first record. The cursor holds a copy of one row, and each move fetches another by query.
 * append() or edit() fills the pending row, setField() changes it, and post() writes it or
 * cancel() drops it. close() ends the check, the statements and the connection in that order and
 * keeps the log's owner file in step.
 */
#include "measurement_table.h"

#include "log_owner.h"
#include "measurement_table_impl.h"
#include "schema_steps.h"
#include "sqlite_db.h"
#include "store_error.h"
#include "store_texts.h"
#include "table_check.h"
#include "table_files.h"
#include "table_opening.h"
#include "table_schema.h"
#include "texts_by_bytes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <sqlite3.h>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <variant>

namespace tolvi {

MeasurementTable::MeasurementTable()
    : d(std::make_unique<Impl>()) {}

// Goes through close() because the owner file has to be updated around the closing of the
// connection.
MeasurementTable::~MeasurementTable() {
    close();
}

void MeasurementTable::setDatabaseName(const QString& folder) {
    d->folder = folder;
}
QString MeasurementTable::databaseName() const {
    return d->folder;
}
void MeasurementTable::setTableName(const QString& fileName) {
    d->tableName = fileName;
}
QString MeasurementTable::tableName() const {
    return d->tableName;
}

QString MeasurementTable::filePath() const {
    // An existing file whose name differs in case is taken before a path is put together.
    // Otherwise the folders /data and /data/ both lead to the same path.
    if (const auto found = findFileIgnoringCase(d->folder, d->tableName))
        return *found;
    if (d->folder.isEmpty())
        return d->tableName;
    return d->folder.endsWith(QLatin1Char('/')) ? d->folder + d->tableName
                                                : d->folder + QLatin1Char('/') + d->tableName;
}

void MeasurementTable::open() {
    openTable(false, {});
}

void MeasurementTable::openWhileChecking(std::function<void()> checkEnded) {
    openTable(true, std::move(checkEnded));
}

void MeasurementTable::openTable(bool checkBeside, std::function<void()> checkEnded) {
    // A second call changes nothing, even when the folder or table name has been set anew since.
    if (isOpen())
        return;
    const QString path = filePath();
    if (d->tableName.isEmpty())
        refuseOpen(path, StoreTexts::tr("テーブル名が指定されていません。"));
    // When this throws, d->opened has not been assigned and the table still counts as closed.
    d->opened = openTableFile(path, d->folder, checkBeside, std::move(checkEnded));
    use();
}

// Runs after opening and again after the check's verdict, each time with d->opened newly filled.
void MeasurementTable::use() {
    // A table that cannot be used stops its check and leaves nothing behind.
    auto dropOnFailure = qScopeGuard([this] {
        // The statements were prepared on the connection in d->opened, so they go first.
        d->sql.reset();
        d->opened = OpenedTable();
    });
    // While a check is attached the file is not made writable; waitForCheck() comes back here once
    // the verdict has been taken.
    if (d->opened.isWritable() && !d->opened.check) {
        makeWritable(*d->opened.db);
        d->opened.settle();
    }
    d->sql = std::make_unique<Statements>(*d->opened.db);
    d->mode = Impl::Mode::Browse;
    d->tableChanged();
    if (d->opened.damaged) {
        const QString shown = QLocale().toString(recordCount());
        const QString kept =
            d->opened.leftOutRows == 0
                ? StoreTexts::tr("読める%1件の記録だけを表示します。").arg(shown)
                : StoreTexts::tr("読める%1件を表示します。壊れた行 %2件は除きました。")
                      .arg(shown, QLocale().toString(d->opened.leftOutRows));
        d->opened.notices.append(
            d->path() + QStringLiteral(": ") +
            sentences(StoreTexts::tr("ファイルが壊れています。このファイルには何も"
                                     "書き込んでいません。"),
                      sentences(kept, StoreTexts::tr("変更は保存できません。"))));
    }
    // Needs the statements and the Browse mode set above.
    first();
    dropOnFailure.dismiss();
}

void MeasurementTable::startCheck() {
    if (d->opened.check)
        d->opened.check->start();
}

bool MeasurementTable::isChecking() const {
    return d->opened.check != nullptr;
}

// Ends in use(), so the cursor comes back on the first record and the mode on Browse, whatever
// they were before.
void MeasurementTable::waitForCheck() {
    if (!d->opened.check)
        return;
    const QString verdict = d->opened.check->verdict();
    // Whatever goes wrong from here leaves the table closed, never half writable.
    auto closeOnFailure = qScopeGuard([this] { close(); });
    // The connection is handed over next, so statements prepared on it are dropped first; use()
    // prepares new ones.
    d->sql.reset();
    takeCheckVerdict(d->opened, verdict);
    use();
    closeOnFailure.dismiss();
}

// Also works on a table that is not open, where it just resets the state.
void MeasurementTable::close() {
    d->opened.check.reset();
    // Emptied as it is taken, so that a second close() finds no log to record.
    const QString owned = std::exchange(d->ownedLog, QString());
    if (d->opened.db && !owned.isEmpty()) {
        // Closing the last connection copies the log into the table file.
        try {
            // Written before the copying starts: if that is cut short, judgeLog() finds the
            // checkpointing state and still accepts the log as the table's own.
            log_owner::recordCheckpointing(d->opened.db->handle(), owned);
        } catch (const StoreError& e) {
            qWarning("%s", e.what());
            // Without that record an interrupted copy could not be recognised, so the log is left
            // uncopied.
            d->opened.db->setCheckpointOnClose(false);
        }
    }
    // SQLite cannot finish closing a connection while prepared statements on it remain.
    d->sql.reset();
    d->opened = OpenedTable();
    if (!owned.isEmpty()) {
        try {
            // Looked at after the connection is gone, when the log may have been removed with it.
            // A log that remains gets a settled record; without one the owner file has nothing to
            // vouch for.
            if (QFileInfo::exists(log_owner::logPath(owned)))
                log_owner::recordSettledAfterClose(owned);
            else
                log_owner::forget(owned);
        } catch (const StoreError& e) {
            // Logged and not thrown, since the destructor also comes through here.
            qWarning("%s", e.what());
        }
    }
    d->recordedSalts.clear();
    d->bulkWork = false;
    d->framesBeforeCheckpoint = kFramesBeforeCheckpoint;
    d->current.reset();
    d->pending = Row{};
    d->mode = Impl::Mode::Browse;
    // A closed table is at both ends at once, so a loop that runs until eof or bof stops
    // immediately.
    d->eof = d->bof = true;
    d->tableChanged();
}

bool MeasurementTable::isReadOnly() const {
    return isOpen() && !d->opened.readOnlyReason.isEmpty();
}

bool MeasurementTable::isDamaged() const {
    return isOpen() && d->opened.damaged;
}

// The checks come before the connection is handed out, so a caller such as writeMeasurementPlan()
// fails before it prepares its statement.
sqlite::Database& MeasurementTable::connectionInStore(bool toWrite) const {
    d->requireOpen();
    if (toWrite)
        d->requireWritable();
    return *d->opened.db;
}

QStringList MeasurementTable::openNotices() const {
    return d->opened.notices;
}

bool MeasurementTable::isOpen() const {
    return d->opened.db != nullptr;
}

void MeasurementTable::first() {
    d->requireBrowsing();
    d->moveTo(fetchOne(d->sql->first));
    // True although the cursor may stand on a record; last() sets eof in the same way.
    d->bof = true;
}

void MeasurementTable::last() {
    d->requireBrowsing();
    d->moveTo(fetchOne(d->sql->last));
    d->eof = true;
}

void MeasurementTable::next() {
    d->requireBrowsing();
    // With no record to step from, the move starts at the first one. bof is cleared again because
    // the cursor moved forward.
    if (!d->current) {
        first();
        d->bof = false;
        return;
    }
    // eof turns true when a step finds nothing, not on reaching the last record. With three
    // records, first() and two calls of next() leave it false, and the third call sets it.
    if (d->step(true))
        d->bof = d->eof = false;
    else
        d->eof = true;
}

void MeasurementTable::prior() {
    d->requireBrowsing();
    if (!d->current) {
        last();
        d->eof = false;
        return;
    }
    if (d->step(false))
        d->bof = d->eof = false;
    else
        d->bof = true;
}

bool MeasurementTable::eof() const {
    return d->eof;
}
bool MeasurementTable::bof() const {
    return d->bof;
}
bool MeasurementTable::hasCurrentRecord() const {
    return d->current.has_value();
}

QString MeasurementTable::fieldText(const QString& fieldName) const {
    const Field f = d->fieldNamed(fieldName);
    const Row* row = d->visibleRow();
    if (row == nullptr)
        return {};
    const Value& v = at(*row, f);
    if (const auto* number = std::get_if<int>(&v))
        return QString::number(*number);
    // Days are stored in ISO form, so 2024-05-01 is returned as 2024/05/01. A field without a
    // value gives the same empty text as an empty string.
    if (const auto* text = std::get_if<QString>(&v))
        return kindOf(f) == Kind::Day ? shownDayText(*text) : *text;
    return {};
}

int MeasurementTable::fieldInt(const QString& fieldName) const {
    const Field f = d->fieldNamed(fieldName);
    const Row* row = d->visibleRow();
    if (row == nullptr)
        return 0;
    const Value& v = at(*row, f);
    if (const auto* number = std::get_if<int>(&v))
        return *number;
    const auto* text = std::get_if<QString>(&v);
    // No value and empty text both read as 0, so a caller cannot tell them from a stored 0.
    if (text == nullptr || text->isEmpty())
        return 0;
    bool ok = false;
    const int value = text->toInt(&ok);
    // A day is refused even when its stored text happens to parse as a number, such as 20240501.
    if (!ok || kindOf(f) == Kind::Day)
        d->fail(StoreTexts::tr("項目「%1」の値「%2」は整数ではありません。").arg(fieldName, *text));
    return value;
}

void MeasurementTable::setField(const QString& fieldName, const QString& text) {
    Value& v = d->pendingField(fieldName);
    const Field f = *fieldFor(fieldName);
    switch (kindOf(f)) {
    case Kind::Text:
        // Kept exactly as given: spaces stay, and empty text is stored as text, unlike in the
        // other two kinds, where it clears the field.
        v = text;
        return;
    case Kind::Day: {
        if (text.isEmpty()) {
            v = std::monostate{};
            return;
        }
        const QDate date = QDate::fromString(text, kDateFormat);
        if (!date.isValid())
            d->refuseValue(StoreTexts::tr("「%1」は日付ではありません。").arg(text));
        // Handed to the date overload, which checks the year and makes the stored form.
        setField(fieldName, date);
        return;
    }
    case Kind::Integer: {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            v = std::monostate{};
            return;
        }
        // Also false for a number beyond the range of int, such as 3000000000.
        bool ok = false;
        const int value = trimmed.toInt(&ok);
        if (!ok)
            d->refuseValue(
                StoreTexts::tr("項目「%1」に「%2」は入りません。整数ではないか、大きすぎます。")
                    .arg(fieldName, text));
        v = value;
        return;
    }
    }
}

void MeasurementTable::setField(const QString& fieldName, const QDate& date) {
    Value& v = d->pendingField(fieldName);
    const Field f = *fieldFor(fieldName);
    // Comes before the kinds are told apart, so an invalid date clears a field of any kind.
    if (!date.isValid()) {
        v = std::monostate{};
        return;
    }
    // The yyyy/MM/dd form has room for four digits of year, so 9999 passes and 10000 is refused.
    if (date.year() < 1 || date.year() > 9999)
        d->refuseValue(
            StoreTexts::tr("日付「%1」は扱える範囲の外です。").arg(date.toString(kDateFormat)));
    switch (kindOf(f)) {
    case Kind::Day:
        v = isoText(date);
        return;
    case Kind::Text:
        v = date.toString(kDateFormat);
        return;
    case Kind::Integer:
        d->fail(StoreTexts::tr("項目「%1」に日付は入りません。").arg(fieldName));
    }
}

void MeasurementTable::setField(const QString& fieldName, int value) {
    Value& v = d->pendingField(fieldName);
    switch (kindOf(*fieldFor(fieldName))) {
    case Kind::Integer:
        v = value;
        return;
    case Kind::Text:
        v = QString::number(value);
        return;
    case Kind::Day:
        d->fail(StoreTexts::tr("項目「%1」に整数は入りません。").arg(fieldName));
    }
}

// The current record stays as it is, so cancel() leads back to it. Whether the table can be
// written is not asked until post().
void MeasurementTable::append() {
    d->requireBrowsing();
    d->pending = Row{};
    d->mode = Impl::Mode::Append;
}

void MeasurementTable::edit() {
    d->requireOpen();
    // A record already being entered or changed keeps the fields set so far.
    if (d->mode != Impl::Mode::Browse)
        return;
    if (!d->current)
        d->fail(StoreTexts::tr("修正する記録がありません。"));
    d->pending = *d->current;
    // The update finds its row by the key from before the change, so name, day and time of day can
    // be edited too.
    d->originalKey = *d->current;
    d->mode = Impl::Mode::Edit;
}

void MeasurementTable::post() {
    d->requireOpen();
    if (d->mode == Impl::Mode::Browse)
        d->fail(StoreTexts::tr("保存する記録がありません。"));
    d->requireWritable();
    Statements& sql = *d->sql;
    sqlite::Statement& s = d->mode == Impl::Mode::Append ? sql.insert : sql.update;
    // Insert and update take the fields as the same leading parameters; the update's old key
    // follows from kFieldCount + 1.
    for (int i = 0; i < kFieldCount; ++i)
        bindValue(s, i + 1, d->pending[static_cast<std::size_t>(i)]);
    if (d->mode == Impl::Mode::Edit)
        bindKey(s, kFieldCount + 1, d->originalKey);
    const int changed = change(*d->opened.db, s);
    d->tableChanged();
    // Reached with the mode and the pending row untouched, so the entry is not lost and can be
    // posted again or cancelled.
    if (changed == 0)
        d->fail(StoreTexts::tr("修正する記録が見つかりません。"));
    d->mode = Impl::Mode::Browse;
    // The cursor ends on the row just written, taken from the buffer and not read back. The buffer
    // is then reset, as its contents have been moved out.
    d->moveTo(std::move(d->pending));
    d->pending = Row{};
}

void MeasurementTable::cancel() {
    d->mode = Impl::Mode::Browse;
    d->pending = Row{};
}

void MeasurementTable::remove() {
    d->requireBrowsing();
    if (!d->current)
        d->fail(StoreTexts::tr("削除する記録がありません。"));
    d->requireWritable();
    // A copy, because its key is still needed to find the neighbours after the row has left the
    // table.
    const Row removed = *d->current;
    bindKey(d->sql->remove, 1, removed);
    const int changed = change(*d->opened.db, d->sql->remove);
    d->tableChanged();
    if (changed == 0)
        d->fail(StoreTexts::tr("削除する記録が見つかりません。"));
    // The cursor moves on to the record after the removed one, or back when it was last.
    auto row = d->neighbour(removed, true);
    if (!row)
        row = d->neighbour(removed, false);
    // Empty when the removed record was the last one in the table, which leaves no current record.
    d->moveTo(std::move(row));
}

bool MeasurementTable::isPending() const {
    return d->mode != Impl::Mode::Browse;
}

bool MeasurementTable::locate(const ReadingKey& key) {
    return locate(key.name, key.day, storedCode(key.timeOfDay));
}

// Takes the bare code, so a reading stored with something other than 1 or 9 can be found as well.
// When nothing matches, the cursor stays where it was.
bool MeasurementTable::locate(const QString& name, const QDate& date, int code) {
    d->requireBrowsing();
    if (!date.isValid())
        return false;
    sqlite::Statement& s = d->sql->locate;
    s.bind(1, name);
    s.bind(2, isoText(date));
    s.bind(3, code);
    auto row = fetchOne(s);
    if (!row)
        return false;
    d->moveTo(std::move(row));
    return true;
}

// Gives the record under the cursor as last fetched or posted; changes still pending are not in
// it.
std::optional<Measurement> MeasurementTable::currentRecord() const {
    if (!d->current)
        return std::nullopt;
    return toMeasurement(*d->current);
}

QString shownDayText(const QString& storedDay) {
    const QDate date = QDate::fromString(storedDay, Qt::ISODate);
    // Text that is no real day, such as 2024-02-30, is shown as stored, so that it can be seen and
    // corrected.
    return date.isValid() ? date.toString(kDateFormat) : storedDay;
}

} // namespace tolvi
