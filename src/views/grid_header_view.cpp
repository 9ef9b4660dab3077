/*
 * Draws the header sections with the same cell painter as the rest of the grid and adds the grid
 * lines itself. QHeaderView's paint event calls paintSection() for the visible sections; each
 * fetches its caption from the model and hands it to paintFixedCell() with its grid position. The
 * area after the last section is filled afterwards.
 */
#include "grid_header_view.h"

#include "grid_cell_painter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace tolvi {

GridHeaderView::GridHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionsMovable(false);
    setSectionResizeMode(QHeaderView::Fixed);
    // Without this the style's own minimum could keep a section larger than the size set for it.
    setMinimumSectionSize(0);
}

void GridHeaderView::paintFixedCell(QPainter& painter, const QRect& rect, int column, int row,
                                    const QString& text) const {
    // The grid's lines run between fixed cells too, in the colour the table view uses.
    QStyleOptionViewItem option;
    option.initFrom(this);
    const int gridHint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    const QColor gridColour = QColor::fromRgba(static_cast<QRgb>(gridHint));

    // The last pixel column and row are left for the lines: a section of 60 by 30 gets a cell of
    // 59 by 29.
    const QRect cellRect = rect.adjusted(0, 0, -1, -1);
    paintGridCell(painter, cellRect, column, row, text, GridCellState{true, false, false},
                  palette(), font());
    painter.save();
    painter.setPen(gridColour);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.restore();
}

void GridHeaderView::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    // The viewport position where the sections end: 865 pixels of sections scrolled by 100 end at
    // 765.
    const int end = length() - offset();
    const QRect beyond = orientation() == Qt::Horizontal
                             ? QRect(end, 0, viewport()->width() - end, viewport()->height())
                             : QRect(0, end, viewport()->width(), viewport()->height() - end);
    QPainter painter(viewport());
    painter.fillRect(beyond & event->rect(), palette().color(QPalette::Base));
}

void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid() || !model())
        return;
    const QString text = model()->headerData(logicalIndex, orientation()).toString();
    // Grid row 0 is the caption row, so vertical section 0 paints grid row 1.
    if (orientation() == Qt::Horizontal)
        paintFixedCell(*painter, rect, logicalIndex, 0, text);
    else
        paintFixedCell(*painter, rect, 0, logicalIndex + 1, text);
}

} // namespace tolvi
