// MainWindow's chart handlers: rebuilding the chart from the grid, the series toggles and
// printing.
#include "main_window.h"
#include "views/chart_points.h"
#include "views/chart_printer.h"
#include "views/measurement_grid.h"
#include "views/trend_chart.h"

#include <QToolButton>

// Rows above the last one shown read empty, so the shown rows give every point.
void MainWindow::RebuildChart() {
    const tolvi::MeasurementGrid* grid = StringGrid1;
    Chart1->setPoints(tolvi::chartPointsFromCells(
        [grid](int column, int row) { return grid->cell(column, row); }, grid->rowCount() - 1));
}

void MainWindow::SpeedButton4Click() {
    Chart1->followMeasureToggle(tolvi::Measure::Systolic, *SpeedButton4);
}

void MainWindow::SpeedButton5Click() {
    Chart1->followMeasureToggle(tolvi::Measure::Diastolic, *SpeedButton5);
}

void MainWindow::SpeedButton6Click() {
    Chart1->followMeasureToggle(tolvi::Measure::Pulse, *SpeedButton6);
}

void MainWindow::G1Click() {
    tolvi::printChartOnDefaultPrinter(*Chart1->pressureChart(), QStringLiteral("Chart1"));
}
