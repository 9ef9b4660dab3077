/*
 * Splits each text reading at "|" into the values of one table row and inserts the rows through a
 * single transaction, which is committed once the whole list has gone in.
 */
#include "readings.h"

#include "store/measurement.h"

#include <stdexcept>

namespace tolvi::test {

void addReadings(MeasurementTable& table, const QStringList& readings) {
    TableTransaction transaction(table);
    for (const QString& reading : readings) {
        // split() keeps empty parts, so a reading without a comment still has to end in "|" to
        // count seven fields.
        const QStringList f = reading.split(u'|');
        if (f.size() != 7)
            throw std::invalid_argument("a reading has seven fields: " + reading.toStdString());
        table.insertNullable({f[0], QDate::fromString(f[1], kDateFormat),
                              timeOfDayOfStoredCode(f[2].toInt()), f[3].toInt(), f[4].toInt(),
                              f[5].toInt(), f[6]});
    }
    transaction.commit();
}

} // namespace tolvi::test
