// TForm1's person list, grid and averages handlers.
#include "editing/unit2.h"
#include "unit1.h"
#include "views/grid_fill.h"
#include "views/grid_model.h"
#include "views/measurement_grid.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

void TForm1::RebuildNameList() {
    // Filling the list from code is not a user's choice: ListBox1Click must not run.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(Table1.distinctNames());
}

// Marks the first row whose text equals CurrentName, if there is one. After a deletion a miss
// means the person has no readings left, so the name is cleared and the commands go off; otherwise
// a miss changes nothing.
void TForm1::ReselectCurrentName(bool afterDelete) {
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (ListBox1->item(row)->text() == CurrentName) {
            {
                // The block ends with this inner scope, before the commands are switched.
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

void TForm1::SetupGridColumns() {
    tolvi::setUpGridColumns(*StringGrid1);
}

void TForm1::RefreshGrid() {
    tolvi::TimeOfDayFilter filter = tolvi::TimeOfDayFilter::Both;
    if (SpeedButton1->isChecked())
        filter = tolvi::TimeOfDayFilter::MorningOnly;
    else if (SpeedButton2->isChecked())
        filter = tolvi::TimeOfDayFilter::EveningOnly;
    StringGrid1->updateCells([&](tolvi::GridCellStore& cells) {
        tolvi::refreshGridCells(cells, Table1, CurrentName, filter, AverageWindow);
    });
    // Must follow the update above, because the chart takes its points from the grid's cells.
    RebuildChart();
}

void TForm1::ComputeMovingAverage(int i, int sourceColumn, int destinationColumn) {
    StringGrid1->updateCells([&](tolvi::GridCellStore& cells) {
        tolvi::computeMovingAverage(cells, i, sourceColumn, destinationColumn, AverageWindow);
    });
}

void TForm1::ListBox1Click() {
    const QListWidgetItem* selected = ListBox1->currentItem();
    // With no current item, CurrentName and the views keep what they had.
    if (!selected)
        return;
    // Stored before RefreshGrid, which reads the person from this member.
    CurrentName = selected->text();
    if (OKBottomDlg)
        OKBottomDlg->Edit5->setText(CurrentName);
    SetDataCommandsEnabled(true);
    RefreshGrid();
}

// The button group has already changed the checked states when clicked is emitted, so RefreshGrid
// finds the new filter there; the same holds for the two handlers below.
void TForm1::SpeedButton1Click() {
    RefreshGrid();
}
void TForm1::SpeedButton2Click() {
    RefreshGrid();
}
void TForm1::SpeedButton3Click() {
    RefreshGrid();
}
