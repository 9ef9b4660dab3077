/*
 * Composes the translated prompts, notes and button captions for merging, renaming and deleting
 * persons. The functions keep no state and only return text; mergePrompt() builds its list of
 * readings with the two local helpers.
 */
#include "person_texts.h"

#include "store/time_of_day.h"

#include <QCoreApplication>
#include <QLocale>

namespace tolvi {
namespace {

// Gives the free functions below a tr() of their own; the class name is the context translations
// are looked up under.
class PersonTexts {
    Q_DECLARE_TR_FUNCTIONS(PersonTexts)
};

QString measured(const std::optional<int>& value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

// 130, 80 and no pulse give "130/80 脈拍-"; a missing reading gives an empty text.
QString values(const std::optional<NullableMeasurement>& reading) {
    if (!reading)
        return {};
    return measured(reading->systolic) + u'/' + measured(reading->diastolic) + u' ' +
           PersonTexts::tr("脈拍%1").arg(measured(reading->pulse));
}

} // namespace

QString mergePrompt(const QString& from, const QString& to, const std::vector<SharedSlot>& shared,
                    qsizetype shown) {
    QString text = PersonTexts::tr("「%1」のデータを「%2」にまとめます。").arg(from, to);
    if (shared.empty())
        return text;
    const QLocale locale;
    const auto count = static_cast<qsizetype>(shared.size());
    // The number passed to tr() only selects the singular or plural form, so it is capped at 2 to
    // fit an int; the real count goes in through arg().
    text += u'\n' +
            PersonTexts::tr("次の%1件は、両方にデータがあります。", nullptr, int(qMin(count, 2)))
                .arg(locale.toString(count));
    for (qsizetype i = 0; i < qMin(count, shown); ++i) {
        const SharedSlot& slot = shared[size_t(i)];
        // One arg() call fills all six places at once, so a "%1" inside a name is not replaced by
        // a later value.
        text +=
            u'\n' + PersonTexts::tr("%1 %2　「%3」%4　「%5」%6")
                        .arg(slot.key.day.toString(kDateFormat), timeOfDayText(slot.key.timeOfDay),
                             to, values(slot.target), from, values(slot.renamed));
    }
    // With 15 shared slots and 12 shown, this line reports the other 3.
    if (count > shown)
        text += u'\n' + PersonTexts::tr("ほか%1件").arg(locale.toString(count - shown));
    text += u'\n' + PersonTexts::tr("どちらのデータを残しますか。");
    return text;
}

QString keepTargetCaption(const QString& to) {
    return PersonTexts::tr("「%1」のデータを残す").arg(to);
}

QString keepRenamedCaption(const QString& from) {
    return PersonTexts::tr("「%1」のデータを残す").arg(from);
}

QString personDeletionPrompt(const QString& name, qint64 count) {
    return PersonTexts::tr("%1 さんのデータ%2件をすべて削除します。", nullptr,
                           int(qMin<qint64>(count, 2)))
        .arg(name, QLocale().toString(count));
}

QString treatmentDeletionNote(qint64 medicines, qint64 events) {
    return PersonTexts::tr("服薬%1件と出来事%2件も削除します。")
        .arg(QLocale().toString(medicines), QLocale().toString(events));
}

QString weekDeletionNote() {
    return PersonTexts::tr("測定週間も削除します。");
}

// The comparison is exact: a change of case or an added blank counts as a new name.
QString newNameProblem(const QString& from, const QString& to) {
    if (to.isEmpty())
        return PersonTexts::tr("氏名を入力して下さい。");
    if (to == from)
        return PersonTexts::tr("新しい名前が今の名前と同じです。");
    return {};
}

} // namespace tolvi
