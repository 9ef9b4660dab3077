#pragma once

#include "store/treatment.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace tolvi {

class TreatmentViewTexts {
    Q_DECLARE_TR_FUNCTIONS(TreatmentView)
};

// A medicine as its row in the list: drug, dose, start, and the end or 「服用中」.
QStringList medicationRow(const Medication& medicine);
// An event as its row: day and text.
QStringList eventRow(const HealthEvent& event);
// 「アムロジピン 5mg 朝1回 (2026/07/01から)」, for questions about it.
QString medicationName(const Medication& medicine);

// What keeps the medicine or event from being stored as typed, for the user; empty when
// nothing does. The names are trimmed first by the dialogs.
QString medicationProblem(const Medication& medicine);
QString eventProblem(const HealthEvent& event);
// The same for ending `stored` on `lastDay`, and for a new dose from `firstDay`.
QString endProblem(const Medication& stored, const QDate& lastDay);
QString doseChangeProblem(const Medication& stored, const QString& newDose, const QDate& firstDay);

} // namespace tolvi
