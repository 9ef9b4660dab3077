#pragma once

#include <QString>
#include <array>
#include <vector>

namespace tolvi {

// The cell texts of the measurement grid, kept by column and row independently of the
// row count: a row beyond rowCount() keeps its texts and shows them again when the row
// count grows back over it; a cell never written reads as empty text; any row from 0 up
// may be read.
class GridCellStore {
public:
    static constexpr int kColumnCount = 10;
    static constexpr int kInitialRowCount = 2;
    // Columns 1 to 9 of the data rows hold a reading; column 0 and row 0 are fixed cells.
    static constexpr int kFirstDataColumn = 1;

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);

    int rowCount() const { return rowCount_; }
    // Never below 1, the header row.
    void setRowCount(int rows);
    // The smallest row count set since the last mark: a grid's current row must have
    // stayed within it.
    int lowestRowCount() const { return lowestRowCount_; }
    void markLowestRowCount() { lowestRowCount_ = rowCount_; }

    // Empties columns 1 to 9 of every data row from `fromRow` (at least 1) on, whether
    // below or beyond rowCount(). Costs the rows written since the last clear, not the
    // rows the store has ever held.
    void clearDataCells(int fromRow = 1);

private:
    using Row = std::array<QString, kColumnCount>;

    std::vector<Row> rows_;
    int rowCount_ = kInitialRowCount;
    int lowestRowCount_ = kInitialRowCount;
    // Every data row from here on reads empty in columns 1 to 9.
    int dataRowsEnd_ = 1;
};

} // namespace tolvi
