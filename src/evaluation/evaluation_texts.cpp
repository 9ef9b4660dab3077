/*
 * Turns the finished figures of an evaluation into the Japanese sentences and table cells a reader
 * sees; the figures themselves are worked out before they arrive here. Small helpers word one
 * mean, range, series or verdict, and the public functions assemble them into lists of lines or
 * into a FigureTable whose rows must match its columns cell for cell. Means arrive as whole tenths
 * and pass through tenthsText(), so a value reads the same in tables and sentences. A missing
 * figure becomes a dash or a stated reason, not a zero. No state is kept between calls, and the
 * functions can be called in any order.
 */
#include "evaluation_texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace tolvi::evaluation {

namespace {

// The translation context of the evaluation's texts.
class EvaluationTexts {
    // The class name is the context under which translations are looked up, so renaming the class
    // would detach the existing translations from these texts.
    Q_DECLARE_TR_FUNCTIONS(EvaluationTexts)
};

// Stands for a figure that does not exist, so that it cannot be taken for a measured 0.
const QString kNone = QStringLiteral("—");

// The mean is held in tenths: 1349 is shown as 134.9. The values are checked first because a mean
// without values has no meaning.
QString meanText(const MeasureFigures& figures) {
    return figures.hasValues() ? tenthsText(figures.meanTenths) : kNone;
}

QString rangeText(const MeasureFigures& figures) {
    if (!figures.hasValues())
        return kNone;
    return EvaluationTexts::tr("%1〜%2").arg(figures.min).arg(figures.max);
}

// Tested on its own rather than through hasValues(): the deviation is optional, so a row can show
// a mean and a range and still have a dash here.
QString deviationText(const MeasureFigures& figures) {
    if (!figures.standardDeviation)
        return kNone;
    return QString::number(*figures.standardDeviation, 'f', 1);
}

// The day count is part of the wording, unlike in unclassifiedReason(), which inserts
// kMinimumDays. If that constant changes, this text and its translations have to change with it.
QString referenceMark() {
    return EvaluationTexts::tr("参考値(5日未満)");
}

// Builds 13 cells: name, days and readings, then mean, range and deviation for each of three
// measures, then the remark. figureTable() declares its columns in this same order, so a cell
// added or moved here needs the same change there.
QStringList figureRow(const QString& series, const SeriesFigures& figures, const QString& remark) {
    QStringList row{series, QString::number(figures.days), QString::number(figures.readings)};
    for (const MeasureFigures* measure : {&figures.systolic, &figures.diastolic, &figures.pulse})
        row << meanText(*measure) << rangeText(*measure) << deviationText(*measure);
    row << remark;
    return row;
}

// Zero days gives no remark, since the row's dashes already show that nothing was measured. From
// one day up to one below kMinimumDays the means are shown but marked as reference values.
QString japaneseRemark(const SeriesFigures& figures) {
    return figures.days > 0 && figures.days < kMinimumDays ? referenceMark() : QString();
}

QString seriesLine(const QString& series, const SeriesFigures& figures,
                   const SeriesAssessment& assessment) {
    // The order of the checks matters: a series without readings is reported as such before a
    // missing category is put down to too few days. Past the second check the category is known to
    // be set and may be dereferenced.
    if (figures.readings == 0)
        return EvaluationTexts::tr("%1: 測定値がありません").arg(series);
    if (!assessment.category)
        return EvaluationTexts::tr("%1: %2のため分類しません").arg(series, referenceMark());
    if (assessment.isolatedSystolic)
        return EvaluationTexts::tr("%1: %2、(孤立性)収縮期高血圧")
            .arg(series, categoryName(*assessment.category));
    return EvaluationTexts::tr("%1: %2").arg(series, categoryName(*assessment.category));
}

// The caller words all three outcomes in advance and one of them is used, so the texts passed in
// are built even when they are not shown.
QString verdictLine(const QString& subject, Verdict verdict, const QString& yes, const QString& no,
                    const QString& undetermined) {
    // There is no default label, so a compiler that checks switches over enumerations can point
    // out a newly added verdict. Undetermined leaves the switch and shares the final return.
    switch (verdict) {
    case Verdict::Yes:
        return EvaluationTexts::tr("%1: %2").arg(subject, yes);
    case Verdict::No:
        return EvaluationTexts::tr("%1: %2").arg(subject, no);
    case Verdict::Undetermined:
        break;
    }
    return EvaluationTexts::tr("%1: %2").arg(subject, undetermined);
}

// Why a series gives no category: it has no readings, or too few days.
QString unclassifiedReason(const QString& series, const SeriesFigures& figures) {
    if (figures.readings == 0)
        return EvaluationTexts::tr("%1の測定値がありません").arg(series);
    // One clause of a list joined by 「、」: no sentence of its own inside.
    return EvaluationTexts::tr("%1の測定は%2日(%3日以上必要)", nullptr, figures.days)
        .arg(series)
        .arg(figures.days)
        .arg(kMinimumDays);
}

// Names just the series that lack a category, so one or both reasons appear. With both classified
// the brackets would be empty, which is why the result is for an undetermined verdict only.
QString undeterminedText(const Evaluation& evaluation) {
    QStringList reasons;
    if (!evaluation.morningAssessment.category)
        reasons << unclassifiedReason(EvaluationTexts::tr("朝"), evaluation.morning);
    if (!evaluation.eveningAssessment.category)
        reasons << unclassifiedReason(EvaluationTexts::tr("夜"), evaluation.evening);
    return EvaluationTexts::tr("判定できません(%1)").arg(reasons.join(EvaluationTexts::tr("、")));
}

// The days measured out of the days of the series' period, never as a fraction that reads
// as full adherence when the period is short.
QString summaryLine(const QString& series, const SeriesFigures& figures, int periodDays) {
    // The length of the period is the count that selects the plural form. With a period of 7 days
    // and 3 measured days this reads 7日間のうち3日測定.
    const QString days = EvaluationTexts::tr("%1日間のうち%2日測定", nullptr, periodDays)
                             .arg(periodDays)
                             .arg(figures.days);
    if (figures.readings == 0)
        return EvaluationTexts::tr("%1: 測定値なし(%2)").arg(series, days);
    const QString pressure = EvaluationTexts::tr("%1/%2 %3")
                                 .arg(tenthsText(figures.systolic.meanTenths),
                                      tenthsText(figures.diastolic.meanTenths), pressureUnit());
    // The pulse is left out of the line altogether when it has no values, because a mean of 0.0
    // beside a real pressure would read as a measurement.
    if (!figures.pulse.hasValues())
        return EvaluationTexts::tr("%1: %2(%3)").arg(series, pressure, days);
    return EvaluationTexts::tr("%1: %2、脈拍 %3 %4(%5)")
        .arg(series, pressure, tenthsText(figures.pulse.meanTenths), pulseUnit(), days);
}

} // namespace

// Writes tenths as a decimal using integers only, so no second rounding can creep in. With signed_
// a positive value gets a plus sign; zero never gets a sign.
QString tenthsText(int tenths, bool signed_) {
    // The sign is taken off before the division and put back afterwards. For -7, dividing directly
    // would give 0 and a remainder of -7; the magnitude 7 gives 0.7, and the result is -0.7.
    const int magnitude = tenths < 0 ? -tenths : tenths;
    const QString digits = QStringLiteral("%1.%2").arg(magnitude / 10).arg(magnitude % 10);
    if (tenths < 0)
        return QStringLiteral("-") + digits;
    if (signed_ && tenths > 0)
        return QStringLiteral("+") + digits;
    return digits;
}

QString periodText(const Period& period) {
    return EvaluationTexts::tr("%1〜%2").arg(period.first.toString(kDateFormat),
                                             period.last.toString(kDateFormat));
}

QString categoryName(Category category) {
    switch (category) {
    case Category::Normal:
        return EvaluationTexts::tr("正常血圧");
    case Category::HighNormal:
        return EvaluationTexts::tr("正常高値血圧");
    case Category::Elevated:
        return EvaluationTexts::tr("高値血圧");
    case Category::Grade1:
        return EvaluationTexts::tr("Ⅰ度高血圧");
    case Category::Grade2:
        return EvaluationTexts::tr("Ⅱ度高血圧");
    case Category::Grade3:
        return EvaluationTexts::tr("Ⅲ度高血圧");
    }
    // Reached only by a value that is none of the enumerators; it yields an empty name.
    return {};
}

QString jshTitle() {
    return EvaluationTexts::tr("日本高血圧学会「高血圧管理・治療ガイドライン2025」(JSH2025)");
}

QString methodLine(Method method) {
    // Both methods end with this sentence. It matters to a reader near a limit, because the
    // rounded mean is the one that is classified.
    const QString rounding =
        EvaluationTexts::tr("平均は小数第1位に四捨五入してから分類します(134.95は135.0)。");
    if (method == Method::European)
        return EvaluationTexts::tr(
                   "方法: 欧州高血圧学会「2023 ESH Guidelines for the management of arterial "
                   "hypertension」と「2021 European Society of Hypertension practice guidelines "
                   "for office and out-of-office blood pressure measurement」。直近%1日の初日を"
                   "除く全測定の平均で判定し、%3/%4mmHg以上を家庭高血圧とします。読み取り値"
                   "(1回ごとの測定値)が%2回以上必要です。血圧計から取り込んだ2回の平均は2回と"
                   "数え、手で記録した値は1回と数えます。%5")
            .arg(kEuropeanDays)
            .arg(kEuropeanMinimumReadings)
            .arg(kEuropeanHypertension.systolic)
            .arg(kEuropeanHypertension.diastolic)
            .arg(rounding);
    // Each arg() call fills the lowest numbered place still open, wherever it stands in the text.
    // The five numbers therefore take %1 to %5, repeated places included, and the last call puts
    // the rounding sentence in %6 and the guideline's title in %7, although %7 comes first in the
    // sentence.
    return EvaluationTexts::tr(
               "方法: %7と日本高血圧学会「高血圧治療ガイドライン2019」(JSH2019)の家庭血圧の"
               "基準。朝と夜を別々に%1日以上の平均で分類し、%2/%3mmHg以上を家庭高血圧、朝の"
               "平均が%2/%3mmHg以上を早朝高血圧とします。治療中の方の降圧目標は朝・夜それぞれ"
               "%4/%5mmHg未満です(JSH2025)。%6")
        .arg(kMinimumDays)
        .arg(kHomeHypertension.systolic)
        .arg(kHomeHypertension.diastolic)
        .arg(kTarget.systolic)
        .arg(kTarget.diastolic)
        .arg(rounding, jshTitle());
}

QString disclaimer() {
    return EvaluationTexts::tr(
        "この評価は診断ではありません。数値は医師に見せて相談してください。");
}

QString reportNote() {
    return EvaluationTexts::tr(
        "この表は、本人が家庭で測定して記録した値をそのまま集計したものです。測定の条件"
        "(機器、姿勢、服薬や食事との時間関係)は確かめていません。分類はガイドラインの家庭"
        "血圧の基準を機械的に当てはめたもので、診断ではありません。");
}

// Not passed through tr(), unlike the pulse unit, so the unit stays the same in every language.
QString pressureUnit() {
    return QStringLiteral("mmHg");
}

QString pulseUnit() {
    return EvaluationTexts::tr("拍/分");
}

FigureTable figureTable(const Evaluation& evaluation) {
    FigureTable table;
    table.columns = {{QString(), EvaluationTexts::tr("区分")},
                     {QString(), EvaluationTexts::tr("日数")},
                     {QString(), EvaluationTexts::tr("記録回数")}};
    // A template that arg() leaves unchanged, so it can be filled anew for each of the three
    // measures.
    const QString withUnit = EvaluationTexts::tr("%1(%2)");
    // The three columns of a measure carry the same first text, which ties them together; columns
    // that belong to no measure have an empty one. The order of measures and of mean, range and
    // deviation is the one figureRow() writes.
    for (const QString& measure : {withUnit.arg(EvaluationTexts::tr("最高血圧"), pressureUnit()),
                                   withUnit.arg(EvaluationTexts::tr("最低血圧"), pressureUnit()),
                                   withUnit.arg(EvaluationTexts::tr("脈拍"), pulseUnit())})
        table.columns << FigureColumn{measure, EvaluationTexts::tr("平均")}
                      << FigureColumn{measure, EvaluationTexts::tr("範囲")}
                      << FigureColumn{measure, EvaluationTexts::tr("標準偏差")};
    table.columns << FigureColumn{QString(), EvaluationTexts::tr("備考")};

    table.rows << figureRow(EvaluationTexts::tr("朝"), evaluation.morning,
                            japaneseRemark(evaluation.morning))
               << figureRow(EvaluationTexts::tr("夜"), evaluation.evening,
                            japaneseRemark(evaluation.evening));
    // The combined row exists only when the European result is present; the morning and evening
    // rows are there in either case.
    if (evaluation.european) {
        const EuropeanResult& european = *evaluation.european;
        // The count in the remark can differ from the row's own count of records: as methodLine()
        // explains, an imported mean of two measurements counts as two, a value noted by hand as
        // one.
        QString remark = european.figures.readings > 0
                             ? EvaluationTexts::tr("読み取り値 %1回").arg(european.singleReadings)
                             : QString();
        // Continues the remark begun above, hence the leading comma. Without readings neither part
        // is written and the remark stays empty.
        if (european.figures.readings > 0 && !european.classified)
            remark +=
                EvaluationTexts::tr("、参考値(読み取り値%1回未満)").arg(kEuropeanMinimumReadings);
        table.rows << figureRow(EvaluationTexts::tr("朝夜(初日を除く)"), european.figures, remark);
    }
    return table;
}

QStringList summaryLines(const Evaluation& evaluation) {
    // Each series is set against the length of its own period, since the morning and evening
    // periods are held separately and need not be equally long.
    return {summaryLine(EvaluationTexts::tr("朝"), evaluation.morning,
                        evaluation.periods.morning.dayCount()),
            summaryLine(EvaluationTexts::tr("夜"), evaluation.evening,
                        evaluation.periods.evening.dayCount())};
}

namespace {

QString targetLine(const Evaluation& evaluation) {
    const auto seriesVerdict = [](const QString& series, Verdict verdict,
                                  const SeriesFigures& figures) {
        switch (verdict) {
        case Verdict::Yes:
            return EvaluationTexts::tr("%1 達成").arg(series);
        case Verdict::No:
            return EvaluationTexts::tr("%1 未達成").arg(series);
        case Verdict::Undetermined:
            break;
        }
        // An undetermined target is explained with the same reason as a missing category: no
        // readings, or the number of days measured.
        return EvaluationTexts::tr("%1 判定できません(%2)")
            .arg(series, unclassifiedReason(series, figures));
    };
    return EvaluationTexts::tr("治療中の降圧目標 %1/%2mmHg未満(JSH2025): %3、%4")
        .arg(kTarget.systolic)
        .arg(kTarget.diastolic)
        .arg(seriesVerdict(EvaluationTexts::tr("朝"), evaluation.morningTargetMet,
                           evaluation.morning),
             seriesVerdict(EvaluationTexts::tr("夜"), evaluation.eveningTargetMet,
                           evaluation.evening));
}

} // namespace

// An empty dose is left out together with its space. A medicine with an end date shows both dates,
// one without shows its start followed by から. The strings are placed in one pass, so a name
// containing %1 stays as typed.
QString medicineText(const Medication& medicine) {
    const QString drug = medicine.dose.isEmpty()
                             ? medicine.drug
                             : EvaluationTexts::tr("%1 %2").arg(medicine.drug, medicine.dose);
    if (medicine.end)
        return EvaluationTexts::tr("%1(%2〜%3)")
            .arg(drug, medicine.start.toString(kDateFormat), medicine.end->toString(kDateFormat));
    return EvaluationTexts::tr("%1(%2から)").arg(drug, medicine.start.toString(kDateFormat));
}

static QString medicinesLine(const std::vector<Medication>& medicines) {
    QStringList names;
    for (const Medication& medicine : medicines)
        names << medicineText(medicine);
    return EvaluationTexts::tr("治療中: %1").arg(names.join(EvaluationTexts::tr("、")));
}

QStringList assessmentLines(const Evaluation& evaluation,
                            const std::vector<Medication>& medicines) {
    // Without readings there is nothing to judge, so this returns early with the medicines, if
    // there are some, and one sentence saying so. The code below can then count on an evaluation
    // that is not empty.
    if (evaluation.isEmpty()) {
        QStringList lines;
        if (!medicines.empty())
            lines << medicinesLine(medicines);
        return lines << EvaluationTexts::tr("この期間には測定値がありません。");
    }

    QStringList lines;
    const bool treated = !medicines.empty();
    // For a person under treatment the question is whether the target is reached; the
    // category follows as information.
    if (treated) {
        // The target is worded per series, morning and evening, so it is left out with the
        // European method, which judges one combined mean.
        if (!evaluation.european)
            lines << targetLine(evaluation);
        lines << medicinesLine(medicines);
    }
    const QString threshold = EvaluationTexts::tr("%1/%2mmHg")
                                  .arg(kHomeHypertension.systolic)
                                  .arg(kHomeHypertension.diastolic);
    // Put before the category and verdict lines of a treated person to mark them as secondary to
    // the target; for others it is empty and the lines stand alone.
    const QString information = treated ? EvaluationTexts::tr("参考 ") : QString();
    if (evaluation.european) {
        const EuropeanResult& european = *evaluation.european;
        // Without readings the mean line is dropped, but the verdict line below still appears.
        if (european.figures.readings > 0)
            lines << EvaluationTexts::tr("朝夜の平均(%1): %2/%3mmHg")
                         .arg(periodText(european.days),
                              tenthsText(european.figures.systolic.meanTenths),
                              tenthsText(european.figures.diastolic.meanTenths));
        lines << information +
                     verdictLine(EvaluationTexts::tr("家庭高血圧"), european.hypertension,
                                 EvaluationTexts::tr("あり(%1/%2mmHg以上)")
                                     .arg(kEuropeanHypertension.systolic)
                                     .arg(kEuropeanHypertension.diastolic),
                                 EvaluationTexts::tr("なし"),
                                 EvaluationTexts::tr("判定できません(読み取り値は%1回です。%2回以上"
                                                     "必要です。記録は%3回分)")
                                     .arg(european.singleReadings)
                                     .arg(kEuropeanMinimumReadings)
                                     .arg(european.figures.readings));
    } else {
        // Built whatever the verdict is, and shown only if verdictLine() finds it undetermined.
        const QString undetermined = undeterminedText(evaluation);
        lines << information + seriesLine(EvaluationTexts::tr("朝の平均"), evaluation.morning,
                                          evaluation.morningAssessment)
              << information + seriesLine(EvaluationTexts::tr("夜の平均"), evaluation.evening,
                                          evaluation.eveningAssessment);
        lines << information +
                     verdictLine(
                         EvaluationTexts::tr("家庭高血圧"), evaluation.homeHypertension,
                         EvaluationTexts::tr("あり(朝または夜の平均が%1以上)").arg(threshold),
                         EvaluationTexts::tr("なし"), undetermined);
        // The morning-only type is the more specific finding and is tested first, so at most one
        // of the two morning lines appears.
        if (evaluation.morningOnlyType)
            lines << information + EvaluationTexts::tr("早朝高血圧(朝のみ高い型): あり(朝の平均が"
                                                       "%1以上、夜の平均は未満)")
                                       .arg(threshold);
        else if (evaluation.morningHypertension)
            lines << information +
                         EvaluationTexts::tr("早朝高血圧: あり(朝の平均が%1以上)").arg(threshold);
    }
    // The difference is optional and belongs to neither method's branch, so its line can follow
    // either of them. It is written with its sign: 85 tenths reads +8.5, a higher evening gives a
    // minus.
    if (evaluation.morningEveningDifferenceTenths) {
        const QString difference = tenthsText(*evaluation.morningEveningDifferenceTenths, true);
        const bool reference =
            evaluation.morning.days < kMinimumDays || evaluation.evening.days < kMinimumDays;
        QString line = EvaluationTexts::tr("朝夜差(ME差、最高血圧の朝−夜): %1mmHg").arg(difference);
        // One addition at most is made to the line: the note on a large difference goes before the
        // reference mark.
        if (evaluation.largeMorningEveningDifference)
            line = EvaluationTexts::tr("%1(%2mmHg以上で大きい)")
                       .arg(line)
                       .arg(kLargeMorningEveningDifference);
        else if (reference)
            line = EvaluationTexts::tr("%1 %2").arg(line, referenceMark());
        lines << line;
    }
    return lines;
}

// The notes are independent of each other and can appear together, in this order; a result without
// notes is an empty list.
QStringList periodNotes(const Evaluation& evaluation, const ReadingDates& dates) {
    QStringList notes;
    if (evaluation.isEmpty())
        notes << (dates.lastReading ? EvaluationTexts::tr("最後の測定は%1です。")
                                          .arg(dates.lastReading->toString(kDateFormat))
                                    : EvaluationTexts::tr("測定値はまだありません。"));
    if (dates.afterToday > 0)
        notes << EvaluationTexts::tr("未来の日付の測定値が%1件あり、評価に含めていません。")
                     .arg(QLocale().toString(dates.afterToday));
    // The limits are inserted from the same constants that implausibleEntryQuestion() checks typed
    // values against, so the note follows when a range is changed.
    if (evaluation.impossibleLeftOut > 0)
        notes << EvaluationTexts::tr(
                     "範囲外の %1 件を除きました(最高血圧 %2〜%3、最低血圧 %4〜%5、"
                     "脈拍数 %6〜%7 で、最高血圧が最低血圧より高いものを評価します)。")
                     .arg(QLocale().toString(evaluation.impossibleLeftOut))
                     .arg(kPlausibleSystolic.low)
                     .arg(kPlausibleSystolic.high)
                     .arg(kPlausibleDiastolic.low)
                     .arg(kPlausibleDiastolic.high)
                     .arg(kPlausiblePulse.low)
                     .arg(kPlausiblePulse.high);
    return notes;
}

// The first period is the one asked for and found empty, the second the one evaluated in its
// place. Swapping the arguments would still give a plausible sentence with the wrong meaning.
QString latestDaysNote(const Period& asked, const Period& used) {
    return EvaluationTexts::tr("%1には測定値がないため、測定値のある最後の%2日(%3)で評価して"
                               "います。")
        .arg(periodText(asked))
        .arg(kDefaultPeriodDays)
        .arg(periodText(used));
}

} // namespace tolvi::evaluation

namespace tolvi::evaluation {

namespace {

// Rounds to the nearest tenth, halves away from zero: 3.25 becomes 33 tenths and reads 3.3. A
// value such as -0.04 rounds to 0 tenths and so reads 0.0, without a minus.
QString oneDecimal(double value, bool signed_ = false) {
    return tenthsText(static_cast<int>(std::lround(value * 10.0)), signed_);
}

// Without values the cell says zero days whatever count was passed, because that count belongs to
// the series and not to this one measure.
QString sideText(const MeasureFigures& figures, int days) {
    if (!figures.hasValues())
        return EvaluationTexts::tr("—(0日)");
    return EvaluationTexts::tr("%1(%2日)").arg(tenthsText(figures.meanTenths)).arg(days);
}

// Why the difference is not judged: the sides with too few days.
QString notComparableText(const QString& series, const SeriesComparison& comparison, bool settled) {
    QStringList reasons;
    if (comparison.beforeDays < kMinimumDays)
        reasons << EvaluationTexts::tr("変更前の%1は%2日").arg(series).arg(comparison.beforeDays);
    // A period after the change that has not begun replaces the count of days after it, so the two
    // reasons never appear together. With 3 days before, below the minimum, and no period after,
    // both the short side and the missing one are named.
    if (!settled)
        reasons << EvaluationTexts::tr("変更後の期間はまだ始まっていません");
    else if (comparison.afterDays < kMinimumDays)
        reasons << EvaluationTexts::tr("変更後の%1は%2日").arg(series).arg(comparison.afterDays);
    return EvaluationTexts::tr("判定できません(%1。%2日以上必要です)")
        .arg(reasons.join(EvaluationTexts::tr("、")))
        .arg(kMinimumDays);
}

QString differenceText(const MeasureComparison& measure) {
    if (!measure.difference)
        return EvaluationTexts::tr("—");
    const MeanDifference& d = *measure.difference;
    // The difference of the means as shown, so that the columns add up; the interval
    // around the exact difference.
    const int shown = measure.after.meanTenths - measure.before.meanTenths;
    return EvaluationTexts::tr("%1(%2〜%3)")
        .arg(tenthsText(shown, true), oneDecimal(d.low, true), oneDecimal(d.high, true));
}

} // namespace

QString changeText(const TreatmentChange& change) {
    const QString day = change.day.toString(kDateFormat);
    const QString drug = change.dose.isEmpty()
                             ? change.drug
                             : EvaluationTexts::tr("%1 %2").arg(change.drug, change.dose);
    switch (change.kind) {
    case ChangeKind::Start:
        return EvaluationTexts::tr("%1 %2 開始").arg(day, drug);
    case ChangeKind::Stop:
        return EvaluationTexts::tr("%1 %2 中止").arg(day, drug);
    // A dose change names the drug alone, because the old and new doses follow in the brackets;
    // drug with its dose would state the new one twice.
    case ChangeKind::DoseChange:
        return EvaluationTexts::tr("%1 %2 用量変更(%3 → %4)")
            .arg(day, change.drug, change.previousDose, change.dose);
    // For an event the drug field holds the description of what happened.
    case ChangeKind::Event:
        return EvaluationTexts::tr("%1 出来事: %2").arg(day, change.drug);
    }
    return day;
}

QString comparisonNote(const BeforeAfter& comparison) {
    // The period after the change is optional: a recent change may still be in the settling days,
    // which count for neither side.
    const QString after =
        comparison.after ? periodText(*comparison.after) : EvaluationTexts::tr("まだありません");
    return EvaluationTexts::tr("変更前 %1、変更後 %2。変更した日からの%3日間は、薬の効果が"
                               "現れる(または消える)までの間として除いています。差は変更後−"
                               "変更前、括弧内は95%信頼区間(Welchの方法)です。")
        .arg(periodText(comparison.before), after)
        .arg(kSettlingDays);
}

FigureTable comparisonTable(const BeforeAfter& comparison) {
    FigureTable table;
    table.columns = {{QString(), EvaluationTexts::tr("区分")},
                     {QString(), EvaluationTexts::tr("変更前(日数)")},
                     {QString(), EvaluationTexts::tr("変更後(日数)")},
                     {QString(), EvaluationTexts::tr("差 mmHg(95%信頼区間)")}};
    const bool settled = comparison.after.has_value();
    // Adds the systolic and the diastolic row of one series. Both rows share the day counts of
    // that series, so they are either both compared or both given the same reason.
    const auto rows = [&](const QString& series, const SeriesComparison& figures) {
        for (const auto& [measure, label] :
             {std::pair{&figures.systolic, EvaluationTexts::tr("%1 最高血圧").arg(series)},
              std::pair{&figures.diastolic, EvaluationTexts::tr("%1 最低血圧").arg(series)}})
            table.rows << QStringList{label, sideText(measure->before, figures.beforeDays),
                                      sideText(measure->after, figures.afterDays),
                                      figures.comparable() && settled
                                          ? differenceText(*measure)
                                          : notComparableText(series, figures, settled)};
    };
    rows(EvaluationTexts::tr("朝"), comparison.morning);
    rows(EvaluationTexts::tr("夜"), comparison.evening);
    return table;
}

QString changesWithinNote(const std::vector<TreatmentChange>& changes, const Period& period) {
    QStringList within;
    for (const TreatmentChange& change : changes)
        if (change.kind != ChangeKind::Event && change.day > period.first &&
            change.day <= period.last)
            within << changeText(change);
    // An empty text tells the caller that no note is needed.
    if (within.isEmpty())
        return {};
    return EvaluationTexts::tr("この期間の平均は服薬の変更(%1)の前と後をまたいでいます。"
                               "変更の前後は別に比べています。")
        .arg(within.join(EvaluationTexts::tr("、")));
}

FigureTable monthlyTable(const std::vector<MonthlyMeans>& months) {
    FigureTable table;
    table.columns = {{QString(), EvaluationTexts::tr("月")}};
    // Gives each series systolic, diastolic and days, seven columns with the month. The row loop
    // below must keep the same order, morning before evening.
    for (const QString& series : {EvaluationTexts::tr("朝(mmHg)"), EvaluationTexts::tr("夜(mmHg)")})
        table.columns << FigureColumn{series, EvaluationTexts::tr("最高")}
                      << FigureColumn{series, EvaluationTexts::tr("最低")}
                      << FigureColumn{series, EvaluationTexts::tr("日数")};
    for (const MonthlyMeans& month : months) {
        QStringList row{month.month.toString(QStringLiteral("yyyy/MM"))};
        for (const SeriesFigures* series : {&month.morning, &month.evening})
            row << meanText(series->systolic) << meanText(series->diastolic)
                << QString::number(series->days);
        table.rows << row;
    }
    return table;
}

} // namespace tolvi::evaluation
