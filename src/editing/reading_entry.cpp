#include "reading_entry.h"

#include "evaluation/home_bp_thresholds.h"
#include "integer_text.h"
#include "store/time_of_day.h"

#include <QCoreApplication>

namespace tolvi {
namespace {

class EntryTexts {
    Q_DECLARE_TR_FUNCTIONS(EntryTexts)
};

// The grid's time-of-day cell in the word a message uses: the column may hold a shorter word
// than a sentence has room for.
QString messageWordOfCell(const QString& timeCell) {
    for (const TimeOfDay timeOfDay : {TimeOfDay::Morning, TimeOfDay::Evening})
        if (timeCell == timeOfDayColumnText(timeOfDay))
            return timeOfDayText(timeOfDay);
    return timeCell;
}

} // namespace

QString duplicateReadingMessage(const QDate& day, TimeOfDay timeOfDay) {
    // One sentence for each time of day, so that a language can word each as it reads best.
    const QString date = day.toString(kDateFormat);
    if (timeOfDay == TimeOfDay::Morning)
        return EntryTexts::tr("%1 朝 のデータは既に登録されています。").arg(date);
    if (timeOfDay == TimeOfDay::Evening)
        return EntryTexts::tr("%1 夜 のデータは既に登録されています。").arg(date);
    return EntryTexts::tr("%1 のデータは既に登録されています。").arg(date);
}

QString firstEntryProblem(const QString& name, const QString& systolic, const QString& diastolic,
                          const QString& pulse) {
    if (name.isEmpty())
        return EntryTexts::tr("氏名を入力して下さい。");
    if (!parseInteger(systolic))
        return EntryTexts::tr("最高血圧の値が不正です。");
    if (!parseInteger(diastolic))
        return EntryTexts::tr("最低血圧の値が不正です。");
    if (!parseInteger(pulse))
        return EntryTexts::tr("脈拍数の値が不正です。");
    return {};
}

QString implausibleEntryQuestion(int systolic, int diastolic, int pulse) {
    using namespace evaluation;
    const auto outside = [](int value, PlausibleRange range) {
        return value != 0 && !range.holds(value);
    };
    if (outside(systolic, kPlausibleSystolic))
        return EntryTexts::tr("最高血圧 %1 は範囲外です。このまま登録しますか").arg(systolic);
    if (outside(diastolic, kPlausibleDiastolic))
        return EntryTexts::tr("最低血圧 %1 は範囲外です。このまま登録しますか").arg(diastolic);
    if (outside(pulse, kPlausiblePulse))
        return EntryTexts::tr("脈拍数 %1 は範囲外です。このまま登録しますか").arg(pulse);
    if (systolic != 0 && diastolic != 0 && systolic <= diastolic)
        return EntryTexts::tr("最高血圧 %1 が最低血圧 %2 より高くありません。このまま登録しますか")
            .arg(systolic)
            .arg(diastolic);
    return {};
}

// The pieces are placed in one pass (arg with several strings), so that a name holding "%1"
// stays as it was typed.
QString correctionCaption(const QString& dateCell, const QString& timeCell) {
    //: The entry dialog's caption while a reading is corrected: its day, then 朝 or 夜.
    return EntryTexts::tr("%1 %2 の修正").arg(dateCell, messageWordOfCell(timeCell));
}

QString vanishedReadingMessage(const QString& dateCell, const QString& timeCell) {
    return EntryTexts::tr("%1 %2 のデータは既に削除されていて、修正できませんでした。")
        .arg(dateCell, messageWordOfCell(timeCell));
}

QString deletionPrompt(const QString& name, const QString& dateCell, const QString& timeCell) {
    return EntryTexts::tr("%1 さんの\n%2 %3 のデータを削除します。")
        .arg(name, dateCell, messageWordOfCell(timeCell));
}

} // namespace tolvi
