#pragma once

#include "grid_cell_store.h"

#include <QAbstractTableModel>
#include <functional>

namespace tolvi {

// The measurement grid's cell store as a table model. Model row r is grid row r + 1 (row 0
// holds the captions and is the horizontal header); model column c is grid column c, and
// column 0, the running number, is also the vertical header. The model is read-only for
// views: every change goes through the members below, which tell attached views.
class GridModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);

    const GridCellStore& cells() const { return cells_; }
    QString cell(int column, int row) const { return cells_.cell(column, row); }
    void setCell(int column, int row, const QString& text);
    int gridRowCount() const { return cells_.rowCount(); }
    void setGridRowCount(int rows);

    // Runs `change` on the store as one update of every attached view. When it throws, the
    // views still see the store as it was left, and the exception passes on. The store's
    // lowest row count is marked first, so views can tell how far the rows shrank meanwhile.
    void update(const std::function<void(GridCellStore&)>& change);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    GridCellStore cells_;
};

} // namespace tolvi
