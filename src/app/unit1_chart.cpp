// TForm1's chart handlers: rebuilding the chart from the grid, the series toggles and
// printing.
#include "unit1.h"
#include "views/chart_points.h"
#include "views/chart_printer.h"
#include "views/measurement_grid.h"
#include "views/trend_chart.h"

#include <QToolButton>

// Rows above the last one shown read empty, so the shown rows give every point.
void TForm1::RebuildChart() {
    const tolvi::MeasurementGrid* grid = StringGrid1;
    Chart1->setPoints(tolvi::chartPointsFromCells(
        [grid](int column, int row) { return grid->cell(column, row); }, grid->rowCount() - 1));
}

void TForm1::SpeedButton4Click() {
    Chart1->followMeasureToggle(tolvi::Measure::Systolic, *SpeedButton4);
}

void TForm1::SpeedButton5Click() {
    Chart1->followMeasureToggle(tolvi::Measure::Diastolic, *SpeedButton5);
}

void TForm1::SpeedButton6Click() {
    Chart1->followMeasureToggle(tolvi::Measure::Pulse, *SpeedButton6);
}

void TForm1::G1Click() {
    tolvi::printChartOnDefaultPrinter(*Chart1->pressureChart(), QStringLiteral("Chart1"));
}
