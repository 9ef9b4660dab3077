/*
 * Keeps the grid's cells as ten independent columns and turns numbers and days into text at the
 * moment they are read. Writes of numbers, days, time-of-day words and non-empty texts meet in
 * setValue(), which has place() check the position and grow the column, then stores kind, value
 * and text under the same row index. The kind decides which vector a read uses, so the three must
 * change together. Row counts live apart from the cells: changing one does not touch the other.
 */
#include "grid_cell_store.h"

#include "store/measurement.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace tolvi {
namespace {

// yyyy/MM/dd without going through QDate's formatter, which parses its pattern on every
// call; years outside 1 to 9999 take the formatter.
QString dayText(QDate day) {
    if (!day.isValid())
        return {};
    const int year = day.year();
    if (year < 1 || year > 9999)
        return day.toString(kDateFormat);
    const int month = day.month();
    const int dayOfMonth = day.day();
    // Each digit is cut out by division and remainder: for 2024/03/07 the year gives 2, 0, 2, 4,
    // the month 0 and 3, the day 0 and 7.
    const char16_t text[10] = {char16_t(u'0' + year / 1000),
                               char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10),
                               u'/',
                               char16_t(u'0' + month / 10),
                               char16_t(u'0' + month % 10),
                               u'/',
                               char16_t(u'0' + dayOfMonth / 10),
                               char16_t(u'0' + dayOfMonth % 10)};
    // The array has no terminator, so the length must be passed; QString copies the characters
    // before the array goes out of scope.
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

} // namespace

GridCellStore::Column* GridCellStore::place(int column, int row) {
    if (column < 0 || column >= kColumnCount || row < 0)
        return nullptr;
    Column& cells = columns_[static_cast<std::size_t>(column)];
    const auto size = static_cast<std::size_t>(row) + 1;
    if (cells.kinds.size() < size) {
        // Rows are written one after another: grown ahead, the column is not resized for
        // each. The rows ahead read as empty text, as rows past the end do.
        const std::size_t grown = std::max(size, cells.kinds.size() * 3 / 2 + 16);
        cells.kinds.resize(grown, Kind::Text);
        cells.values.resize(grown);
    }
    return &cells;
}

QString GridCellStore::cell(int column, int row) const {
    // kindAt() answers Text for a position outside the grid or past the column's end, so a Number
    // or Day here proves that both indexes are in range.
    const Kind kind = kindAt(column, row);
    if (kind == Kind::Number || kind == Kind::Day) {
        const qint32 value = columns_[static_cast<std::size_t>(column)].values[std::size_t(row)];
        return kind == Kind::Number ? QString::number(value) : dayText(QDate::fromJulianDay(value));
    }
    if (column < 0 || column >= kColumnCount || row < 0)
        return {};
    // Text and CodedText both end here; texts may be shorter than kinds, hence its own length
    // check.
    const std::vector<QString>& texts = columns_[static_cast<std::size_t>(column)].texts;
    return static_cast<std::size_t>(row) < texts.size() ? texts[static_cast<std::size_t>(row)]
                                                        : QString();
}

void GridCellStore::setCell(int column, int row, const QString& text) {
    // An empty text over a text cell only clears what is there, so empty comments do not grow a
    // column. Over a number, day or coded text it goes on to setValue(), which has to change the
    // kind.
    if (text.isEmpty() && kindAt(column, row) == Kind::Text) {
        if (column >= 0 && column < kColumnCount && row >= 0) {
            std::vector<QString>& texts = columns_[static_cast<std::size_t>(column)].texts;
            if (static_cast<std::size_t>(row) < texts.size())
                texts[static_cast<std::size_t>(row)].clear();
        }
        return;
    }
    setValue(column, row, 0, Kind::Text, text);
}

void GridCellStore::setNumber(int column, int row, qint64 value) {
    // A value too wide for the 32-bit column is kept as its decimal text: 3000000000 reads the
    // same from cell(), but numberAt() gives nullopt for it.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
        setCell(column, row, QString::number(value));
        return;
    }
    setValue(column, row, static_cast<qint32>(value), Kind::Number);
}

void GridCellStore::setDay(int column, int row, QDate day) {
    const qint64 julian = day.toJulianDay();
    if (!day.isValid() || julian < std::numeric_limits<qint32>::min() ||
        julian > std::numeric_limits<qint32>::max()) {
        setCell(column, row, dayText(day));
        return;
    }
    setValue(column, row, static_cast<qint32>(julian), Kind::Day);
}

void GridCellStore::setTimeOfDay(int column, int row, TimeOfDay timeOfDay, const QString& text) {
    setValue(column, row, storedCode(timeOfDay), Kind::CodedText, text);
}

void GridCellStore::setValue(int column, int row, qint32 value, Kind kind, const QString& text) {
    Column* cells = place(column, row);
    if (cells == nullptr)
        return;
    const auto at = static_cast<std::size_t>(row);
    cells->kinds[at] = kind;
    cells->values[at] = value;
    if (!text.isEmpty()) {
        if (cells->texts.size() <= at)
            cells->texts.resize(at + 1);
        cells->texts[at] = text;
    } else if (at < cells->texts.size() && !cells->texts[at].isNull()) {
        // A text the cell held before is dropped here. Otherwise it would show again once the
        // cell's kind went back to Text with an empty text.
        cells->texts[at] = QString();
    }
}

void GridCellStore::setRowCount(int rows) {
    rowCount_ = std::max(rows, 1);
    // Growing again does not raise the minimum: from a mark at 31, setting 2 and then 21 leaves 2.
    lowestRowCount_ = std::min(lowestRowCount_, rowCount_);
}

void GridCellStore::clearDataCells(int fromRow) {
    // Row 0 is kept even for a `fromRow` of 0 or less, so the captions survive. Shrinking a vector
    // keeps its capacity, so a refill of similar size needs no new allocation.
    const auto end = static_cast<std::size_t>(std::max(fromRow, 1));
    for (int column = kFirstDataColumn; column < kColumnCount; ++column) {
        Column& cells = columns_[static_cast<std::size_t>(column)];
        if (cells.kinds.size() > end) {
            cells.kinds.resize(end);
            cells.values.resize(end);
        }
        if (cells.texts.size() > end)
            cells.texts.resize(end);
    }
}

} // namespace tolvi
