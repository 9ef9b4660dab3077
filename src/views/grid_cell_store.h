#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>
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
    // Cells the program fills from readings keep the value and make its text only when it
    // is read: a number reads as its decimal text, a day as yyyy/MM/dd (an invalid day as
    // empty text). Thousands of rows are filled at once, and only the shown ones are read
    // as text.
    void setNumber(int column, int row, qint64 value);
    void setDay(int column, int row, QDate day);
    // A text that stands for a code (the time of day's word for a reading's TimeOfDayCode):
    // it reads as the text, and the code it was written for is kept beside it.
    void setCodedText(int column, int row, int code, const QString& text);
    // The value a cell was given by setNumber, setDay or setCodedText; nullopt (an invalid
    // day) for any other cell.
    std::optional<int> numberAt(int column, int row) const;
    QDate dayAt(int column, int row) const;
    std::optional<int> codeAt(int column, int row) const;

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
    enum class Kind : quint8 { Text, Number, Day, CodedText };
    struct Cell {
        QString text;     // a text cell's text
        qint32 value = 0; // a number, or a day's Julian day
        Kind kind = Kind::Text;
    };
    using Row = std::array<Cell, kColumnCount>;

    const Cell* find(int column, int row) const;
    // The cell to write, its row made when it does not exist yet; nullptr outside the grid.
    Cell* place(int column, int row);
    void noteWritten(int column, int row);
    void setValue(int column, int row, qint32 value, Kind kind, const QString& text = {});

    std::vector<Row> rows_;
    int rowCount_ = kInitialRowCount;
    int lowestRowCount_ = kInitialRowCount;
    // Every data row from here on reads empty in columns 1 to 9.
    int dataRowsEnd_ = 1;
};

} // namespace tolvi
