/*
 * Converts between a grid row's cells and typed values. On reading, numbers, days and times of day
 * that the store keeps as values come first, and cell text is parsed as the fallback; an empty
 * number cell gives no value, and other text that is not a whole number throws GridValueError. On
 * writing, dates, times of day and present numbers go in as values, so that a later read need not
 * parse them. The accessors of GridRow work on the row already read and leave the date text
 * unparsed until day() is called.
 */
#include "grid_row.h"

#include "grid_cell_store.h"
#include "grid_layout.h"
#include "store/time_of_day.h"

#include <QCoreApplication>

namespace tolvi {
namespace {

// Indexed by Measure, so the order here must stay that of the enum and of kMeasures.
constexpr std::array<int, 3> kReadingColumns{gridcol::systolic, gridcol::diastolic, gridcol::pulse};
constexpr std::array<int, 3> kAverageColumns{gridcol::systolicAverage, gridcol::diastolicAverage,
                                             gridcol::pulseAverage};

std::size_t index(Measure measure) {
    return static_cast<std::size_t>(measure);
}

// Empty text is a legitimate "no value", while text that fails to parse throws: "" gives nullopt,
// "120" gives 120, and "12.5" or a number too large for int throws.
std::optional<int> number(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw GridValueError(QCoreApplication::translate("Grid", "「%1」は整数値ではありません。")
                                 .arg(text)
                                 .toStdString());
    return value;
}

// A number cell of the store: a number the program wrote as it is, text parsed as number()
// does.
std::optional<int> numberIn(const GridCellStore& cells, int column, int row) {
    // The test is for presence, not for the value, so a kept 0 is returned as 0 and does not fall
    // through to the text.
    const std::optional<int> typed = cells.numberAt(column, row);
    return typed ? typed : number(cells.cell(column, row));
}

std::array<std::optional<int>, 3> readNumbers(const GridCellStore& cells, int row,
                                              const std::array<int, 3>& columns) {
    std::array<std::optional<int>, 3> values;
    for (std::size_t i = 0; i < columns.size(); ++i)
        values[i] = numberIn(cells, columns[i], row);
    return values;
}

} // namespace

std::optional<int> GridRow::reading(Measure measure) const {
    return readings[index(measure)];
}

int GridRow::requiredReading(Measure measure) const {
    // The qualification is needed: inside this member the plain name would find the member itself,
    // which hides the free function.
    return tolvi::requiredReading(readings, measure);
}

int requiredReading(const std::array<std::optional<int>, 3>& readings, Measure measure) {
    const std::optional<int> value = readings[index(measure)];
    // An empty measure is reported with the same message as bad text, with nothing between the
    // quotation marks.
    if (!value)
        throw GridValueError(QCoreApplication::translate("Grid", "「%1」は整数値ではありません。")
                                 .arg(QString())
                                 .toStdString());
    return *value;
}

std::optional<int> GridRow::average(Measure measure) const {
    return averages[index(measure)];
}

QDate GridRow::day() const {
    // The kept day wins over the text. Without one the text must match kDateFormat, so an empty
    // date cell throws too.
    if (shownDay.isValid())
        return shownDay;
    const QDate date = QDate::fromString(dateText, kDateFormat);
    if (!date.isValid())
        throw GridValueError(QCoreApplication::translate("Grid", "「%1」は日付ではありません。")
                                 .arg(dateText)
                                 .toStdString());
    return date;
}

TimeOfDay GridRow::timeOfDay() const {
    // The kept code has to come first, because the word cannot tell every code apart: a code other
    // than morning or evening shows as empty text, which would be read back as evening.
    if (shownTimeOfDay)
        return *shownTimeOfDay;
    return timeOfDayOfColumnText(timeOfDayText);
}

Measurement GridRow::measurement(const QString& name) const {
    // Throws before anything is built when the date is no day. In the result an unmeasured value
    // and a stored 0 look the same, as both become 0.
    const QDate date = day();
    return {name,
            date,
            timeOfDay(),
            reading(Measure::Systolic).value_or(0),
            reading(Measure::Diastolic).value_or(0),
            reading(Measure::Pulse).value_or(0),
            comment};
}

// With only text to go by, shownDay and shownTimeOfDay stay unset, so day() and timeOfDay() parse
// the texts later.
GridRow readGridRow(const CellReader& cell, int row) {
    GridRow typed;
    typed.dateText = cell(gridcol::date, row);
    typed.timeOfDayText = cell(gridcol::timeOfDay, row);
    for (const Measure measure : kMeasures) {
        // One bad number cell fails the whole row, and that includes an average the caller may not
        // need.
        typed.readings[index(measure)] = number(cell(kReadingColumns[index(measure)], row));
        typed.averages[index(measure)] = number(cell(kAverageColumns[index(measure)], row));
    }
    typed.comment = cell(gridcol::comment, row);
    return typed;
}

// Numbers and days the program wrote are taken as they are; a text cell is parsed as
// readGridRow(CellReader) does.
GridRow readGridRow(const GridCellStore& cells, int row) {
    GridRow typed;
    typed.dateText = cells.cell(gridcol::date, row);
    typed.shownDay = cells.dayAt(gridcol::date, row);
    typed.timeOfDayText = cells.cell(gridcol::timeOfDay, row);
    typed.shownTimeOfDay = cells.timeOfDayAt(gridcol::timeOfDay, row);
    for (const Measure measure : kMeasures) {
        typed.readings[index(measure)] = numberIn(cells, kReadingColumns[index(measure)], row);
        typed.averages[index(measure)] = numberIn(cells, kAverageColumns[index(measure)], row);
    }
    typed.comment = cells.cell(gridcol::comment, row);
    return typed;
}

// The average cells are not touched, so bad text in one of them cannot make this call throw.
std::array<std::optional<int>, 3> readGridReadings(const GridCellStore& cells, int row) {
    return readNumbers(cells, row, kReadingColumns);
}

std::array<std::optional<int>, 3> readGridAverages(const GridCellStore& cells, int row) {
    return readNumbers(cells, row, kAverageColumns);
}

void writeGridRow(GridCellStore& cells, int row, const Measurement& reading) {
    writeGridRow(cells, row, reading, timeOfDayColumnText(reading.timeOfDay));
}

void writeGridRow(GridCellStore& cells, int row, const Measurement& reading,
                  const QString& timeOfDay) {
    cells.setNumber(gridcol::number, row, row);
    cells.setDay(gridcol::date, row, reading.date);
    // Both forms are stored: the word for display, the code so that readGridRow can return it
    // unchanged.
    cells.setTimeOfDay(gridcol::timeOfDay, row, reading.timeOfDay, timeOfDay);
    cells.setNumber(gridcol::systolic, row, reading.systolic);
    cells.setNumber(gridcol::diastolic, row, reading.diastolic);
    cells.setNumber(gridcol::pulse, row, reading.pulse);
    cells.setCell(gridcol::comment, row, reading.comment);
}

void writeGridRow(GridCellStore& cells, int row, const NullableMeasurement& reading,
                  const QString& timeOfDay) {
    cells.setNumber(gridcol::number, row, row);
    cells.setDay(gridcol::date, row, reading.date);
    cells.setTimeOfDay(gridcol::timeOfDay, row, reading.timeOfDay, timeOfDay);
    const std::pair<int, const std::optional<int>&> measures[] = {
        {gridcol::systolic, reading.systolic},
        {gridcol::diastolic, reading.diastolic},
        {gridcol::pulse, reading.pulse}};
    for (const auto& [column, value] : measures) {
        // An absent measure is written as empty text instead of being skipped, so that a value
        // from the row's earlier reading does not stay on show. For a missing pulse the cell
        // becomes empty, which number() reads as no value, whereas a measured 0 is written as 0.
        if (value)
            cells.setNumber(column, row, *value);
        else
            cells.setCell(column, row, QString());
    }
    cells.setCell(gridcol::comment, row, reading.comment);
}

void writeGridAverage(GridCellStore& cells, int row, Measure measure, qint64 average) {
    // The measure picks the column, so Measure::Pulse, index 2, goes to pulseAverage.
    cells.setNumber(kAverageColumns[index(measure)], row, average);
}

} // namespace tolvi
