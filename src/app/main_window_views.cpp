// MainWindow's person list, grid and averages handlers.
#include "editing/entry_dialog.h"
#include "main_window.h"
#include "views/grid_fill.h"
#include "views/grid_model.h"
#include "views/measurement_grid.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

void MainWindow::RebuildNameList() {
    // Filling the list from code is not a user's choice: ListBox1Click must not run.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(Table1.distinctNames());
}

void MainWindow::ReselectCurrentName(bool afterDelete) {
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (ListBox1->item(row)->text() == CurrentName) {
            {
                const QSignalBlocker blocker(ListBox1);
                ListBox1->setCurrentRow(row);
            }
            if (!afterDelete)
                SetDataCommandsEnabled(true);
            return;
        }
    }
    if (afterDelete) {
        SetDataCommandsEnabled(false);
        CurrentName.clear();
    }
}

void MainWindow::SetupGridColumns() {
    tolvi::setUpGridColumns(*StringGrid1);
}

void MainWindow::RefreshGrid() {
    tolvi::TimeOfDayFilter filter = tolvi::TimeOfDayFilter::Both;
    if (SpeedButton1->isChecked())
        filter = tolvi::TimeOfDayFilter::MorningOnly;
    else if (SpeedButton2->isChecked())
        filter = tolvi::TimeOfDayFilter::EveningOnly;
    StringGrid1->updateCells([&](tolvi::GridCellStore& cells) {
        tolvi::refreshGridCells(cells, Table1, CurrentName, filter, AverageWindow);
    });
    RebuildChart();
}

void MainWindow::ComputeMovingAverage(int i, tolvi::Measure measure) {
    StringGrid1->updateCells([&](tolvi::GridCellStore& cells) {
        tolvi::computeMovingAverage(cells, i, measure, AverageWindow);
    });
}

void MainWindow::ListBox1Click() {
    const QListWidgetItem* selected = ListBox1->currentItem();
    if (!selected)
        return;
    CurrentName = selected->text();
    if (entryDialog)
        entryDialog->Edit5->setText(CurrentName);
    SetDataCommandsEnabled(true);
    RefreshGrid();
}

void MainWindow::SpeedButton1Click() {
    RefreshGrid();
}
void MainWindow::SpeedButton2Click() {
    RefreshGrid();
}
void MainWindow::SpeedButton3Click() {
    RefreshGrid();
}
