/*
 * Gives the store tests an open table in a folder of its own, a short way to add readings, and
 * walks that list the keys in the order the cursor meets them. Both walks move the table's current
 * record.
 */
#include "table_fixture.h"

#include "store/measurement.h"
#include "store/reading_fields.h"
#include "store/table_files.h"

#include <QFile>
#include <stdexcept>
#include <unistd.h>

namespace tolvi::test {

OpenTable::OpenTable() {
    ensureTableFiles(folder.path(), kDefaultTableName);
    table.setDatabaseName(folder.path());
    table.setTableName(kDefaultTableName);
    table.open();
}

void addReading(MeasurementTable& table, const QString& name, const QDate& date,
                TimeOfDay timeOfDay, int systolic, const QString& comment) {
    table.append();
    // Diastolic and pulse are fixed at 80 and 70; callers vary only the key, systolic and comment.
    setReadingFields(table, {name, date, timeOfDay, systolic, 80, 70, comment});
    table.post();
}

QString currentKey(const MeasurementTable& table) {
    return table.fieldText(field::name) + QLatin1Char('|') + table.fieldText(field::date) +
           QLatin1Char('|') + table.fieldText(field::code);
}

QStringList walkForward(MeasurementTable& table) {
    QStringList keys;
    for (table.first(); !table.eof(); table.next())
        keys.append(currentKey(table));
    return keys;
}

QStringList walkBackward(MeasurementTable& table) {
    QStringList keys;
    // Starts at the last record and stops at bof, giving walkForward()'s keys reversed when both
    // directions agree.
    for (table.last(); !table.bof(); table.prior())
        keys.append(currentKey(table));
    return keys;
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

} // namespace tolvi::test
