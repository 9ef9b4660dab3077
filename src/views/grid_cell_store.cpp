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
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

} // namespace

const GridCellStore::Cell* GridCellStore::find(int column, int row) const {
    if (column < 0 || column >= kColumnCount || row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    return &rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

GridCellStore::Cell* GridCellStore::place(int column, int row) {
    if (column < 0 || column >= kColumnCount || row < 0)
        return nullptr;
    if (row >= static_cast<int>(rows_.size()))
        rows_.resize(static_cast<std::size_t>(row) + 1);
    return &rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void GridCellStore::noteWritten(int column, int row) {
    if (row >= 1 && column >= kFirstDataColumn)
        dataRowsEnd_ = std::max(dataRowsEnd_, row + 1);
}

QString GridCellStore::cell(int column, int row) const {
    const Cell* cell = find(column, row);
    if (cell == nullptr)
        return {};
    switch (cell->kind) {
    case Kind::Number:
        return QString::number(cell->value);
    case Kind::Day:
        return dayText(QDate::fromJulianDay(cell->value));
    case Kind::Text:
    case Kind::CodedText:
        break;
    }
    return cell->text;
}

void GridCellStore::setCell(int column, int row, const QString& text) {
    if (text.isEmpty() && find(column, row) == nullptr)
        return;
    Cell* cell = place(column, row);
    if (cell == nullptr)
        return;
    cell->text = text;
    cell->kind = Kind::Text;
    if (!text.isEmpty())
        noteWritten(column, row);
}

void GridCellStore::setNumber(int column, int row, qint64 value) {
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

void GridCellStore::setCodedText(int column, int row, int code, const QString& text) {
    setValue(column, row, code, Kind::CodedText, text);
}

void GridCellStore::setValue(int column, int row, qint32 value, Kind kind, const QString& text) {
    Cell* cell = place(column, row);
    if (cell == nullptr)
        return;
    cell->text = text;
    cell->value = value;
    cell->kind = kind;
    noteWritten(column, row);
}

std::optional<int> GridCellStore::numberAt(int column, int row) const {
    const Cell* cell = find(column, row);
    if (cell == nullptr || cell->kind != Kind::Number)
        return std::nullopt;
    return cell->value;
}

std::optional<int> GridCellStore::codeAt(int column, int row) const {
    const Cell* cell = find(column, row);
    if (cell == nullptr || cell->kind != Kind::CodedText)
        return std::nullopt;
    return cell->value;
}

QDate GridCellStore::dayAt(int column, int row) const {
    const Cell* cell = find(column, row);
    if (cell == nullptr || cell->kind != Kind::Day)
        return {};
    return QDate::fromJulianDay(cell->value);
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
        for (int column = kFirstDataColumn; column < kColumnCount; ++column) {
            Cell& cell = cells[static_cast<std::size_t>(column)];
            cell.text.clear();
            cell.kind = Kind::Text;
        }
    }
    dataRowsEnd_ = std::min(dataRowsEnd_, fromRow);
}

} // namespace tolvi
