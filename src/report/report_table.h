#pragma once

#include <QColor>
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
    // Rows drawn on a shaded ground, by index into rows.
    QList<int> shadedRows;
};

// The ground of a shaded row, light enough to read black text on in black and white.
QColor shadedRowColour();

// Draws the table with ruled cells, `width` wide from topLeft: the first column
// and the filling column left-aligned, the others right-aligned, each column as wide as its
// widest text unless the columns together are too wide, when all shrink alike. Returns
// the height drawn.
double drawReportTable(QPainter& painter, const QPointF& topLeft, double width,
                       const ReportTable& table, const QFont& font);

// The height drawReportTable draws the table with.
double reportTableHeight(const ReportTable& table, const QFont& font);

} // namespace tolvi::report
