#pragma once

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

class QPainter;

namespace tolvi {

// How the grid sees a cell when it paints it. Fixed cells (row 0 and column 0) are never
// selected or focused; in whole-row selection the focused cell is column 1 of the current
// row while the grid has the keyboard focus.
struct GridCellState {
    bool fixed = false;
    bool selected = false;
    bool focused = false;
};

// Paints one grid cell over `rect`: fixed cells in the button face with a raised inner
// edge, selected cells in the highlight colours (with the focus rectangle on the focused
// one), other cells in the base colour. The text starts from `gridFont` (the average
// captions of the header at 9 points), is aligned as its column asks, starts at the top of
// the rectangle shrunk by 2 pixels, breaks only at line feeds and is cut off at the shrunk
// rectangle's edges. The painter is left as it was.
void paintGridCell(QPainter& painter, const QRect& rect, int column, int row, const QString& text,
                   GridCellState state, const QPalette& palette, const QFont& gridFont);

} // namespace tolvi
