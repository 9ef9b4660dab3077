#pragma once

#include "store/measurement_table.h"
#include "store/time_of_day.h"

#include <QDate>
#include <QString>

namespace tolvi {

inline const QString kErrorCaption = QStringLiteral("エラー");
inline const QString kDuplicateReadingMessage =
    QStringLiteral("指定した日のデータは既に登録されています。");
inline const QString kDeleteCaption = QStringLiteral("削除");

// A reading as the entry dialog holds it after an OK close: the measures still as typed.
struct EntryValues {
    QString name;
    QDate date;
    int code = kMorning;
    QString systolic;
    QString diastolic;
    QString pulse;
    QString comment;
};

// The message of the first check the entry dialog's values fail, in the order the dialog
// checks them (name, systolic, diastolic, pulse); empty when all pass.
QString firstEntryProblem(const QString& name, const QString& systolic, const QString& diastolic,
                          const QString& pulse);

// Assigns the seven fields of the table's pending record, in the record's order, converting
// the measures to integers. Throws EntryError for a measure that does not convert and
// StoreError for a value the table refuses; catches nothing.
void storeEntryValues(MeasurementTable& table, const EntryValues& values);

// "<date> <朝|夜> の修正"
QString correctionCaption(const QString& dateCell, const QString& timeCell);

// "<date> <朝|夜> のデータは既に削除されていて、修正できませんでした。"
QString vanishedReadingMessage(const QString& dateCell, const QString& timeCell);

// "<name> さんの\n<date> <朝|夜> のデータを削除します。"
QString deletionPrompt(const QString& name, const QString& dateCell, const QString& timeCell);

} // namespace tolvi
