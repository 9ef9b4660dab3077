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
    return int(qMin<qint64>(count, 2));
}

QString countText(qint64 count) {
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
    return StepTexts::tr("「%1」から「%2」への名前の変更").arg(from, to);
}

QString personDeletionStepText(const QString& name, qint64 count) {
    return StepTexts::tr("%1 さんのデータの削除 (%2件)", nullptr, plural(count))
        .arg(name, countText(count));
}

QString undoCommandText(const QString& step) {
    if (step.isEmpty())
        return StepTexts::tr("元に戻す(&U)");
    return StepTexts::tr("元に戻す(&U): %1").arg(inMenu(step));
}

QString redoCommandText(const QString& step) {
    if (step.isEmpty())
        return StepTexts::tr("やり直し(&R)");
    return StepTexts::tr("やり直し(&R): %1").arg(inMenu(step));
}

} // namespace tolvi
