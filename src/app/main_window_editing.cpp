// MainWindow's commands that add, correct and delete readings.
#include "editing/clock.h"
#include "editing/entry_dialog.h"
#include "editing/integer_text.h"
#include "editing/reading_entry.h"
#include "editing/up_down.h"
#include "main_window.h"
#include "store/store_error.h"
#include "views/grid_layout.h"
#include "views/measurement_grid.h"
#include "views/message_box.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// Today and morning or evening by the clock, as both add commands preset them.
void presetToNow(EntryDialog& dialog) {
    const QDateTime now = tolvi::currentDateTime();
    dialog.DateTimePicker1->setDate(now.date());
    dialog.pressTimeOfDay(tolvi::isMorningTime(now.time()));
}

// The guarded part of both add commands, after an OK close: stores the dialog's values as a
// new record and runs `afterPost`. A duplicate key is reported in the program's words, any
// other failure in its own; in both cases the pending record is dropped.
template <typename AfterPost> void addDialogReading(MainWindow& form, AfterPost afterPost) {
    QString failure;
    try {
        form.CurrentName = form.entryDialog->Edit5->text();
        form.Table1.append();
        form.StoreDialogValues();
        form.Table1.post();
        afterPost();
        return;
    } catch (const tolvi::DuplicateKeyError&) {
        failure = tolvi::kDuplicateReadingMessage;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    tolvi::showMessageBox(&form, tolvi::kErrorCaption, failure);
    form.Table1.cancel();
}

} // namespace

void MainWindow::StoreDialogValues() {
    tolvi::EntryValues values = entryDialog->entryValues();
    values.name = CurrentName;
    tolvi::storeEntryValues(Table1, values);
}

void MainWindow::I1Click() {
    EntryDialog& dialog = *entryDialog;
    dialog.Edit5->setText(CurrentName);
    dialog.Edit4->setText(QString());
    dialog.setWindowTitle(QStringLiteral("データ追加"));
    presetToNow(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    addDialogReading(*this, [this] { RefreshGrid(); });
}

void MainWindow::N2Click() {
    EntryDialog& dialog = *entryDialog;
    dialog.Edit5->setEnabled(true);
    const auto disableNameBox = qScopeGuard([&dialog] { dialog.Edit5->setEnabled(false); });
    dialog.Edit4->setText(QString());
    dialog.Edit5->setText(QString());
    dialog.setWindowTitle(QStringLiteral("新しい名前を追加"));
    presetToNow(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    addDialogReading(*this, [this] {
        RebuildNameList();
        ReselectCurrentName(false);
        RefreshGrid();
    });
}

void MainWindow::E2Click() {
    EntryDialog& dialog = *entryDialog;
    const int row = StringGrid1->currentRow();
    const QString dateCell = StringGrid1->cell(tolvi::gridcol::date, row);
    const QString timeCell = StringGrid1->cell(tolvi::gridcol::timeOfDay, row);

    dialog.Edit5->setText(CurrentName);
    dialog.setWindowTitle(tolvi::correctionCaption(dateCell, timeCell));
    // The day and the time of day are the record's key and stay locked while it is corrected;
    // every way out of the command, a failure included, unlocks them for the next command.
    const auto unlockKey = qScopeGuard([&dialog] {
        dialog.DateTimePicker1->setEnabled(true);
        dialog.SpeedButton1->setEnabled(true);
        dialog.SpeedButton2->setEnabled(true);
    });
    dialog.DateTimePicker1->setEnabled(false);
    dialog.DateTimePicker1->setDate(tolvi::dateFromText(dateCell));
    const bool morning = timeCell == tolvi::kMorningText;
    (morning ? dialog.SpeedButton2 : dialog.SpeedButton1)->setEnabled(false);
    dialog.pressTimeOfDay(morning);
    dialog.UpDown1->setPosition(
        tolvi::integerFromText(StringGrid1->cell(tolvi::gridcol::systolic, row)));
    dialog.UpDown2->setPosition(
        tolvi::integerFromText(StringGrid1->cell(tolvi::gridcol::diastolic, row)));
    dialog.UpDown3->setPosition(
        tolvi::integerFromText(StringGrid1->cell(tolvi::gridcol::pulse, row)));
    dialog.Edit4->setText(StringGrid1->cell(tolvi::gridcol::comment, row));

    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!Table1.locate(CurrentName, dialog.DateTimePicker1->date(), dialog.timeOfDayCode())) {
        // Gone since the grid was filled (a second copy of the program on the same folder):
        // say so, and show what the table holds now, as a deletion does.
        tolvi::showMessageBox(this, tolvi::kErrorCaption,
                              tolvi::vanishedReadingMessage(dateCell, timeCell));
        RebuildNameList();
        ReselectCurrentName(true);
        RefreshGrid();
        return;
    }
    Table1.edit();
    try {
        StoreDialogValues();
        Table1.post();
    } catch (...) {
        // The record keeps its stored values; the failure goes on to the exception box.
        Table1.cancel();
        throw;
    }
    RefreshGrid();
}

void MainWindow::D1Click() {
    const int row = StringGrid1->currentRow();
    const QString dateCell = StringGrid1->cell(tolvi::gridcol::date, row);
    const QString timeCell = StringGrid1->cell(tolvi::gridcol::timeOfDay, row);
    if (tolvi::showMessageBox(this, tolvi::kDeleteCaption,
                              tolvi::deletionPrompt(CurrentName, dateCell, timeCell),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    if (Table1.locate(CurrentName, tolvi::dateFromText(dateCell), tolvi::timeOfDayCode(timeCell)))
        Table1.remove();
    RebuildNameList();
    ReselectCurrentName(true);
    RefreshGrid();
}

void MainWindow::StringGrid1DblClick() {
    if (!StringGrid1->cell(tolvi::gridcol::date, StringGrid1->currentRow()).isEmpty())
        E2Click();
}

void MainWindow::SpeedButton7Click() {
    N2Click();
}
void MainWindow::SpeedButton8Click() {
    I1Click();
}
void MainWindow::SpeedButton9Click() {
    E2Click();
}
void MainWindow::SpeedButton10Click() {
    D1Click();
}
