#pragma once

#include "home_bp_evaluation.h"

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
// The method in one line.
QString methodLine(Method method);
// The note that the evaluation is no diagnosis.
QString disclaimer();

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

// The categories, flags and verdicts in words, one line each.
QStringList assessmentLines(const Evaluation& evaluation);

} // namespace tolvi::evaluation
