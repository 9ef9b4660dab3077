/*
 * Measures tables of text and paints them within a given width, in whatever units the painter
 * uses. Measuring and painting share one path: columnWidths settles the columns from labels and
 * cells, and rowHeights then works out how far the filling column's text wraps. The height
 * foretold by reportTableHeight therefore matches what drawReportTable paints and returns,
 * provided the table, font and width are the same. A long table is split by asking rowsFitting how
 * many rows go into the space left and cutting them out with rowsOf.
 */
#include "report_table.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <numeric>

namespace tolvi::report {

namespace {

const QColor kRuleColour(110, 110, 110);
const QColor kHeaderColour(232, 232, 232);

// Columns other than the filling one get their widest text plus padding, and the filling one takes
// what is left. At most one column may be marked as filling, as this function goes by the last and
// fillingColumn by the first. Without one, the table may come out narrower than `width`.
std::vector<double> columnWidths(const ReportTable& table, const QFontMetricsF& metrics,
                                 double padding, double width) {
    const auto count = static_cast<std::size_t>(table.columns.size());
    std::vector<double> widths(count, 0.0);
    std::size_t filling = count;
    for (std::size_t i = 0; i < count; ++i) {
        const ReportColumn& column = table.columns[static_cast<qsizetype>(i)];
        if (column.fills)
            filling = i;
        widths[i] = metrics.horizontalAdvance(column.label);
        for (const QStringList& row : table.rows)
            widths[i] = std::max(widths[i], metrics.horizontalAdvance(row.value(qsizetype(i))));
        // Room for the padding, and a little for rounding, so that a text measured to fit
        // is never cut.
        widths[i] += 2 * padding + metrics.averageCharWidth() * 0.25;
    }
    // The filling column keeps at least room for a few characters; the others give way.
    const double fillingMinimum = filling < count ? metrics.averageCharWidth() * 8 : 0.0;
    double others = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        others += i == filling ? 0.0 : widths[i];
    const double room = width - fillingMinimum;
    // With a width of 1800 and a minimum of 80, the others may take 1720; if they need 2000, each
    // is scaled by 0.86 and the filling column gets 80.
    if (others > room) {
        for (std::size_t i = 0; i < count; ++i)
            widths[i] *= i == filling ? 1.0 : room / others;
        others = room;
    }
    if (filling < count)
        widths[filling] = width - others;
    return widths;
}

double rowHeightFor(const QFontMetricsF& metrics) {
    return metrics.height() * 1.45;
}

double paddingFor(const QFontMetricsF& metrics) {
    return metrics.averageCharWidth() * 0.6;
}

// Returns the number of columns when none fills, so callers must check the result before using it
// as an index.
std::size_t fillingColumn(const ReportTable& table) {
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        if (table.columns[i].fills)
            return static_cast<std::size_t>(i);
    return static_cast<std::size_t>(table.columns.size());
}

// Each row's height: one line, or the lines its filling cell wraps onto.
std::vector<double> rowHeights(const ReportTable& table, const QFontMetricsF& metrics,
                               const std::vector<double>& widths) {
    const double padding = paddingFor(metrics);
    const std::size_t filling = fillingColumn(table);
    std::vector<double> heights;
    for (const QStringList& row : table.rows) {
        double height = rowHeightFor(metrics);
        if (filling < widths.size()) {
            const QString text = row.value(static_cast<qsizetype>(filling));
            const QRectF wrapped = metrics.boundingRect(
                QRectF(0, 0, widths[filling] - 2 * padding, 1e6), Qt::TextWordWrap, text);
            // One line of height h comes to 1.45h, the same as rowHeightFor, and two lines to
            // about 2.45h.
            height = std::max(height, wrapped.height() + metrics.height() * 0.45);
        }
        heights.push_back(height);
    }
    return heights;
}

int headerRows(const ReportTable& table) {
    const bool grouped = std::any_of(table.columns.begin(), table.columns.end(),
                                     [](const ReportColumn& c) { return !c.group.isEmpty(); });
    return grouped ? 2 : 1;
}

} // namespace

double reportTableNaturalWidth(const ReportTable& table, const QFont& font) {
    const QFontMetricsF metrics(font);
    // The width of 1e9 keeps the columns from being squeezed. It would also stretch the filling
    // column to nearly all of it, so that one is counted below at its minimum of eight average
    // characters.
    const std::vector<double> widths = columnWidths(table, metrics, paddingFor(metrics), 1e9);
    const std::size_t filling = fillingColumn(table);
    double width = 0.0;
    for (std::size_t i = 0; i < widths.size(); ++i)
        width += i == filling ? metrics.averageCharWidth() * 8 : widths[i];
    return width;
}

int rowsFitting(const ReportTable& table, const QFont& font, double width, int first,
                double height) {
    const QFontMetricsF metrics(font);
    const std::vector<double> heights =
        rowHeights(table, metrics, columnWidths(table, metrics, paddingFor(metrics), width));
    double used = rowHeightFor(metrics) * headerRows(table);
    int count = 0;
    for (std::size_t r = static_cast<std::size_t>(first); r < heights.size(); ++r) {
        // With a header of 100, rows of 50 and a height of 260, the sums 150, 200 and 250 fit and
        // 300 does not, so the count is 3. The first row is counted even when too tall, so a
        // caller going on from there makes progress.
        used += heights[r];
        if (used > height && count > 0)
            break;
        ++count;
    }
    return count;
}

// Shaded rows and struck cells are renumbered from the start of the part: when it begins at row
// 10, row 12 becomes row 2. A count running past the end yields just the rows there are.
ReportTable rowsOf(const ReportTable& table, int first, int count) {
    ReportTable part;
    part.columns = table.columns;
    part.rows = table.rows.mid(first, count);
    for (const int row : table.shadedRows)
        if (row >= first && row < first + count)
            part.shadedRows << row - first;
    for (const TableCell& cell : table.struckCells)
        if (cell.row >= first && cell.row < first + count)
            part.struckCells << TableCell{cell.row - first, cell.column};
    return part;
}

double reportTableHeight(const ReportTable& table, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    const std::vector<double> heights =
        rowHeights(table, metrics, columnWidths(table, metrics, paddingFor(metrics), width));
    return rowHeightFor(metrics) * headerRows(table) +
           std::accumulate(heights.begin(), heights.end(), 0.0);
}

QColor shadedRowColour() {
    return {228, 228, 228};
}

double drawReportTable(QPainter& painter, const QPointF& topLeft, double width,
                       const ReportTable& table, const QFont& font) {
    const QFontMetricsF metrics(font);
    const double padding = paddingFor(metrics);
    const double rowHeight = rowHeightFor(metrics);
    const std::vector<double> widths = columnWidths(table, metrics, padding, width);
    const std::vector<double> heights = rowHeights(table, metrics, widths);
    QFont struckFont = font;
    struckFont.setStrikeOut(true);
    const double headerHeight = rowHeight * headerRows(table);

    painter.save();
    painter.setFont(font);
    painter.setPen(QPen(kRuleColour, 2));
    const auto cellRect = [&](std::size_t column, double y, double height) {
        const double x = std::accumulate(
            widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(column), topLeft.x());
        return QRectF(x, y, widths[column], height);
    };
    // Shortens a text too long for its box with an ellipsis, and puts the rule pen back, which the
    // next drawRect relies on.
    const auto text = [&](const QRectF& box, const QString& content, Qt::Alignment align) {
        painter.setPen(Qt::black);
        const QString shown =
            metrics.elidedText(content, Qt::ElideRight, box.width() - 2 * padding);
        painter.drawText(box.adjusted(padding, 0, -padding, 0), align | Qt::AlignVCenter, shown);
        painter.setPen(QPen(kRuleColour, 2));
    };

    // The header: a group's heading spans its columns, a column without a group takes
    // both rows.
    const double top = topLeft.y();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const ReportColumn& column = table.columns[static_cast<qsizetype>(i)];
        if (column.group.isEmpty()) {
            const QRectF box = cellRect(i, top, headerHeight);
            painter.fillRect(box, kHeaderColour);
            painter.drawRect(box);
            text(box, column.label, Qt::AlignHCenter);
            continue;
        }
        // Only neighbouring columns with the same group share a heading. With groups on columns 1
        // to 3 and 4 to 6, i = 1 finds end = 3 and i = 4 finds end = 6, while the other columns
        // add just their labels.
        const bool startsGroup =
            i == 0 || table.columns[static_cast<qsizetype>(i - 1)].group != column.group;
        if (startsGroup) {
            std::size_t end = i;
            while (end + 1 < widths.size() &&
                   table.columns[static_cast<qsizetype>(end + 1)].group == column.group)
                ++end;
            const QRectF box = cellRect(i, top, rowHeight).united(cellRect(end, top, rowHeight));
            painter.fillRect(box, kHeaderColour);
            painter.drawRect(box);
            text(box, column.group, Qt::AlignHCenter);
        }
        const QRectF box = cellRect(i, top + rowHeight, rowHeight);
        painter.fillRect(box, kHeaderColour);
        painter.drawRect(box);
        text(box, column.label, Qt::AlignHCenter);
    }

    double y = top + headerHeight;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList& row = table.rows[r];
        const bool shaded = table.shadedRows.contains(static_cast<int>(r));
        const double height = heights[static_cast<std::size_t>(r)];
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const QRectF box = cellRect(i, y, height);
            // The shade is filled in before the border is drawn, so the rule stays on top.
            if (shaded)
                painter.fillRect(box, shadedRowColour());
            painter.drawRect(box);
            const QString content = row.value(static_cast<qsizetype>(i));
            // The filling cell wraps instead of being shortened, in the same width that rowHeights
            // measured, so the row is high enough for it. It passes over the strike-out below.
            if (table.columns[static_cast<qsizetype>(i)].fills) {
                painter.setPen(Qt::black);
                painter.drawText(box.adjusted(padding, 0, -padding, 0),
                                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, content);
                painter.setPen(QPen(kRuleColour, 2));
                continue;
            }
            const bool struck =
                table.struckCells.contains(TableCell{static_cast<int>(r), static_cast<int>(i)});
            if (struck)
                painter.setFont(struckFont);
            text(box, content, i == 0 ? Qt::AlignLeft : Qt::AlignRight);
            if (struck)
                painter.setFont(font);
        }
        y += height;
    }
    painter.restore();
    // Header and rows together, for the caller to move down by.
    return y - top;
}

} // namespace tolvi::report
