// MainWindow's export and import commands.
#include "editing/reading_entry.h"
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/exchange_error.h"
#include "main_window.h"
#include "views/message_box.h"

#include <QFileDialog>

namespace {

const QString kExportCaption = QStringLiteral("エクスポート");
const QString kImportCaption = QStringLiteral("インポート");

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
        {QStringLiteral("csvファイル (*.csv)"), QStringLiteral("全てのファイル (*)")});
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

} // namespace

void MainWindow::E3Click() {
    prepareSaveDialog(*SaveDialog1);
    if (SaveDialog1->exec() != QDialog::Accepted)
        return;
    qint64 count = 0;
    try {
        count = tolvi::exportTable(Table1, chosenFile(*SaveDialog1));
    } catch (const tolvi::ExchangeError& e) {
        tolvi::showMessageBox(this, tolvi::kErrorCaption, QString::fromUtf8(e.what()));
        return;
    }
    tolvi::showMessageBox(this, kExportCaption,
                          QString::number(count) + QStringLiteral("件のデータを書き込みました。"));
}

void MainWindow::I2Click() {
    prepareOpenDialog(*OpenDialog1);
    if (OpenDialog1->exec() == QDialog::Accepted) {
        try {
            const qint64 count = tolvi::importFile(
                Table1, chosenFile(*OpenDialog1), [this](const tolvi::CsvRefusal& refusal) {
                    tolvi::showMessageBox(this, tolvi::kErrorCaption,
                                          tolvi::refusedLineMessage(refusal));
                });
            tolvi::showMessageBox(this, kImportCaption,
                                  QString::number(count) +
                                      QStringLiteral("件のデータを読み込みました。"));
        } catch (const tolvi::ExchangeError& e) {
            // Lines stored before a read failure stay stored, so the views follow below.
            tolvi::showMessageBox(this, tolvi::kErrorCaption, QString::fromUtf8(e.what()));
        }
    }
    RebuildNameList();
    ReselectCurrentName(false);
    RefreshGrid();
}
