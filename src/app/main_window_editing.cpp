// MainWindow's commands that add, correct and delete readings.
#include "commands/reading_commands.h"
#include "editing/clock.h"
#include "editing/entry_dialog.h"
#include "editing/reading_entry.h"
#include "main_window.h"
#include "store/store_error.h"
#include "ui/captions.h"
#include "ui/message_box.h"
#include "views/grid_layout.h"
#include "views/grid_row.h"
#include "views/measurement_grid.h"

#include <QScopeGuard>
#include <optional>

namespace tolvi {

void MainWindow::addDialogReadings() {
    // A reading whose day and time of day are taken is not thrown away: the message names
    // them and the dialog opens again with every value typed, to change the day or the
    // time of day.
    while (entryDialog_->exec() == QDialog::Accepted) {
        QString failure;
        bool again = false;
        const Measurement entry = entryDialog_->entry();
        try {
            // The views then show the reading's person.
            tolvi::addReading(*commands_, entry);
            return;
        } catch (const DuplicateKeyError&) {
            failure = duplicateReadingMessage(entry.date, entry.timeOfDay);
            again = true;
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        showMessageBox(this, errorCaption(), failure);
        if (!again)
            return;
    }
}

void MainWindow::addReading() {
    EntryDialog& dialog = *entryDialog_;
    dialog.setWindowTitle(tr("データ追加"));
    dialog.presetNewReading(currentName_, currentDateTime());
    addDialogReadings();
}

void MainWindow::addPerson() {
    EntryDialog& dialog = *entryDialog_;
    dialog.setNameEditable(true);
    const auto lockName = qScopeGuard([&dialog] { dialog.setNameEditable(false); });
    dialog.setWindowTitle(tr("新しい名前を追加"));
    dialog.presetNewReading(QString(), currentDateTime());
    addDialogReadings();
}

void MainWindow::correctReading() {
    EntryDialog& dialog = *entryDialog_;
    const GridRow row = grid_->readRow(grid_->currentRow());
    dialog.setEntry(row.measurement(currentName_));
    dialog.setWindowTitle(correctionCaption(row.dateText, row.timeOfDayText));
    // The day and the time of day are the record's key and stay locked while it is corrected;
    // every way out of the command, a failure included, unlocks them for the next command.
    const auto unlockKey = qScopeGuard([&dialog] { dialog.unlockKey(); });
    dialog.lockKey();

    if (dialog.exec() != QDialog::Accepted)
        return;
    // The key is the row's: the dialog's two time-of-day buttons cannot show a code other than
    // morning or evening that a table edited elsewhere may hold.
    Measurement entry = dialog.entry();
    entry.name = currentName_;
    entry.date = row.day();
    entry.timeOfDay = row.timeOfDay();
    try {
        // A failure other than a vanished reading goes on to the exception box; the
        // reading keeps its stored values.
        tolvi::correctReading(*commands_, entry);
    } catch (const ReadingMissingError&) {
        // Gone since the grid was filled (a second copy of the program on the same folder):
        // the views show what the table holds now, as after a deletion; say so.
        showMessageBox(this, errorCaption(),
                       vanishedReadingMessage(row.dateText, row.timeOfDayText));
    }
}

void MainWindow::correctDoubleClickedReading() {
    // A double click on the empty row below the readings corrects nothing.
    if (!grid_->cell(gridcol::date, grid_->currentRow()).isEmpty())
        correctReading();
}

void MainWindow::deleteReading() {
    const GridRow row = grid_->readRow(grid_->currentRow());
    if (showMessageBox(this, deleteCaption(),
                       deletionPrompt(currentName_, row.dateText, row.timeOfDayText),
                       QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    tolvi::deleteReading(*commands_, {currentName_, row.day(), row.timeOfDay()});
}

void MainWindow::onGridKey(int key) {
    if (key == Qt::Key_Delete) {
        if (deleteReadingAction_->isEnabled())
            deleteReading();
    } else if (correctReadingAction_->isEnabled()) {
        correctReading();
    }
}

} // namespace tolvi
