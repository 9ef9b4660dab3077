/*
 * Hands each cell's painting to paintGridCell, numbering rows from 1 where the model counts from
 * 0, and treats a cell as focused only when it is also selected.
 */
#include "grid_cell_delegate.h"

#include "grid_cell_painter.h"

namespace tolvi {

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    GridCellState state;
    state.selected = option.state.testFlag(QStyle::State_Selected);
    state.focused = state.selected && option.state.testFlag(QStyle::State_HasFocus);
    paintGridCell(*painter, option.rect, index.column(), index.row() + 1,
                  index.data(Qt::DisplayRole).toString(), state, option.palette, option.font);
}

} // namespace tolvi
