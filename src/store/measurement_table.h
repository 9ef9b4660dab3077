#pragma once

#include "measurement.h"
#include "progress.h"
#include "table_copy.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace tolvi {

namespace sqlite {
class Database;
}

// The keyed table of readings in one SQLite file: a cursor over the records in key order
// (name, day, time-of-day code), one pending record for append/edit, and a few indexed
// reads that the views use instead of walking every record.
//
// Mirrors the dataset semantics the rest of the program was written against:
//  - first() on an empty table sets eof(); next() from the last record sets eof().
//  - last() on an empty table sets bof(); prior() from the first record sets bof() and
//    stays on the first record.
//  - Field reads give the pending record's values while one is pending, else the current
//    record's; a field never assigned, or no current record, reads as "" and 0.
//  - post() of a key that exists throws DuplicateKeyError and leaves the record pending.
// Every failure is a StoreError whose message names the file.
class MeasurementTable {
public:
    MeasurementTable();
    ~MeasurementTable();
    MeasurementTable(const MeasurementTable&) = delete;
    MeasurementTable& operator=(const MeasurementTable&) = delete;

    void setDatabaseName(const QString& folder);
    QString databaseName() const;
    void setTableName(const QString& fileName);
    QString tableName() const;

    // The table file's path: the folder's entry matching the table name without regard
    // to letter case, or folder + "/" + table name when there is none.
    QString filePath() const;

    // Opens an existing table file; never creates or repairs one. A table that cannot be
    // written (read-only file or folder) or that fails SQLite's quick check opens for
    // reading only, and nothing is written into it. A log ("-wal") left beside the file by
    // another table file is moved aside, never replayed. Throws StoreError when the file
    // holds no readable measurement table.
    void open();
    // Opens the table as open() does, but a table opened for writing is checked beside the
    // reads, on a connection and thread of its own, from startCheck() on: reads go ahead at
    // once, and every change is refused until waitForCheck() has taken the check's verdict.
    // `checkEnded` is called on the check's thread when the verdict is ready; the owner then
    // calls waitForCheck().
    void openWhileChecking(std::function<void()> checkEnded);
    // Starts the check of openWhileChecking(), if it has not started yet.
    void startCheck();
    // Waits for the check started by openWhileChecking() and takes its verdict: the table
    // becomes writable, or, when the check found damage, opens for reading only exactly as
    // open() would have, with the same notice. Returns at once when no check runs. Throws,
    // leaving the table closed, when the table can then not be opened.
    void waitForCheck();
    // True from openWhileChecking() until waitForCheck() has taken the verdict.
    bool isChecking() const;
    // Stops a running check first.
    void close();
    bool isOpen() const;
    // True when the open table refuses every change (see open()).
    bool isReadOnly() const;
    // True when the open table was found damaged and is shown for reading only.
    bool isDamaged() const;
    // What the last open found and did that the user should be told, each a whole message
    // naming the file: a foreign log moved aside, a damaged or read-only table.
    QStringList openNotices() const;

    void first();
    void next();
    void last();
    void prior();
    bool eof() const;
    bool bof() const;
    bool hasCurrentRecord() const;
    qint64 recordCount() const;

    QString fieldText(const QString& fieldName) const;
    int fieldInt(const QString& fieldName) const;
    void setField(const QString& fieldName, const QString& text);
    void setField(const QString& fieldName, const QDate& date);
    void setField(const QString& fieldName, int value);

    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    bool isPending() const;

    // Makes the record with exactly this key current; false (and the cursor unchanged)
    // when there is none.
    bool locate(const QString& name, const QDate& date, int code);
    bool locate(const ReadingKey& key);

    // Indexed reads.
    QStringList distinctNames() const;
    std::vector<Measurement> readingsNewestFirst(const QString& name) const;
    // The same readings handed over one by one, for a caller that keeps them its own way.
    void forEachReadingNewestFirst(const QString& name,
                                   const std::function<void(const Measurement&)>& take) const;
    // The same with each measure as stored: an empty (NULL) one is nullopt, not 0.
    void forEachStoredReadingNewestFirst(
        const QString& name, const std::function<void(const NullableMeasurement&)>& take) const;
    // The record the cursor is on as stored; a pending change is not part of it.
    std::optional<Measurement> currentRecord() const;

    // Stores a new reading in one step, without the pending record; the cursor stays where
    // it was. Throws DuplicateKeyError when the key exists, RecordRefusedError for a day
    // outside the years 1 to 9999 or values the table refuses, StoreError otherwise.
    void insert(const Measurement& reading);
    // The same for a reading whose empty measures are stored as NULL. (Named apart so that
    // a braced Measurement stays unambiguous.)
    void insertNullable(const NullableMeasurement& reading);
    // The stored reading with exactly this key, a NULL measure as nullopt; nullopt when there
    // is none. The cursor stays where it was.
    std::optional<NullableMeasurement> storedReading(const ReadingKey& key) const;
    // Stores `reading` in place of the reading with `key`, in one step; the cursor stays
    // where it was. Throws ReadingMissingError when there is no such reading,
    // DuplicateKeyError when the reading's own key is another's, StoreError otherwise.
    void update(const ReadingKey& key, const Measurement& reading);
    // Removes the reading with `key`, in one step; false when there was none.
    bool remove(const ReadingKey& key);

    // One record as the file holds it, valid only while it is being visited: texts are
    // UTF-8 (a NULL text is empty), the day is the stored text, a NULL number is nullopt.
    struct StoredRecord {
        QByteArrayView name;
        QByteArrayView day;
        std::optional<int> code;
        std::optional<int> systolic;
        std::optional<int> diastolic;
        std::optional<int> pulse;
        QByteArrayView comment;
    };
    // Hands every record to `visit` in key order, straight from the file, until it returns
    // false. The cursor stays where it was. For reading everything at once (the export).
    void forEachRecord(const std::function<bool(const StoredRecord&)>& visit) const;

    // Groups many posts into one transaction; a post that fails inside it undoes only
    // itself. Used by bulk work such as the import.
    void beginTransaction();
    void commit();
    void rollback();

    // Bulk work (see BulkWork): commits are not each waited for until they reach the disk,
    // and the log grows longer before it is copied into the file.
    void setBulkWork(bool on);
    bool isBulkWork() const;
    // Makes every committed change safe from a power cut: the log is synced and copied into
    // the file.
    void flushToDisk();

    // Writes a checked copy of the table to `target` through SQLite's online backup API:
    // into a hidden temporary name beside `target` first, then checked (PRAGMA
    // integrity_check, and as many readings as the table held at the moment of the copy),
    // synced, and only then renamed into place. A copy that fails is removed and never
    // takes the target's name; an older file of that name stays as it was. A damaged table
    // is copied as it is shown: its sound readings only. Not inside a transaction. Throws
    // StoreError.
    CopyCounts copyTo(const QString& target) const;
    // A number that changes whenever the table's contents change, by this connection or by
    // any other process; for telling whether a copy is due.
    qint64 changeCount() const;
    // Replaces the table's whole contents by those of the table file at `copyPath`, which
    // the caller has checked (see checkTableFile), in one transaction through SQLite's
    // online backup API, under an exclusive lock on the table file held from before
    // `beforeReplacing` runs to the end: taking it fails while any other connection
    // (another copy of the program, the sqlite3 shell) has the table open, and while it is
    // held nobody else can open it. `beforeReplacing` writes the safety copy (through
    // copyTo) and gives its counts; the replacement is refused when they are not the
    // table's. A copy of an older schema version is then brought up to the program's. The
    // table returns to normal locking on every way out; the first record is current after.
    // Returns the safety copy's counts. Throws StoreError.
    CopyCounts replaceContentsFrom(const QString& copyPath,
                                   const std::function<CopyCounts()>& beforeReplacing);

    // For the store's own tables kept beside the readings (treatment.cpp,
    // measurement_plans.cpp): the open
    // connection. With `toWrite`, refuses (StoreError) a table that takes no change, as a
    // change of the readings is refused.
    sqlite::Database& connectionInStore(bool toWrite) const;

private:
    void insertReading(const QString& name, const QDate& date, TimeOfDay timeOfDay,
                       std::optional<int> systolic, std::optional<int> diastolic,
                       std::optional<int> pulse, const QString& commentText);
    static int checkpointWhenLogIsLong(void* impl, sqlite3* db, const char* schemaName, int frames);
    void openTable(bool checkBeside, std::function<void()> checkEnded);
    // Takes the table just opened into use: sets it up for writing when it may be written,
    // prepares the statements and moves to the first record.
    void use();
    void makeWritable(sqlite::Database& db);

    struct Impl;
    std::unique_ptr<Impl> d;
};

// The text a stored day is shown as: yyyy/MM/dd for a valid ISO day, else the stored text
// as it is (a day written by another program in another form).
QString shownDayText(const QString& storedDay);

// Commits on commit(), rolls back when destroyed uncommitted; never throws from the
// destructor.
class TableTransaction {
public:
    explicit TableTransaction(MeasurementTable& table);
    ~TableTransaction();
    TableTransaction(const TableTransaction&) = delete;
    TableTransaction& operator=(const TableTransaction&) = delete;
    void commit();

private:
    MeasurementTable& table_;
    bool done_ = false;
};

// Many commits in a row, such as a large import, while this lives. A commit is then safe
// from a crash of the program but not yet from a power cut: the table stays sound, and
// only the last commits can be lost. makeDurable() ends a stretch of work whose result
// must survive anything (before the work waits for the user, and at its end).
class BulkWork {
public:
    explicit BulkWork(MeasurementTable& table);
    ~BulkWork();
    BulkWork(const BulkWork&) = delete;
    BulkWork& operator=(const BulkWork&) = delete;

    void makeDurable();

private:
    MeasurementTable& table_;
    bool wasOn_;
};

} // namespace tolvi
