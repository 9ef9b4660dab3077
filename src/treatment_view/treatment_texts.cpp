/*
 * Turns medicines and events into list rows and names for the user, and checks typed values before
 * they are stored. Each check returns the first problem it finds, and a form stays open while that
 * text is not empty. The cells of a row must keep the order of the column headers set in
 * TreatmentDialog.
 */
#include "treatment_texts.h"

#include "store/measurement.h"

namespace tolvi {

QStringList medicationRow(const Medication& medicine) {
    return {medicine.drug, medicine.dose, medicine.start.toString(kDateFormat),
            medicine.end ? medicine.end->toString(kDateFormat) : TreatmentViewTexts::tr("服用中")};
}

QStringList eventRow(const HealthEvent& event) {
    return {event.day.toString(kDateFormat), event.text};
}

QString medicationName(const Medication& medicine) {
    const QString drug =
        medicine.dose.isEmpty() ? medicine.drug : medicine.drug + u' ' + medicine.dose;
    // One arg() call fills both places, so a "%2" inside the drug's text is left as typed.
    return TreatmentViewTexts::tr("%1 (%2から)").arg(drug, medicine.start.toString(kDateFormat));
}

QString medicationProblem(const Medication& medicine) {
    if (medicine.drug.trimmed().isEmpty())
        return TreatmentViewTexts::tr("薬の名前を入力してください。");
    if (medicine.end && *medicine.end < medicine.start)
        return TreatmentViewTexts::tr("終了日を開始日より前にはできません。");
    return {};
}

QString eventProblem(const HealthEvent& event) {
    if (event.text.trimmed().isEmpty())
        return TreatmentViewTexts::tr("出来事の内容を入力してください。");
    return {};
}

QString endProblem(const Medication& stored, const QDate& lastDay) {
    if (lastDay < stored.start)
        return TreatmentViewTexts::tr("終了日を開始日より前にはできません。");
    return {};
}

QString doseChangeProblem(const Medication& stored, const QString& newDose, const QDate& firstDay) {
    if (newDose.trimmed() == stored.dose.trimmed())
        return TreatmentViewTexts::tr("今の用量と違う用量を入力してください。");
    if (firstDay <= stored.start)
        return TreatmentViewTexts::tr("新しい用量を始める日は、開始日より後の日にしてください。");
    // The last day itself is allowed: a medicine from 1 to 5 July can change its dose from 2 to 5
    // July.
    if (stored.end && firstDay > *stored.end)
        return TreatmentViewTexts::tr("その日には、この薬はもう終わっています。");
    return {};
}

} // namespace tolvi
