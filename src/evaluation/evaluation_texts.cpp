#include "evaluation_texts.h"

#include <QCoreApplication>
#include <QLocale>

namespace tolvi::evaluation {

namespace {

// The translation context of the evaluation's texts.
class EvaluationTexts {
    Q_DECLARE_TR_FUNCTIONS(EvaluationTexts)
};

const QString kNone = QStringLiteral("—");

QString meanText(const MeasureFigures& figures) {
    return figures.hasValues() ? tenthsText(figures.meanTenths) : kNone;
}

QString rangeText(const MeasureFigures& figures) {
    if (!figures.hasValues())
        return kNone;
    return EvaluationTexts::tr("%1〜%2").arg(figures.min).arg(figures.max);
}

QString deviationText(const MeasureFigures& figures) {
    if (!figures.standardDeviation)
        return kNone;
    return QString::number(*figures.standardDeviation, 'f', 1);
}

QString referenceMark() {
    return EvaluationTexts::tr("参考値(5日未満)");
}

QStringList figureRow(const QString& series, const SeriesFigures& figures, const QString& remark) {
    QStringList row{series, QString::number(figures.days), QString::number(figures.readings)};
    for (const MeasureFigures* measure : {&figures.systolic, &figures.diastolic, &figures.pulse})
        row << meanText(*measure) << rangeText(*measure) << deviationText(*measure);
    row << remark;
    return row;
}

QString japaneseRemark(const SeriesFigures& figures) {
    return figures.days > 0 && figures.days < kMinimumDays ? referenceMark() : QString();
}

QString seriesLine(const QString& series, const SeriesFigures& figures,
                   const SeriesAssessment& assessment) {
    if (figures.readings == 0)
        return EvaluationTexts::tr("%1: 測定値がありません").arg(series);
    if (!assessment.category)
        return EvaluationTexts::tr("%1: %2のため分類しません").arg(series, referenceMark());
    if (assessment.isolatedSystolic)
        return EvaluationTexts::tr("%1: %2、(孤立性)収縮期高血圧")
            .arg(series, categoryName(*assessment.category));
    return EvaluationTexts::tr("%1: %2").arg(series, categoryName(*assessment.category));
}

QString verdictLine(const QString& subject, Verdict verdict, const QString& yes, const QString& no,
                    const QString& undetermined) {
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

QString undeterminedText(const Evaluation& evaluation) {
    QStringList reasons;
    if (!evaluation.morningAssessment.category)
        reasons << unclassifiedReason(EvaluationTexts::tr("朝"), evaluation.morning);
    if (!evaluation.eveningAssessment.category)
        reasons << unclassifiedReason(EvaluationTexts::tr("夜"), evaluation.evening);
    return EvaluationTexts::tr("判定できません(%1)").arg(reasons.join(EvaluationTexts::tr("、")));
}

QString summaryLine(const QString& series, const SeriesFigures& figures, int periodDays) {
    const QString days =
        EvaluationTexts::tr("%1/%2日", nullptr, periodDays).arg(figures.days).arg(periodDays);
    if (figures.readings == 0)
        return EvaluationTexts::tr("%1: 測定値なし(%2)").arg(series, days);
    const QString pressure = EvaluationTexts::tr("%1/%2 %3")
                                 .arg(tenthsText(figures.systolic.meanTenths),
                                      tenthsText(figures.diastolic.meanTenths), pressureUnit());
    if (!figures.pulse.hasValues())
        return EvaluationTexts::tr("%1: %2(%3)").arg(series, pressure, days);
    return EvaluationTexts::tr("%1: %2、脈拍 %3 %4(%5)")
        .arg(series, pressure, tenthsText(figures.pulse.meanTenths), pulseUnit(), days);
}

} // namespace

QString tenthsText(int tenths, bool signed_) {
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
    return {};
}

QString methodLine(Method method) {
    const QString rounding =
        EvaluationTexts::tr("平均は小数第1位に四捨五入してから分類します(134.95は135.0)。");
    if (method == Method::European)
        return EvaluationTexts::tr(
                   "方法: 欧州高血圧学会(ESH)の方法。直近%1日の初日を除く全測定値(%2回以上)の"
                   "平均で判定し、%3/%4mmHg以上を家庭高血圧とします。%5")
            .arg(kEuropeanDays)
            .arg(kEuropeanMinimumReadings)
            .arg(kEuropeanHypertension.systolic)
            .arg(kEuropeanHypertension.diastolic)
            .arg(rounding);
    return EvaluationTexts::tr(
               "方法: 日本高血圧学会の高血圧治療ガイドライン(JSH2019/JSH2025)。朝と夜を別々に"
               "%1日以上の平均で分類し、%2/%3mmHg以上を家庭高血圧、朝の平均が%2/%3mmHg以上を"
               "早朝高血圧とします。%4/%5mmHg未満は治療中の降圧目標です。%6")
        .arg(kMinimumDays)
        .arg(kHomeHypertension.systolic)
        .arg(kHomeHypertension.diastolic)
        .arg(kTarget.systolic)
        .arg(kTarget.diastolic)
        .arg(rounding);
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
                     {QString(), EvaluationTexts::tr("回数")}};
    const QString withUnit = EvaluationTexts::tr("%1(%2)");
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
    if (evaluation.european) {
        const EuropeanResult& european = *evaluation.european;
        const QString remark =
            european.figures.readings > 0 && !european.classified
                ? EvaluationTexts::tr("参考値(%1回未満)").arg(kEuropeanMinimumReadings)
                : QString();
        table.rows << figureRow(EvaluationTexts::tr("朝夜(初日を除く)"), european.figures, remark);
    }
    return table;
}

QStringList summaryLines(const Evaluation& evaluation) {
    const int days = evaluation.period.dayCount();
    return {summaryLine(EvaluationTexts::tr("朝"), evaluation.morning, days),
            summaryLine(EvaluationTexts::tr("夜"), evaluation.evening, days)};
}

QStringList assessmentLines(const Evaluation& evaluation) {
    if (evaluation.isEmpty())
        return {EvaluationTexts::tr("この期間には測定値がありません。")};

    QStringList lines;
    const QString threshold = EvaluationTexts::tr("%1/%2mmHg")
                                  .arg(kHomeHypertension.systolic)
                                  .arg(kHomeHypertension.diastolic);
    if (evaluation.european) {
        const EuropeanResult& european = *evaluation.european;
        if (european.figures.readings > 0)
            lines << EvaluationTexts::tr("朝夜の平均(%1): %2/%3mmHg")
                         .arg(periodText(european.days),
                              tenthsText(european.figures.systolic.meanTenths),
                              tenthsText(european.figures.diastolic.meanTenths));
        lines << verdictLine(EvaluationTexts::tr("家庭高血圧"), european.hypertension,
                             EvaluationTexts::tr("あり(%1/%2mmHg以上)")
                                 .arg(kEuropeanHypertension.systolic)
                                 .arg(kEuropeanHypertension.diastolic),
                             EvaluationTexts::tr("なし"),
                             EvaluationTexts::tr("判定できません(測定は%1回です。%2回以上必要です)")
                                 .arg(european.figures.readings)
                                 .arg(kEuropeanMinimumReadings));
    } else {
        const QString undetermined = undeterminedText(evaluation);
        lines << seriesLine(EvaluationTexts::tr("朝の平均"), evaluation.morning,
                            evaluation.morningAssessment)
              << seriesLine(EvaluationTexts::tr("夜の平均"), evaluation.evening,
                            evaluation.eveningAssessment);
        lines << verdictLine(EvaluationTexts::tr("家庭高血圧"), evaluation.homeHypertension,
                             EvaluationTexts::tr("あり(朝または夜の平均が%1以上)").arg(threshold),
                             EvaluationTexts::tr("なし"), undetermined);
        if (evaluation.morningOnlyType)
            lines << EvaluationTexts::tr(
                         "早朝高血圧(朝のみ高い型): あり(朝の平均が%1以上、夜の平均は未満)")
                         .arg(threshold);
        else if (evaluation.morningHypertension)
            lines << EvaluationTexts::tr("早朝高血圧: あり(朝の平均が%1以上)").arg(threshold);
        if (evaluation.largeMorningEveningDifference)
            lines << EvaluationTexts::tr("朝夜差(ME差)が大きい: 朝−夜 %1mmHg(%2mmHg以上)")
                         .arg(tenthsText(*evaluation.morningEveningDifferenceTenths, true))
                         .arg(kLargeMorningEveningDifference);
        lines << verdictLine(EvaluationTexts::tr("降圧目標 %1/%2mmHg未満(治療中の場合)")
                                 .arg(kTarget.systolic)
                                 .arg(kTarget.diastolic),
                             evaluation.targetMet, EvaluationTexts::tr("達成"),
                             EvaluationTexts::tr("未達成"), undetermined);
    }
    if (evaluation.morningEveningDifferenceTenths) {
        const bool reference =
            evaluation.morning.days < kMinimumDays || evaluation.evening.days < kMinimumDays;
        const QString difference = tenthsText(*evaluation.morningEveningDifferenceTenths, true);
        lines
            << (reference
                    ? EvaluationTexts::tr("朝夜差(ME差、最高血圧の朝−夜): %1mmHg %2")
                          .arg(difference, referenceMark())
                    : EvaluationTexts::tr("朝夜差(ME差、最高血圧の朝−夜): %1mmHg").arg(difference));
    }
    return lines;
}

QStringList periodNotes(const Evaluation& evaluation, const ReadingDates& dates) {
    QStringList notes;
    if (evaluation.isEmpty())
        notes << (dates.lastReading ? EvaluationTexts::tr("最後の測定は%1です。")
                                          .arg(dates.lastReading->toString(kDateFormat))
                                    : EvaluationTexts::tr("測定値はまだありません。"));
    if (dates.afterToday > 0)
        notes << EvaluationTexts::tr("未来の日付の測定値が%1件あり、評価に含めていません。")
                     .arg(QLocale().toString(dates.afterToday));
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

QString latestDaysNote(const Period& asked, const Period& used) {
    return EvaluationTexts::tr("%1には測定値がないため、測定値のある最後の%2日(%3)で評価して"
                               "います。")
        .arg(periodText(asked))
        .arg(kDefaultPeriodDays)
        .arg(periodText(used));
}

} // namespace tolvi::evaluation
