/*
 * Works out how far a measurement week has come and puts the result into words. planProgress walks
 * the plan's days slot by slot, learns from slotHoldsReading what was measured and from slotEnds
 * what can still be, and fills a PlanProgress. progressText and countsText read that struct
 * without readings or clock, so their lines describe the moment passed as now.
 */
#include "plan_progress.h"

#include "evaluation/home_bp_evaluation.h"
#include "evaluation/home_bp_thresholds.h"
#include "plan_texts.h"

#include <QStringList>
#include <algorithm>

namespace tolvi {
namespace {

QString dayText(const QDate& day) {
    return day.toString(QStringLiteral("MM/dd"));
}

QString slotName(TimeOfDay slot) {
    return slot == TimeOfDay::Morning ? PlanTexts::tr("朝") : PlanTexts::tr("夜");
}

QString joined(const QStringList& parts) {
    //: Joins the slots or days of one sentence: 「朝・夜」, 「12/15・12/16」.
    return parts.join(PlanTexts::tr("・"));
}

// Two parts of the progress line in a row.
QString followedBy(const QString& first, const QString& second) {
    //: Two parts of the measurement week's progress line in a row.
    return PlanTexts::tr("%1　%2").arg(first, second);
}

} // namespace

// Searches the whole list, so the order of the readings does not matter and several readings in
// one slot still fill it once. A reading that countsAsReading refuses leaves the slot empty.
bool slotHoldsReading(const std::vector<Measurement>& readings, const QDate& day, TimeOfDay slot) {
    return std::any_of(readings.begin(), readings.end(), [&](const Measurement& reading) {
        return reading.date == day && reading.timeOfDay == slot &&
               evaluation::countsAsReading(reading);
    });
}

PlanProgress planProgress(const MeasurementPlan& plan, const std::vector<Measurement>& readings,
                          const QDateTime& now, const ReminderTimes& defaults) {
    PlanProgress progress;
    progress.plan = plan;
    // Both ends belong to the plan: 12/14 to 12/20 is 6 days apart, which makes 7.
    progress.days = static_cast<int>(plan.start.daysTo(plan.end)) + 1;
    const QDate today = now.date();
    // The first and the last day themselves count as running.
    progress.stage = today < plan.start ? PlanProgress::Stage::Coming
                     : today > plan.end ? PlanProgress::Stage::Over
                                        : PlanProgress::Stage::Running;
    // Slots already held plus those still open: the most the week can end with.
    int possibleMornings = 0;
    int possibleEvenings = 0;
    for (QDate day = plan.start; day <= plan.end; day = day.addDays(1)) {
        bool incomplete = false;
        for (const TimeOfDay slot : {TimeOfDay::Morning, TimeOfDay::Evening}) {
            const bool held = slotHoldsReading(readings, day, slot);
            // Slots of days to come are open too. At the very moment of its end a slot is closed.
            const bool open = !held && now < slotEnds(plan, day, slot, defaults);
            (slot == TimeOfDay::Morning ? progress.mornings : progress.evenings) += held ? 1 : 0;
            if (held || open)
                (slot == TimeOfDay::Morning ? possibleMornings : possibleEvenings) += 1;
            // One closed, empty slot is enough. The day is added after both slots are seen, so
            // missing both lists it once.
            incomplete = incomplete || (!held && !open);
            // When the plan does not cover today, no day matches and the list stays empty.
            if (day == today && !held && open)
                progress.missingToday.push_back(slot);
        }
        if (incomplete)
            progress.incompleteDays.push_back(day);
    }
    // Each series must reach the minimum alone; spare mornings do not make up for evenings. Two
    // mornings held and three open count as five possible.
    progress.japaneseReachable = possibleMornings >= evaluation::kMinimumDays &&
                                 possibleEvenings >= evaluation::kMinimumDays;
    return progress;
}

QString progressText(const PlanProgress& progress) {
    const MeasurementPlan& plan = progress.plan;
    const QString days = QString::number(progress.days);
    QString text =
        PlanTexts::tr("測定週間 %1〜%2: 朝 %3/%4・夜 %5/%6")
            .arg(dayText(plan.start), dayText(plan.end), QString::number(progress.mornings), days,
                 QString::number(progress.evenings), days);
    // A plan without a visit day leaves this part out.
    if (plan.visit.isValid())
        text += PlanTexts::tr("(受診 %1)").arg(dayText(plan.visit));
    if (progress.stage == PlanProgress::Stage::Coming)
        text = followedBy(text, PlanTexts::tr("%1 から").arg(dayText(plan.start)));
    if (!progress.missingToday.empty()) {
        QStringList slots;
        for (const TimeOfDay slot : progress.missingToday)
            slots.append(slotName(slot));
        text = followedBy(text, PlanTexts::tr("今日の%1がまだです").arg(joined(slots)));
    }
    if (!progress.incompleteDays.empty()) {
        QStringList incomplete;
        for (const QDate& day : progress.incompleteDays)
            incomplete.append(dayText(day));
        // The number of days goes to tr as well, so that a translation can choose its plural form.
        text = followedBy(
            text, PlanTexts::tr("%1 はそろいません", nullptr, static_cast<int>(incomplete.size()))
                      .arg(joined(incomplete)));
    }
    if (!progress.japaneseReachable)
        text = followedBy(text, PlanTexts::tr("朝・夜とも%1日以上という日本の基準には届きません")
                                    .arg(evaluation::kMinimumDays));
    return text;
}

QString countsText(const PlanProgress& progress) {
    const QString days = QString::number(progress.days);
    return PlanTexts::tr("測定週間: 朝 %1/%2・夜 %3/%4")
        .arg(QString::number(progress.mornings), days, QString::number(progress.evenings), days);
}

QString methodsText() {
    return PlanTexts::tr("日本高血圧学会の基準は朝・夜それぞれ%1日以上の平均で評価します。"
                         "欧州高血圧学会の方法は%2日間測り、初日を除いた平均で評価します。")
        .arg(evaluation::kMinimumDays)
        .arg(evaluation::kEuropeanDays);
}

} // namespace tolvi
