/*
 * Presents the cell store to Qt's views and announces changes made through it. Single cells and
 * row counts send precise signals, while update() wraps a larger change in a model reset. Grid
 * rows count the caption row and model rows do not, so positions shift by one at this border.
 */
#include "grid_model.h"

#include "grid_layout.h"

#include <algorithm>

namespace tolvi {

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void GridModel::setCell(int column, int row, const QString& text) {
    // Texts are compared, not kinds: writing 120 as text over the number 120 changes nothing, and
    // the cell stays a number.
    if (cells_.cell(column, row) == text)
        return;
    cells_.setCell(column, row, text);
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    // A row beyond the count is stored silently; views have no index for it until the rows grow
    // over it.
    if (row >= cells_.rowCount())
        return;
    const QModelIndex changed = index(row - 1, column);
    Q_EMIT dataChanged(changed, changed);
    if (column == gridcol::number)
        Q_EMIT headerDataChanged(Qt::Vertical, row - 1, row - 1);
}

void GridModel::setGridRowCount(int rows) {
    rows = std::max(rows, 1);
    const int before = cells_.rowCount();
    if (rows > before) {
        // Model rows are one less than grid rows and the last index is inclusive: growing from 2
        // to 31 inserts model rows 1 to 29.
        beginInsertRows({}, before - 1, rows - 2);
        cells_.setRowCount(rows);
        endInsertRows();
    } else if (rows < before) {
        // Shrinking from 31 to 11 removes model rows 10 to 29.
        beginRemoveRows({}, rows - 1, before - 2);
        cells_.setRowCount(rows);
        endRemoveRows();
    }
}

void GridModel::update(const std::function<void(GridCellStore&)>& change) {
    beginResetModel();
    cells_.markLowestRowCount();
    try {
        change(cells_);
    } catch (...) {
        // The reset must be closed before the exception leaves, or attached views would stay in
        // the middle of it.
        endResetModel();
        throw;
    }
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows, and the caption row is not counted.
    return parent.isValid() ? 0 : cells_.rowCount() - 1;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : GridCellStore::kColumnCount;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return cells_.cell(index.column(), row);
    case Qt::TextAlignmentRole:
        return (gridCellAlignment(index.column(), row) | Qt::AlignTop).toInt();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section >= GridCellStore::kColumnCount)
            return {};
        return cells_.cell(section, 0);
    }
    if (section >= rowCount())
        return {};
    return cells_.cell(gridcol::number, section + 1);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace tolvi
