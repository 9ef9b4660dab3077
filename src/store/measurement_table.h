#pragma once

#include "measurement.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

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
    void close();
    bool isOpen() const;
    // True when the open table refuses every change (see open()).
    bool isReadOnly() const;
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

    // Indexed reads.
    QStringList distinctNames() const;
    std::vector<Measurement> readingsNewestFirst(const QString& name) const;
    // The record the cursor is on as stored; a pending change is not part of it.
    std::optional<Measurement> currentRecord() const;

    // Groups many posts into one transaction; a post that fails inside it undoes only
    // itself. Used by bulk work such as the import.
    void beginTransaction();
    void commit();
    void rollback();

private:
    std::unique_ptr<sqlite::Database> openForWriting(const QString& path);
    std::unique_ptr<sqlite::Database> openForReading(const QString& path, bool ignoreLog);
    bool fileAloneIsHealthy(const QString& path);

    struct Impl;
    std::unique_ptr<Impl> d;
};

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

} // namespace tolvi
