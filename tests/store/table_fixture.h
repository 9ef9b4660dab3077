#pragma once

#include "data_folder.h"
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
void addReading(MeasurementTable& table, const QString& name, const QDate& date, int code,
                int systolic = 120, const QString& comment = {});

// The current record's key as "name|yyyy/MM/dd|code", for comparing walks.
QString currentKey(const MeasurementTable& table);
QStringList walkForward(MeasurementTable& table);
QStringList walkBackward(MeasurementTable& table);

QByteArray fileBytes(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
bool runningAsRoot();

} // namespace tolvi::test
