#pragma once

#include "store/measurement_table.h"

#include <QStringList>

namespace tolvi::test {

// Stores readings written as "name|yyyy/MM/dd|code|systolic|diastolic|pulse|comment", all in
// one transaction.
void addReadings(MeasurementTable& table, const QStringList& readings);

} // namespace tolvi::test
