#pragma once

#include "store/measurement.h"

#include <QDate>
#include <QString>

namespace tolvi {

// "指定した日のデータは既に登録されています。": a new reading's name, day and time of day are
// already taken.
QString duplicateReadingMessage(const QDate& day, TimeOfDay timeOfDay);

// The message of the first check the entry dialog's values fail, in the order the dialog
// checks them (name, systolic, diastolic, pulse); empty when all pass.
QString firstEntryProblem(const QString& name, const QString& systolic, const QString& diastolic,
                          const QString& pulse);

// The question the entry dialog asks before it stores values no body shows (a typing slip
// such as 600): the first measure outside the range the evaluation holds plausible, or a
// systolic value not above the diastolic one; empty when the values are plausible. A 0 is
// what it always is, not measured, and asks nothing.
QString implausibleEntryQuestion(int systolic, int diastolic, int pulse);

// "<date> <朝|夜> の修正"
QString correctionCaption(const QString& dateCell, const QString& timeCell);

// "<date> <朝|夜> のデータは既に削除されていて、修正できませんでした。"
QString vanishedReadingMessage(const QString& dateCell, const QString& timeCell);

// "<name> さんの\n<date> <朝|夜> のデータを削除します。"
QString deletionPrompt(const QString& name, const QString& dateCell, const QString& timeCell);

} // namespace tolvi
