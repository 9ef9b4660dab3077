#include "grid_cell_painter.h"

#include "grid_layout.h"

#include <QPainter>

namespace tolvi {
namespace {

// A raised inner edge of one pixel: light along the top and left, shadow along the bottom
// and right.
void drawRaisedInnerEdge(QPainter& painter, const QRect& rect, const QPalette& palette) {
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

void drawFocusRect(QPainter& painter, const QRect& rect, const QPalette& palette) {
    QPen pen(palette.color(QPalette::HighlightedText));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

// The text as far as a NUL character, the end of a text for the system's drawing.
QString drawnText(const QString& text) {
    const qsizetype end = text.indexOf(QChar(u'\0'));
    return end < 0 ? text : text.left(end);
}

} // namespace

void paintGridCell(QPainter& painter, const QRect& rect, int column, int row, const QString& text,
                   GridCellState state, const QPalette& cellPalette, const QFont& gridFont) {
    // The selected row keeps its highlight when the grid or the window loses the focus.
    QPalette palette = cellPalette;
    palette.setCurrentColorGroup(QPalette::Active);

    painter.save();
    QRect textRect = rect;

    QPalette::ColorRole background = QPalette::Base;
    if (state.fixed)
        background = QPalette::Button;
    else if (state.selected)
        background = QPalette::Highlight;
    painter.fillRect(rect, palette.color(background));

    if (state.fixed)
        drawRaisedInnerEdge(painter, rect, palette);

    QColor textColour = palette.color(QPalette::WindowText);
    if (state.selected) {
        textColour = palette.color(QPalette::HighlightedText);
        if (state.focused)
            drawFocusRect(painter, rect, palette);
    }

    textRect.adjust(2, 2, -2, -2);
    painter.setFont(row == 0 && hasAverageCaption(column) ? averageCaptionFont(gridFont)
                                                          : gridFont);
    painter.setPen(textColour);
    painter.setClipRect(textRect, Qt::IntersectClip);
    painter.drawText(textRect, gridCellAlignment(column, row) | Qt::AlignTop, drawnText(text));
    painter.restore();
}

} // namespace tolvi
