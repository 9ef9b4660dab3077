#include "readings.h"

#include <stdexcept>

namespace tolvi::test {

void addReadings(MeasurementTable& table, const QStringList& readings) {
    TableTransaction transaction(table);
    for (const QString& reading : readings) {
        const QStringList f = reading.split(u'|');
        if (f.size() != 7)
            throw std::invalid_argument("a reading has seven fields: " + reading.toStdString());
        table.append();
        table.setField(field::name, f[0]);
        table.setField(field::date, QDate::fromString(f[1], kDateFormat));
        table.setField(field::code, f[2].toInt());
        table.setField(field::systolic, f[3].toInt());
        table.setField(field::diastolic, f[4].toInt());
        table.setField(field::pulse, f[5].toInt());
        table.setField(field::comment, f[6]);
        table.post();
    }
    transaction.commit();
}

} // namespace tolvi::test
