#pragma once

#include <QByteArray>
#include <QString>

namespace tolvi::test {

// An Apple Health export.xml made from the structure the phone writes: heart-rate records
// of two sources, then three blood pressure correlations (07:30 +0900 by "OMRON connect",
// 21:15 -0500 by "Apple Watch", 06:50 +0900 the next day by "ヘルスケア").
QByteArray healthExportXml();

// The export.zip the phone shares: apple_health_export/export.xml beside export_cda.xml.
void writeHealthZip(const QString& path, const QByteArray& xml);

} // namespace tolvi::test
