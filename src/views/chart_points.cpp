#include "chart_points.h"

#include "grid_cell_store.h"
#include "grid_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tolvi {

namespace {

// The labels made so far, by month and day: a person's days share a year's worth of labels.
using LabelCache = std::array<std::array<QString, 32>, 13>;

// "yyyy/MM/dd" gives "MM/dd"; a shorter text gives what it has from the sixth character on.
QString dateLabel(QDate day, const QString& dateText, LabelCache& made) {
    if (!day.isValid())
        return dateText.mid(5, 5);
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    QString& label = made[static_cast<std::size_t>(month)][static_cast<std::size_t>(dayOfMonth)];
    if (label.isNull()) {
        const char16_t text[5] = {char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), u'/',
                                  char16_t(u'0' + dayOfMonth / 10),
                                  char16_t(u'0' + dayOfMonth % 10)};
        label = QString(reinterpret_cast<const QChar*>(text), 5);
    }
    return label;
}

using Numbers = std::array<std::optional<int>, 3>;

// Builds the points row by row, oldest first.
class PointsBuilder {
public:
    explicit PointsBuilder(int rowCount) {
        for (auto& series : points_.series)
            series.reserve(std::max(rowCount, 0));
        points_.labels.reserve(std::max(rowCount, 0));
        points_.days.reserve(std::max(rowCount, 0));
        points_.timesOfDay.reserve(std::max(rowCount, 0));
    }

    // A row's readings, its averages and its date. A row with neither a date nor a reading
    // (past the readings shown) is left out; a measure left empty leaves a gap in its lines.
    void add(const Numbers& readings, const Numbers& averages, QDate day, const QString& dateText,
             const QString& timeOfDay) {
        if (!day.isValid() && dateText.isEmpty() && !readings[0] && !readings[1] && !readings[2])
            return;
        const double x = points_.count();
        const bool hasAverages = averages[0].has_value();
        for (const Measure measure : kMeasures) {
            // A measure not measured leaves its point out of both lines, never at 0: the
            // lines break there.
            const std::optional<int>& value = readings[static_cast<std::size_t>(measure)];
            if (!value)
                continue;
            const std::optional<int>& average = averages[static_cast<std::size_t>(measure)];
            points_.series[readingSeries(measure)].append(QPointF(x, *value));
            points_.series[averageSeries(measure)].append(
                QPointF(x, hasAverages ? average.value_or(*value) : *value));
        }
        points_.labels.append(dateLabel(day, dateText, made_));
        points_.days.append(day.isValid() ? day : QDate::fromString(dateText, kDateFormat));
        points_.timesOfDay.append(timeOfDay);
    }

    ChartPoints take() { return std::move(points_); }

private:
    ChartPoints points_;
    LabelCache made_;
};

} // namespace

ChartPoints chartPointsFromCells(const CellReader& cell, int rowCount) {
    PointsBuilder points(rowCount);
    for (int row = rowCount; row >= 1; --row) {
        const GridRow shown = readGridRow(cell, row);
        points.add(shown.readings, shown.averages, shown.shownDay, shown.dateText,
                   shown.timeOfDayText);
    }
    return points.take();
}

// The chart reads thousands of rows at once: only the parts of a row it draws, without the
// texts it does not show.
ChartPoints chartPointsFromCells(const GridCellStore& cells, int rowCount) {
    PointsBuilder points(rowCount);
    for (int row = rowCount; row >= 1; --row) {
        // Every row's numbers are read, as readGridRow reads them: a cell that is not a number
        // is an error in any row.
        const Numbers readings = readGridReadings(cells, row);
        const Numbers averages = readGridAverages(cells, row);
        const QDate day = cells.dayAt(gridcol::date, row);
        points.add(readings, averages, day,
                   day.isValid() ? QString() : cells.cell(gridcol::date, row),
                   cells.cell(gridcol::timeOfDay, row));
    }
    return points.take();
}

} // namespace tolvi
