// MainWindow's person list, grid and averages.
#include "editing/entry_dialog.h"
#include "evaluation_view/evaluation_window.h"
#include "main_window.h"
#include "treatment_view/treatment_dialog.h"
#include "views/grid_model.h"
#include "views/measurement_grid.h"
#include "views/person_list.h"

#include <QAction>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

namespace tolvi {

// Clearing drops the selection as well as the rows, and currentName_ is left alone. A caller
// therefore follows up with reselectCurrentPerson, as showChangedReadings does, to bring list and
// name back into agreement.
void MainWindow::rebuildPersonList() {
    // Filling the list from code is not a user's choice: choosePerson must not run.
    const QSignalBlocker blocker(personList_);
    personList_->clear();
    personList_->addItems(table_.distinctNames());
}

// Looks for the row whose text equals currentName_ and selects it with signals blocked, so
// choosePerson does not run and the caller must refresh the views itself. Without a match,
// afterDelete decides: true disables the data commands and forgets the name, false changes
// nothing.
void MainWindow::reselectCurrentPerson(bool afterDelete) {
    for (int row = 0; row < personList_->count(); ++row) {
        if (personList_->item(row)->text() == currentName_) {
            {
                const QSignalBlocker blocker(personList_);
                personList_->setCurrentRow(row);
            }
            if (!afterDelete)
                setDataCommandsEnabled(true);
            return;
        }
    }
    if (afterDelete) {
        setDataCommandsEnabled(false);
        currentName_.clear();
    }
}

void MainWindow::setUpGridColumns() {
    // The qualifier is needed: unqualified, the name would find this member, which takes no
    // argument, instead of the free function.
    tolvi::setUpGridColumns(*grid_);
}

// The checked button is the filter's only source here. Morning is tested first, so evening takes
// effect only while the morning button is unchecked.
TimeOfDayFilter MainWindow::timeOfDayFilter() const {
    if (morningOnlyButton_->isChecked())
        return TimeOfDayFilter::MorningOnly;
    if (eveningOnlyButton_->isChecked())
        return TimeOfDayFilter::EveningOnly;
    return TimeOfDayFilter::Both;
}

void MainWindow::refreshGrid() {
    const TimeOfDayFilter filter = timeOfDayFilter();
    grid_->updateCells([&](GridCellStore& cells) {
        refreshGridCells(cells, table_, currentName_, filter, averageWindow_);
    });
    rebuildChart();
}

// Updates the cells of one average and, unlike refreshGrid, does not rebuild the chart.
void MainWindow::computeMovingAverage(int i, Measure measure) {
    grid_->updateCells([&](GridCellStore& cells) {
        tolvi::computeMovingAverage(cells, i, measure, averageWindow_);
    });
}

void MainWindow::choosePerson() {
    const QListWidgetItem* selected = personList_->currentItem();
    if (!selected)
        return;
    // The name must be set before showChosenReadings, because refreshGrid and the open dialogs
    // take it from currentName_.
    currentName_ = selected->text();
    if (entryDialog_)
        entryDialog_->setName(currentName_);
    setDataCommandsEnabled(true);
    showChosenReadings();
}

void MainWindow::setTimeOfDayFilter(TimeOfDayFilter filter) {
    QToolButton* button = bothTimesButton_;
    QAction* item = bothTimesAction_;
    if (filter == TimeOfDayFilter::MorningOnly) {
        button = morningOnlyButton_;
        item = morningOnlyAction_;
    } else if (filter == TimeOfDayFilter::EveningOnly) {
        button = eveningOnlyButton_;
        item = eveningOnlyAction_;
    }
    // The button has to be checked before the refresh, since refreshGrid asks timeOfDayFilter,
    // which reads the buttons rather than this argument. The menu item is checked along with it so
    // that both show the same choice.
    button->setChecked(true);
    item->setChecked(true);
    showChosenReadings();
}

void MainWindow::showChosenReadings() {
    refreshGrid();
    if (evaluationWindow_)
        evaluationWindow_->follow(currentName_);
    if (treatmentDialog_)
        treatmentDialog_->follow(currentName_);
    // The measurement week's line names the person shown first.
    showPlanProgress();
}

// Brings the list, the selection and the grid in line after a change to the table. The name comes
// first, then the rebuilt list, and only then the test whether that name is still listed, so a
// renamed person is looked up under the new name.
void MainWindow::showChangedReadings(const TableChange& change) {
    if (!change.shown.isEmpty())
        currentName_ = change.shown;
    rebuildPersonList();
    // A table replaced as a whole shows its first person when none was shown.
    if (change.everything && currentName_.isEmpty() && personList_->count() > 0)
        currentName_ = personList_->item(0)->text();
    const bool listed = !currentName_.isEmpty() &&
                        !personList_->findItems(currentName_, Qt::MatchExactly).isEmpty();
    // A name no longer in the list counts as deleted: it is cleared and the commands are disabled,
    // and refreshGrid below then runs with an empty name.
    reselectCurrentPerson(!listed);
    if (entryDialog_ && !currentName_.isEmpty())
        entryDialog_->setName(currentName_);
    refreshGrid();
}

} // namespace tolvi
