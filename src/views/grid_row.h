#pragma once

#include "store/measurement.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tolvi {

class GridCellStore;

// The three measures of a reading, in the order of the grid's columns and the chart's series.
enum class Measure { Systolic = 0, Diastolic = 1, Pulse = 2 };

inline constexpr std::array<Measure, 3> kMeasures{Measure::Systolic, Measure::Diastolic,
                                                  Measure::Pulse};

// A grid cell that does not hold what its column stands for: a number cell with text that
// is not a whole number, a date cell that is not a day, a reading's cell left empty.
class GridValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the text of a grid cell by column and row.
using CellReader = std::function<QString(int column, int row)>;

// One data row of the grid as typed values: what the averages, the chart and the correct
// and delete commands read of a row. An empty number cell gives no value.
struct GridRow {
    QString dateText;      // as shown, yyyy/MM/dd
    QDate shownDay;        // the date cell's day when the grid keeps it as a day, else invalid
    QString timeOfDayText; // "朝", "夜", or empty for another code
    // The reading's time of day when the grid keeps it beside the word (rows the program
    // filled), whatever code the table holds.
    std::optional<TimeOfDay> shownTimeOfDay;
    std::array<std::optional<int>, 3> readings;
    std::array<std::optional<int>, 3> averages;
    QString comment;

    // A row shows a reading when its systolic cell holds one.
    bool hasReading() const { return readings[0].has_value(); }
    std::optional<int> reading(Measure measure) const;
    // The measure's reading; throws GridValueError when its cell is empty.
    int requiredReading(Measure measure) const;
    std::optional<int> average(Measure measure) const;

    // The day of the date cell. Throws GridValueError when the cell is not yyyy/MM/dd.
    QDate day() const;
    // The key's time of day: the kept code, else morning for "朝" and evening for any other
    // text.
    TimeOfDay timeOfDay() const;
    // The row as a reading of `name`, an empty measure (not measured) as 0. Throws
    // GridValueError for a date that is not a day.
    Measurement measurement(const QString& name) const;
};

// The measure's reading of a row's three; throws GridValueError when it is empty.
int requiredReading(const std::array<std::optional<int>, 3>& readings, Measure measure);

// Reads data row `row` (1 is the newest reading shown). Throws GridValueError when a number
// cell holds anything but a whole number.
GridRow readGridRow(const CellReader& cell, int row);
GridRow readGridRow(const GridCellStore& cells, int row);
// Only the three readings of data row `row`, read as readGridRow reads them.
std::array<std::optional<int>, 3> readGridReadings(const GridCellStore& cells, int row);
// Only the three averages of data row `row`, read as readGridRow reads them.
std::array<std::optional<int>, 3> readGridAverages(const GridCellStore& cells, int row);

// Writes a reading into row `row`, numbered `row` in column 0, its averages left as they are.
void writeGridRow(GridCellStore& cells, int row, const Measurement& reading);
// The same with the time of day's word given (timeOfDayColumnText(reading.timeOfDay)), for a caller
// writing many rows.
void writeGridRow(GridCellStore& cells, int row, const Measurement& reading,
                  const QString& timeOfDay);
// A reading as stored: an empty measure leaves its cell empty, not 0.
void writeGridRow(GridCellStore& cells, int row, const NullableMeasurement& reading,
                  const QString& timeOfDay);
// Writes a measure's moving average into row `row`.
void writeGridAverage(GridCellStore& cells, int row, Measure measure, qint64 average);

} // namespace tolvi
