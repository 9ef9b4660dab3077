#pragma once

#include "import_layout.h"
#include "store/progress.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvi::foreign {

// The blood pressure readings of an Apple Health export: the export.zip a phone writes, or
// the export.xml inside it. Each HKCorrelationTypeIdentifierBloodPressure correlation (its
// systolic and diastolic records) is a row at its startDate, written as in the file (the
// wall-clock time where it was measured, with its UTC offset); a heart-rate record of the
// same source within two minutes of it is its pulse; the source's name is its comment. The
// file is read as a stream, in constant memory apart from the heart rates' times; `progress`
// hears the bytes read of the XML's size and may cancel (WorkCancelled). Rows: 日時,
// 最高血圧, 最低血圧, 脈拍, コメント, under a header row. Throws std::runtime_error naming the
// file when it cannot be read or is no health export.
QList<QStringList> appleHealthRows(const QString& path, const ProgressHandler& progress = {});
ImportLayout appleHealthLayout();

// Whether the file is a zip archive holding an export.xml, or an XML file whose root is
// HealthData (from its first bytes).
bool looksLikeAppleHealth(const QString& path, const QByteArray& head);

// The moment an Apple Health time ("2026-12-16 07:30:00 +0900") names, in seconds since
// 1970 UTC; nullopt for another text.
std::optional<qint64> appleHealthMoment(QStringView text);

} // namespace tolvi::foreign
