/*
 * Fills a table with numbered readings, by a clean close or by a killed child process, and
 * afterwards checks the file and its contents. A reading follows entirely from its number, so
 * missingReadings() can work out again what post() wrote without any record of it. Both go through
 * nameOf() and dayOf(); the systolic and comment formulas stand in each and have to stay equal.
 */
#include "table_faults_support.h"

#include "child_process.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "table_fixture.h"

#include <QDate>
#include <csignal>
#include <sqlite3.h>
#include <stdexcept>

namespace tolvi::test {
namespace {

QString nameOf(int i) {
    return QStringLiteral("名前%1").arg(i % 5);
}

// One day per number, so keys never repeat although the names do. Number 7 is 名前2 on 2000-01-08
// with systolic 107.
QDate dayOf(int i) {
    return QDate(2000, 1, 1).addDays(i);
}

void openIn(MeasurementTable& table, const QString& folder) {
    table.setDatabaseName(folder);
    table.setTableName(kDefaultTableName);
    table.open();
}

void post(MeasurementTable& table, int from, int count) {
    TableTransaction transaction(table);
    for (int i = from; i < from + count; ++i)
        addReading(table, nameOf(i), dayOf(i), TimeOfDay::Morning, 100 + i % 100,
                   QStringLiteral("記録%1").arg(i));
    transaction.commit();
}

} // namespace

QString tablePath(const QString& folder) {
    return folder + QStringLiteral("/血圧表.DB");
}

void fillTable(const QString& folder, int from, int count) {
    ensureTableFiles(folder, kDefaultTableName);
    MeasurementTable table;
    openIn(table, folder);
    post(table, from, count);
}

void fillTableThenCrash(const QString& folder, int from, int count) {
    // Done in the parent, so the child has only to open, post and die.
    ensureTableFiles(folder, kDefaultTableName);
    const ChildEnd end = runInChild([&] {
        MeasurementTable table;
        openIn(table, folder);
        post(table, from, count);
        ::raise(SIGKILL);
        return QByteArray("still alive");
    });
    // Any other end means the table may have been closed properly, and a test built on the crash
    // would prove nothing.
    if (end.signal != SIGKILL)
        throw std::runtime_error("the crashing child did not die: " + end.failure().toStdString());
}

QString integrity(const QString& path) {
    sqlite3* db = nullptr;
    QString result = QStringLiteral("cannot open");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        // The text belongs to the statement, so it is copied into the QString before the finalize.
        result =
            sqlite3_step(check) == SQLITE_ROW
                ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)))
                : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(check);
    }
    // SQLite wants the handle closed even after a failed open; closing a null handle does nothing.
    sqlite3_close(db);
    return result;
}

QString missingReadings(const QString& folder, int from, int count) {
    MeasurementTable table;
    openIn(table, folder);
    for (int i = from; i < from + count; ++i) {
        // locate() comes first because the field reads below it take the current record. Only the
        // first difference is reported; an empty string means that all are there.
        if (!table.locate(nameOf(i), dayOf(i), 1) ||
            table.fieldInt(QStringLiteral("最高血圧")) != 100 + i % 100 ||
            table.fieldText(QStringLiteral("コメント")) != QStringLiteral("記録%1").arg(i))
            return QStringLiteral("reading %1 is missing or changed").arg(i);
    }
    return {};
}

} // namespace tolvi::test
