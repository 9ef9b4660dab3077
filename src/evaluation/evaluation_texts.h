#pragma once

#include "home_bp_evaluation.h"
#include "monthly_means.h"
#include "store/treatment.h"
#include "treatment_effect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvi::evaluation {

// The words and figures of an evaluation as the evaluation window and the report show them.
// Every text is translatable in the context "EvaluationTexts".

// "136.4"; with a sign ("+8.3", "-2.0", "0.0") when signed is true.
QString tenthsText(int tenths, bool signed_ = false);
QString periodText(const Period& period);
QString categoryName(Category category);
// The method, with the rule by which means are rounded before they are classified.
QString methodLine(Method method);
// The note that the evaluation is no diagnosis, to the person who measured.
QString disclaimer();
// What the figures of the report are and are not, to the doctor who reads it.
QString reportNote();

// The unit texts: "mmHg", and "拍/分" for the pulse.
QString pressureUnit();
QString pulseUnit();

// A table of the series' figures: one row per series, the columns grouped by measure.
struct FigureColumn {
    QString group; // the measure a column belongs to, empty for a column of its own
    QString label;
};
struct FigureTable {
    QList<FigureColumn> columns;
    QList<QStringList> rows;
};
FigureTable figureTable(const Evaluation& evaluation);

// What to read first, one line per series: the mean pressures with their unit, the mean
// pulse, and the days measured of the days in the period.
QStringList summaryLines(const Evaluation& evaluation);

// The categories, flags and verdicts in words, one line each. An undetermined verdict says
// which series it lacks and why. For a person with medicines taken during the period the
// treatment target comes first, morning and evening apart, then the medicines with their
// start days, then the categories marked as information; for a person without, the
// categories come first and no target is given.
QStringList assessmentLines(const Evaluation& evaluation,
                            const std::vector<Medication>& medicines = {});

// "アムロジピン 5mg 朝1回(2025/01/10から)", or with the day it ended.
QString medicineText(const Medication& medicine);

// The guideline by which the Japanese method goes, with its title and year.
QString jshTitle();

// A change in words: "2025/01/10 アムロジピン 5mg 朝1回 開始".
QString changeText(const TreatmentChange& change);
// What the comparison around a change compares, with the days left out while a medicine
// takes effect.
QString comparisonNote(const BeforeAfter& comparison);
// The comparison as a table: per series and measure the mean before and after with its
// days, and the difference with its 95% confidence interval, or why it cannot be judged.
FigureTable comparisonTable(const BeforeAfter& comparison);

// A warning that the period's means run across changes of medicine (days after its first
// day), which the comparison before and after answers better; empty when there is none.
QString changesWithinNote(const std::vector<TreatmentChange>& changes, const Period& period);

// The months' means: per month the morning and evening means with their days.
FigureTable monthlyTable(const std::vector<MonthlyMeans>& months);

// Notes on the period: for a period without readings, the day of the last reading; readings
// dated after today, which no evaluation takes in. Empty when there is nothing to say.
QStringList periodNotes(const Evaluation& evaluation, const ReadingDates& dates);
// The report evaluated `used` because `asked` held no readings.
QString latestDaysNote(const Period& asked, const Period& used);

} // namespace tolvi::evaluation
