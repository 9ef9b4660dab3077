// MainWindow's chart: rebuilt from the grid, the measure toggles and printing.
#include "main_window.h"
#include "views/chart_points.h"
#include "views/chart_printer.h"
#include "views/grid_model.h"
#include "views/measurement_grid.h"
#include "views/trend_chart.h"

#include <QAction>
#include <QToolButton>

namespace tolvi {

namespace {

// The name the print job carries in the printer's queue.
const QString kPrintJobName = QStringLiteral("Chart1");

} // namespace

// Rows above the last one shown read empty, so the shown rows give every point.
void MainWindow::rebuildChart() {
    chart_->setPerson(currentName_);
    chart_->setPoints(chartPointsFromCells(grid_->gridModel()->cells(), grid_->rowCount() - 1));
    updateMedicineBands();
}

void MainWindow::showMeasure(Measure measure, bool shown) {
    QToolButton* toggle = systolicToggle_;
    QAction* item = systolicAction_;
    if (measure == Measure::Diastolic) {
        toggle = diastolicToggle_;
        item = diastolicAction_;
    } else if (measure == Measure::Pulse) {
        toggle = pulseToggle_;
        item = pulseAction_;
    }
    toggle->setChecked(shown);
    item->setChecked(shown);
    chart_->followMeasureToggle(measure, *toggle);
}

void MainWindow::printChart() {
    printChartOnDefaultPrinter(*chart_->pressureChart(), kPrintJobName);
}

} // namespace tolvi
