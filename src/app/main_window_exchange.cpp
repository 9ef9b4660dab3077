// MainWindow's export and import commands.
#include "commands/import_commands.h"
#include "exchange/csv_export.h"
#include "exchange/exchange_error.h"
#include "exchange/treatment_export.h"
#include "main_window.h"
#include "ui/captions.h"
#include "ui/message_box.h"
#include "ui/work_progress.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace tolvi {
namespace {

// The two file dialogs are set up on their first use and keep their state, the name
// chosen last included, for the window's lifetime.
void prepareSaveDialog(QFileDialog& dialog) {
    if (dialog.defaultSuffix() == u"csv")
        return;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(
        {MainWindow::tr("csvファイル (*.csv)"), MainWindow::tr("全てのファイル (*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
}

// No filter and no suffix; a typed name need not exist (opening it then fails and is
// reported).
void prepareOpenDialog(QFileDialog& dialog) {
    if (dialog.acceptMode() != QFileDialog::AcceptOpen)
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.fileMode() != QFileDialog::AnyFile)
        dialog.setFileMode(QFileDialog::AnyFile);
}

QString chosenFile(const QFileDialog& dialog) {
    return dialog.selectedFiles().value(0);
}

// The box for one refused line. Its second button spares the user the boxes of the
// remaining refused lines of this import; they are still counted.
AfterRefusal showRefusal(QWidget* parent, const CsvRefusal& refusal) {
    QMessageBox box(QMessageBox::NoIcon, errorCaption(), refusedLineMessage(refusal),
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* quiet =
        box.addButton(MainWindow::tr("以降のエラーを表示しない"), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == quiet ? AfterRefusal::CountOnly : AfterRefusal::HandOverNext;
}

// The closing box of an import the user stopped, which offers to take back what it stored.
// True when the user asks for that.
bool askUndoCancelledImport(QWidget* parent, const ImportCounts& counts) {
    QMessageBox box(QMessageBox::NoIcon, MainWindow::tr("インポート"), importedMessage(counts),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* undo =
        box.addButton(MainWindow::tr("取り込んだ分を元に戻す"), QMessageBox::DestructiveRole);
    undo->setObjectName(QStringLiteral("undoImportButton"));
    QPushButton* keep = box.addButton(MainWindow::tr("残す"), QMessageBox::AcceptRole);
    keep->setObjectName(QStringLiteral("keepImportButton"));
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == undo;
}

using ExportFunction = qint64 (*)(MeasurementTable&, const QString&, const ProgressHandler&,
                                  QStringList*);
// Writes what goes beside the readings' file; the paths it wrote.
using BesideFunction = QStringList (*)(const MeasurementTable&, const QString&);

// Asks for the file and writes every reading into it with `write`, then what `beside`
// writes next to it, with its progress and its closing box.
void exportWith(QWidget* parent, MeasurementTable& table, QFileDialog& dialog, ExportFunction write,
                BesideFunction beside = nullptr) {
    prepareSaveDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString caption = MainWindow::tr("エクスポート");
    qint64 count = 0;
    QStringList unwritten;
    QStringList besideFiles;
    try {
        WorkProgress progress(
            parent, caption,
            [](qint64 done, qint64 total) {
                return MainWindow::tr("%1件のうち%2件を書き込みました。")
                    .arg(QLocale().toString(total), QLocale().toString(done));
            },
            true);
        count = write(table, chosenFile(dialog), progress.handler(), &unwritten);
        if (beside != nullptr)
            besideFiles = beside(table, chosenFile(dialog));
    } catch (const WorkCancelled&) {
        showMessageBox(
            parent, caption,
            MainWindow::tr("エクスポートを中止しました。ファイルは書き込んでいません。"));
        return;
    } catch (const ExchangeError& e) {
        showMessageBox(parent, errorCaption(), QString::fromUtf8(e.what()));
        return;
    }
    QString message = exportedMessage(count, unwritten);
    for (const QString& file : besideFiles)
        message += u'\n' + MainWindow::tr("%1 も書き込みました。").arg(QFileInfo(file).fileName());
    showMessageBox(parent, caption, message);
}

} // namespace

void MainWindow::exportReadings() {
    exportWith(this, table_, *exportDialog_, exportTable);
}

void MainWindow::exportForSpreadsheets() {
    exportWith(this, table_, *spreadsheetExportDialog_, exportTableForSpreadsheets,
               exportTreatmentForSpreadsheets);
}

void MainWindow::importReadings() {
    prepareOpenDialog(*importDialog_);
    if (importDialog_->exec() != QDialog::Accepted) {
        importNothing(*commands_);
        return;
    }
    // What was stored is one step of the history, also when the import stopped early.
    try {
        ImportCounts counts;
        {
            WorkProgress progress(
                this, tr("インポート"),
                [](qint64 done, qint64 total) {
                    return tr("約%1行のうち%2行を読み込みました。")
                        .arg(QLocale().toString(total), QLocale().toString(done));
                },
                true);
            counts = tolvi::importReadings(
                *commands_, chosenFile(*importDialog_),
                [this](const CsvRefusal& refusal) { return showRefusal(this, refusal); },
                progress.handler());
        }
        if (!counts.cancelled || counts.stored == 0)
            showMessageBox(this, tr("インポート"), importedMessage(counts));
        else if (askUndoCancelledImport(this, counts))
            undoStep();
    } catch (const ExchangeError& e) {
        showMessageBox(this, errorCaption(), QString::fromUtf8(e.what()));
    }
}

} // namespace tolvi
