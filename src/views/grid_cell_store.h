#pragma once

#include "store/measurement.h"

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
    // The word for a reading's time of day: it reads as the text, and the time of day it
    // was written for is kept beside it.
    void setTimeOfDay(int column, int row, TimeOfDay timeOfDay, const QString& text);
    // The value a cell was given by setNumber, setDay or setCodedText; nullopt (an invalid
    // day) for any other cell.
    std::optional<int> numberAt(int column, int row) const {
        return valueOf(column, row, Kind::Number);
    }
    QDate dayAt(int column, int row) const {
        const std::optional<int> julian = valueOf(column, row, Kind::Day);
        return julian ? QDate::fromJulianDay(*julian) : QDate();
    }
    std::optional<TimeOfDay> timeOfDayAt(int column, int row) const {
        const std::optional<int> code = valueOf(column, row, Kind::CodedText);
        if (!code)
            return std::nullopt;
        return timeOfDayOfStoredCode(*code);
    }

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
    // A column's cells by row: kinds and values side by side, so thousands of rows are filled
    // and read in one sweep; texts only as far down as a text was written. A row past the
    // end of `kinds` has never been written since the last clear and reads as empty text.
    struct Column {
        std::vector<Kind> kinds;
        std::vector<qint32> values; // a number, a day's Julian day or a code
        std::vector<QString> texts; // a text cell's text, a coded text's text
    };

    // The column to write `row` of, grown to hold it; nullptr outside the grid.
    Column* place(int column, int row);
    void setValue(int column, int row, qint32 value, Kind kind, const QString& text = {});
    // Inline: the averages and the chart read thousands of cells at once.
    Kind kindAt(int column, int row) const {
        if (column < 0 || column >= kColumnCount || row < 0)
            return Kind::Text;
        const Column& cells = columns_[static_cast<std::size_t>(column)];
        return static_cast<std::size_t>(row) < cells.kinds.size()
                   ? cells.kinds[static_cast<std::size_t>(row)]
                   : Kind::Text;
    }
    std::optional<int> valueOf(int column, int row, Kind kind) const {
        if (kindAt(column, row) != kind)
            return std::nullopt;
        return columns_[static_cast<std::size_t>(column)].values[static_cast<std::size_t>(row)];
    }

    std::array<Column, kColumnCount> columns_;
    int rowCount_ = kInitialRowCount;
    int lowestRowCount_ = kInitialRowCount;
};

} // namespace tolvi
