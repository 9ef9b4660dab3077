#include "grid_cell_store.h"

#include <algorithm>
#include <cstddef>

namespace tolvi {

QString GridCellStore::cell(int column, int row) const {
    if (column < 0 || column >= kColumnCount || row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void GridCellStore::setCell(int column, int row, const QString& text) {
    if (column < 0 || column >= kColumnCount || row < 0)
        return;
    if (row >= static_cast<int>(rows_.size())) {
        if (text.isEmpty())
            return;
        rows_.resize(static_cast<std::size_t>(row) + 1);
    }
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    if (row >= 1 && column >= kFirstDataColumn && !text.isEmpty())
        dataRowsEnd_ = std::max(dataRowsEnd_, row + 1);
}

void GridCellStore::setRowCount(int rows) {
    rowCount_ = std::max(rows, 1);
    lowestRowCount_ = std::min(lowestRowCount_, rowCount_);
}

void GridCellStore::clearDataCells(int fromRow) {
    fromRow = std::max(fromRow, 1);
    const int end = std::min(dataRowsEnd_, static_cast<int>(rows_.size()));
    for (int row = fromRow; row < end; ++row) {
        Row& cells = rows_[static_cast<std::size_t>(row)];
        for (int column = kFirstDataColumn; column < kColumnCount; ++column)
            cells[static_cast<std::size_t>(column)].clear();
    }
    dataRowsEnd_ = std::min(dataRowsEnd_, fromRow);
}

} // namespace tolvi
