#include "grid_row.h"

#include "grid_cell_store.h"
#include "grid_layout.h"
#include "store/time_of_day.h"

namespace tolvi {
namespace {

constexpr std::array<int, 3> kReadingColumns{gridcol::systolic, gridcol::diastolic, gridcol::pulse};
constexpr std::array<int, 3> kAverageColumns{gridcol::systolicAverage, gridcol::diastolicAverage,
                                             gridcol::pulseAverage};

std::size_t index(Measure measure) {
    return static_cast<std::size_t>(measure);
}

std::optional<int> number(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw GridValueError(
            QStringLiteral("「%1」は整数値ではありません。").arg(text).toStdString());
    return value;
}

} // namespace

std::optional<int> GridRow::reading(Measure measure) const {
    return readings[index(measure)];
}

int GridRow::requiredReading(Measure measure) const {
    const std::optional<int> value = reading(measure);
    if (!value)
        throw GridValueError(QStringLiteral("「」は整数値ではありません。").toStdString());
    return *value;
}

std::optional<int> GridRow::average(Measure measure) const {
    return averages[index(measure)];
}

QDate GridRow::day() const {
    const QDate date = QDate::fromString(dateText, kDateFormat);
    if (!date.isValid())
        throw GridValueError(
            QStringLiteral("「%1」は日付ではありません。").arg(dateText).toStdString());
    return date;
}

int GridRow::timeOfDayCode() const {
    return tolvi::timeOfDayCode(timeOfDayText);
}

Measurement GridRow::measurement(const QString& name) const {
    const QDate date = day();
    return {name,
            date,
            timeOfDayCode(),
            requiredReading(Measure::Systolic),
            requiredReading(Measure::Diastolic),
            requiredReading(Measure::Pulse),
            comment};
}

GridRow readGridRow(const CellReader& cell, int row) {
    GridRow typed;
    typed.dateText = cell(gridcol::date, row);
    typed.timeOfDayText = cell(gridcol::timeOfDay, row);
    for (const Measure measure : kMeasures) {
        typed.readings[index(measure)] = number(cell(kReadingColumns[index(measure)], row));
        typed.averages[index(measure)] = number(cell(kAverageColumns[index(measure)], row));
    }
    typed.comment = cell(gridcol::comment, row);
    return typed;
}

GridRow readGridRow(const GridCellStore& cells, int row) {
    return readGridRow([&cells](int column, int r) { return cells.cell(column, r); }, row);
}

void writeGridRow(GridCellStore& cells, int row, const Measurement& reading) {
    cells.setCell(gridcol::number, row, QString::number(row));
    cells.setCell(gridcol::date, row, reading.date.toString(kDateFormat));
    cells.setCell(gridcol::timeOfDay, row, timeOfDayText(reading.code));
    cells.setCell(gridcol::systolic, row, QString::number(reading.systolic));
    cells.setCell(gridcol::diastolic, row, QString::number(reading.diastolic));
    cells.setCell(gridcol::pulse, row, QString::number(reading.pulse));
    cells.setCell(gridcol::comment, row, reading.comment);
}

void writeGridAverage(GridCellStore& cells, int row, Measure measure, qint64 average) {
    cells.setCell(kAverageColumns[index(measure)], row, QString::number(average));
}

} // namespace tolvi
