#pragma once

#include "grid_row.h"

#include <QTableView>
#include <functional>

class QAbstractButton;

namespace tolvi {

class GridCellStore;
class GridHeaderView;
class GridModel;

// The main window's grid of readings: ten columns over a cell store, the caption row 0
// and the number column 0 fixed as header views, whole-row single selection, no editing.
class MeasurementGrid final : public QTableView {
    Q_OBJECT

public:
    explicit MeasurementGrid(QWidget* parent = nullptr);

    // Cell texts by column and row, kept independently of rowCount(); any row may be read.
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);
    // A data row's cells read as typed values (readGridRow).
    GridRow readRow(int row) const;
    // Rows including the caption row; at least 1.
    int rowCount() const;
    void setRowCount(int rows);
    // The grid's current (selected) row, the reading the edit and delete commands act on;
    // 1 when nothing else has been chosen. It moves up to the last row when the rows
    // shrink below it, also in the course of a refill (a refresh, which starts over from
    // one data row, leaves it on row 1).
    int currentRow() const;
    void setCurrentRow(int row);

    // Sizes of the cells in pixels, without the grid line that follows each cell. Column
    // 0's width is the width of the number column (the vertical header).
    void setGridColumnWidth(int column, int width);
    int gridColumnWidth(int column) const;
    void setHeaderRowHeight(int height);
    int headerRowHeight() const;

    // Runs `change` on the cell store as one update of the view.
    void updateCells(const std::function<void(GridCellStore&)>& change);
    GridModel* gridModel() const { return model_; }
    GridHeaderView* captionHeader() const { return captions_; }
    GridHeaderView* numberHeader() const { return numbers_; }

Q_SIGNALS:
    // Enter, Return or Delete pressed on a row of readings (not on the empty row below them).
    void rowKeyPressed(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepCurrentRowInRange();
    void selectCurrentRow();

    GridModel* model_ = nullptr;
    GridHeaderView* captions_ = nullptr;
    GridHeaderView* numbers_ = nullptr;
    QAbstractButton* corner_ = nullptr;
    int currentRow_ = 1;
};

// Writes the captions of row 0 and the column widths, column 0 first, then gives row 0
// its height.
void setUpGridColumns(MeasurementGrid& grid);

} // namespace tolvi
