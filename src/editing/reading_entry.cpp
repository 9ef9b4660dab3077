#include "reading_entry.h"

#include "integer_text.h"

namespace tolvi {

QString firstEntryProblem(const QString& name, const QString& systolic, const QString& diastolic,
                          const QString& pulse) {
    if (name.isEmpty())
        return QStringLiteral("氏名を入力して下さい。");
    if (!parseInteger(systolic))
        return QStringLiteral("最高血圧の値が不正です。");
    if (!parseInteger(diastolic))
        return QStringLiteral("最低血圧の値が不正です。");
    if (!parseInteger(pulse))
        return QStringLiteral("脈拍数の値が不正です。");
    return {};
}

QString correctionCaption(const QString& dateCell, const QString& timeCell) {
    return dateCell + u' ' + timeCell + QStringLiteral(" の修正");
}

QString vanishedReadingMessage(const QString& dateCell, const QString& timeCell) {
    return dateCell + u' ' + timeCell +
           QStringLiteral(" のデータは既に削除されていて、修正できませんでした。");
}

QString deletionPrompt(const QString& name, const QString& dateCell, const QString& timeCell) {
    return name + QStringLiteral(" さんの\n") + dateCell + u' ' + timeCell +
           QStringLiteral(" のデータを削除します。");
}

} // namespace tolvi
