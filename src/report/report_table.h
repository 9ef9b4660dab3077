#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QFont;
class QPainter;

namespace tolvi::report {

struct ReportColumn {
    QString group; // a heading over the neighbouring columns of the same group; may be empty
    QString label;
    // Takes the width the other columns leave; its texts are cut to fit with "…".
    bool fills = false;
};

struct ReportTable {
    QList<ReportColumn> columns;
    QList<QStringList> rows;
};

// Draws the table with ruled cells, `width` wide from topLeft: the first column
// and the filling column left-aligned, the others right-aligned, each column as wide as its
// widest text unless the columns together are too wide, when all shrink alike. Returns
// the height drawn.
double drawReportTable(QPainter& painter, const QPointF& topLeft, double width,
                       const ReportTable& table, const QFont& font);

} // namespace tolvi::report
