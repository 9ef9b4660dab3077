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
    // Takes the width the other columns leave; its texts wrap onto as many lines as they
    // need (and at a line end within them), the row growing with them.
    bool fills = false;
};

struct TableCell {
    int row = 0;
    int column = 0;
    friend bool operator==(const TableCell&, const TableCell&) = default;
};

struct ReportTable {
    QList<ReportColumn> columns;
    QList<QStringList> rows;
    // Rows drawn on a shaded ground, by index into rows.
    QList<int> shadedRows;
    // Cells whose text is struck through: values left out of the evaluation.
    QList<TableCell> struckCells;
};

// The ground of a shaded row, light enough to read black text on in black and white.
QColor shadedRowColour();

// Draws the table with ruled cells, `width` wide from topLeft: the first column
// and the filling column left-aligned, the others right-aligned, each column as wide as its
// widest text unless the columns together are too wide, when all but the filling one
// shrink alike (and their texts are cut with "…"). Returns the height drawn.
double drawReportTable(QPainter& painter, const QPointF& topLeft, double width,
                       const ReportTable& table, const QFont& font);

// The width at which no column of the table is narrowed.
double reportTableNaturalWidth(const ReportTable& table, const QFont& font);

// How many of the table's rows from `first` on fit, under the header, in `height` at that
// width; at least one, so that a row taller than a page still goes somewhere.
int rowsFitting(const ReportTable& table, const QFont& font, double width, int first,
                double height);
// The table with `count` of its rows from `first` on, their shading and struck cells kept.
ReportTable rowsOf(const ReportTable& table, int first, int count);

// The height drawReportTable draws the table with at that width.
double reportTableHeight(const ReportTable& table, const QFont& font, double width);

} // namespace tolvi::report
