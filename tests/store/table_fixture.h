#pragma once

#include "data_folder.h"
#include "files.h"
#include "store/measurement_table.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace tolvi::test {

// A data folder provisioned from the templates with its table open.
struct OpenTable {
    OpenTable();
    DataFolder folder;
    MeasurementTable table;
};

// Appends and posts one reading.
void addReading(MeasurementTable& table, const QString& name, const QDate& date,
                TimeOfDay timeOfDay, int systolic = 120, const QString& comment = {});

// The current record's key as "name|yyyy/MM/dd|code", for comparing walks.
QString currentKey(const MeasurementTable& table);
QStringList walkForward(MeasurementTable& table);
QStringList walkBackward(MeasurementTable& table);

bool runningAsRoot();

} // namespace tolvi::test
