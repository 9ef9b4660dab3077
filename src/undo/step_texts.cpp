/*
 * Builds the translated names of undo steps and puts them into the undo and redo menu commands.
 * The step functions return plain text with any "&" untouched; only undoCommandText() and
 * redoCommandText() double it, so a step must not be escaped earlier.
 */
#include "step_texts.h"

#include "store/time_of_day.h"

#include <QCoreApplication>
#include <QLocale>

namespace tolvi {
namespace {

class StepTexts {
    Q_DECLARE_TR_FUNCTIONS(StepTexts)
};

QString slotText(const ReadingKey& key) {
    return key.day.toString(kDateFormat) + u' ' + timeOfDayText(key.timeOfDay);
}

int plural(qint64 count) {
    // Serves only to choose tr()'s plural form, so counts above 2 become 2: 5,000,000,000 would
    // not fit an int. The number shown comes from countText().
    return int(qMin<qint64>(count, 2));
}

QString countText(qint64 count) {
    // The default locale decides the digit grouping.
    return QLocale().toString(count);
}

// A name in the step's text keeps its "&": the menu would take it for a mnemonic.
QString inMenu(QString step) {
    return step.replace(u'&', QStringLiteral("&&"));
}

} // namespace

QString additionStepText(const ReadingKey& key) {
    return StepTexts::tr("%1 %2 の追加").arg(key.name, slotText(key));
}

QString correctionStepText(const ReadingKey& key) {
    return StepTexts::tr("%1 %2 の修正").arg(key.name, slotText(key));
}

QString deletionStepText(const ReadingKey& key) {
    return StepTexts::tr("%1 %2 の削除").arg(key.name, slotText(key));
}

QString importStepText(qint64 count) {
    return StepTexts::tr("インポート (%1件)", nullptr, plural(count)).arg(countText(count));
}

QString monitorImportStepText(qint64 count) {
    return StepTexts::tr("血圧計からの取り込み (%1件)", nullptr, plural(count))
        .arg(countText(count));
}

QString renameStepText(const QString& from, const QString& to) {
    // Both names go in with one arg() call: chained calls would also replace a "%2" that stands
    // inside the first name.
    return StepTexts::tr("「%1」から「%2」への名前の変更").arg(from, to);
}

QString personDeletionStepText(const QString& name, qint64 count) {
    return StepTexts::tr("%1 さんのデータの削除 (%2件)", nullptr, plural(count))
        .arg(name, countText(count));
}

QString medicationStepText(TreatmentStep step, const Medication& medicine) {
    const QString what = medicine.name + u' ' + medicine.drug;
    switch (step) {
    case TreatmentStep::Addition:
        return StepTexts::tr("%1 の追加", "a medicine").arg(what);
    case TreatmentStep::Change:
        return StepTexts::tr("%1 の修正", "a medicine").arg(what);
    case TreatmentStep::End:
        return StepTexts::tr("%1 の終了", "a medicine").arg(what);
    case TreatmentStep::Removal:
        return StepTexts::tr("%1 の削除", "a medicine").arg(what);
    case TreatmentStep::DoseChange:
        return StepTexts::tr("%1 の用量の変更", "a medicine").arg(what);
    }
    // Reached only by a value outside the enumerators, as each case returns.
    return what;
}

QString eventStepText(TreatmentStep step, const HealthEvent& event) {
    constexpr qsizetype kShown = 20;
    // At most 20 UTF-16 units are shown: a text of 20 stays whole, one of 25 becomes its first 19
    // and an ellipsis.
    const QString text =
        event.text.size() > kShown ? event.text.left(kShown - 1) + u'\u2026' : event.text;
    const QString what =
        StepTexts::tr("%1 %2「%3」").arg(event.name, event.day.toString(kDateFormat), text);
    switch (step) {
    case TreatmentStep::Addition:
        return StepTexts::tr("%1の追加").arg(what);
    case TreatmentStep::Removal:
        return StepTexts::tr("%1の削除").arg(what);
    // Events have no wording of their own for End and DoseChange; both read as a correction.
    case TreatmentStep::Change:
    case TreatmentStep::End:
    case TreatmentStep::DoseChange:
        break;
    }
    return StepTexts::tr("%1の修正").arg(what);
}

QString undoCommandText(const QString& step) {
    if (step.isEmpty())
        return StepTexts::tr("元に戻す(&U)");
    // The "&" before U marks the shortcut and stays single, while one in the step is doubled: "A &
    // B" goes in as "A && B" and shows as "A & B".
    return StepTexts::tr("元に戻す(&U): %1").arg(inMenu(step));
}

QString redoCommandText(const QString& step) {
    if (step.isEmpty())
        return StepTexts::tr("やり直し(&R)");
    return StepTexts::tr("やり直し(&R): %1").arg(inMenu(step));
}

} // namespace tolvi
