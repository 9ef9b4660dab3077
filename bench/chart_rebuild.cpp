// Times rebuilding the trend chart for a person with 5,000 readings shown in the grid: the
// points read from the grid's cells, the series replaced, the chart painted, a measure
// hidden and shown, and the chart drawn onto a landscape page image. Run with
// QT_QPA_PLATFORM=offscreen.
#include "timing.h"
#include "ui/program_font.h"
#include "views/chart_points.h"
#include "views/chart_printer.h"
#include "views/grid_cell_store.h"
#include "views/grid_fill.h"
#include "views/measurement_grid.h"
#include "views/pressure_chart.h"
#include "views/trend_chart.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QPixmap>
#include <cstdio>

namespace {

// Readings alone, without the extra row 0 that fillGrid adds, so the loops run from row 1 to row
// 5,000 and a correct point count equals this number.
constexpr int kReadings = 5'000;
// Odd, so the median is a real middle run: printMedian takes element 15 / 2 = 7 of the sorted
// times, with seven runs on either side.
constexpr int kRuns = 15;

template <typename Work> void timed(const char* what, Work work) {
    tolvi::bench::timeRuns(what, kRuns, work);
}

// Two persons' grids: readings newest first in rows 1 to kReadings, averages computed.
void fillGrid(tolvi::MeasurementGrid& grid, int person) {
    grid.updateCells([person](tolvi::GridCellStore& cells) {
        cells.clearDataCells();
        // One row more than the readings, because row 0 holds none; pointsOf takes that row off
        // again.
        cells.setRowCount(kReadings + 1);
        const QDate newest(2024, 12, 31);
        for (int row = 1; row <= kReadings; ++row) {
            const int age = row - 1;
            cells.setCell(0, row, QString::number(row));
            // The division truncates towards zero, so two rows share a day: ages 0 and 1 give
            // 2024/12/31, ages 2 and 3 give 2024/12/30. With the evening on even ages, each day's
            // later reading comes first, which keeps the order newest first.
            cells.setCell(1, row, newest.addDays(-age / 2).toString(QStringLiteral("yyyy/MM/dd")));
            cells.setCell(2, row, age % 2 == 0 ? QStringLiteral("夜") : QStringLiteral("朝"));
            // The person shifts the remainder, so the two grids differ in their values: at age 0
            // person 0 gets 110 and person 11 gets 121. The systolic value stays within 110 to
            // 154.
            cells.setCell(3, row, QString::number(110 + (age * 7 + person) % 45));
            cells.setCell(4, row, QString::number(65 + (age * 3 + person) % 25));
            cells.setCell(5, row, QString::number(58 + (age * 5 + person) % 30));
        }
        // Runs after the loop because the averages are computed from the cells of the rows, which
        // must all be filled by then.
        tolvi::computeMovingAverages(cells, kReadings, 5);
    });
}

tolvi::ChartPoints pointsOf(const tolvi::MeasurementGrid& grid) {
    return tolvi::chartPointsFromCells(
        [&grid](int column, int row) { return grid.cell(column, row); }, grid.rowCount() - 1);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tolvi::substituteProgramFonts();

    tolvi::MeasurementGrid gridA;
    tolvi::MeasurementGrid gridB;
    fillGrid(gridA, 0);
    fillGrid(gridB, 11);
    // Read once before the timings, so that the setPoints step measures only the replacing of the
    // series and not the reading of cells.
    const tolvi::ChartPoints pointsA = pointsOf(gridA);
    const tolvi::ChartPoints pointsB = pointsOf(gridB);

    tolvi::TrendChart view;
    view.resize(1280, 420);
    view.show();
    QApplication::processEvents();

    std::printf("%d readings shown, 6 series of %d points\n", kReadings, pointsA.count());
    timed("points from the grid's cells", [&](int run) {
        // Even runs read one grid and odd runs the other. The count is checked inside the work, so
        // a short result aborts instead of passing as a fast time.
        const tolvi::ChartPoints points = pointsOf(run % 2 == 0 ? gridA : gridB);
        if (points.count() != kReadings)
            std::abort();
    });
    // Alternating the persons means that no run is handed the points the run before it has just
    // set.
    timed("series replaced (setPoints)",
          [&](int run) { view.setPoints(run % 2 == 0 ? pointsA : pointsB); });
    timed("chart painted at 1280x420 (grab)", [&](int) { view.grab(); });
    timed("person change: points, series, paint", [&](int run) {
        view.setPoints(pointsOf(run % 2 == 0 ? gridA : gridB));
        view.grab();
    });
    timed("measure toggled: systolic hidden or shown, paint", [&](int run) {
        // Run 0 hides the measure and run 1 shows it, so successive runs ask for opposite states.
        view.pressureChart()->setMeasureShown(tolvi::Measure::Systolic, run % 2 == 1);
        view.grab();
    });
    QImage page(1123, 794, QImage::Format_RGB32);
    timed("drawn onto a landscape page image 1123x794", [&](int) {
        // All runs draw onto the same image, and a new QImage starts with undefined pixels; the
        // fill clears both, and its cost is part of the time.
        page.fill(Qt::white);
        tolvi::drawChart(*view.pressureChart(), page);
    });
    return 0;
}
