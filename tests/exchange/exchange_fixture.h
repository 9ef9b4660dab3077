#pragma once

#include "data_folder.h"
#include "files.h"
#include "readings.h"
#include "store/measurement_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tolvi::test {

// An empty measurement table, open, in a temporary data folder of its own.
struct EmptyTable {
    EmptyTable();
    DataFolder folder{DataFolder::WithoutTemplates};
    MeasurementTable table;
};

// Every reading of the table in key order, written the same way.
QStringList allReadings(MeasurementTable& table);

// The committed fixture of this folder with that name.
QString fixturePath(const QString& name);

} // namespace tolvi::test
