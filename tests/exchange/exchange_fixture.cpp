#include "exchange_fixture.h"

#include "store/table_files.h"

#include <QFile>
#include <stdexcept>

namespace tolvi::test {

EmptyTable::EmptyTable() {
    createEmptyTable(folder.file(kDefaultTableName));
    table.setDatabaseName(folder.path());
    table.setTableName(kDefaultTableName);
    table.open();
}

QStringList allReadings(MeasurementTable& table) {
    QStringList readings;
    for (table.first(); !table.eof(); table.next()) {
        QStringList f;
        for (const QString* name : {&field::name, &field::date, &field::code, &field::systolic,
                                    &field::diastolic, &field::pulse, &field::comment})
            f.append(table.fieldText(*name));
        readings.append(f.join(u'|'));
    }
    return readings;
}

QString fixturePath(const QString& name) {
    return QStringLiteral(TOLVI_EXCHANGE_FIXTURES "/") + name;
}

} // namespace tolvi::test
