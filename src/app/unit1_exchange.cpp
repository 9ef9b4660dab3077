// TForm1's export and import commands.
#include "editing/reading_entry.h"
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/exchange_error.h"
#include "unit1.h"
#include "views/message_box.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

// The box for one refused line. Its second button spares the user the boxes of the
// remaining refused lines of this import; they are still counted.
tolvi::AfterRefusal showRefusal(QWidget* parent, const tolvi::CsvRefusal& refusal) {
    QMessageBox box(QMessageBox::NoIcon, tolvi::kErrorCaption, tolvi::refusedLineMessage(refusal),
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* quiet =
        box.addButton(QStringLiteral("以降のエラーを表示しない"), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == quiet ? tolvi::AfterRefusal::CountOnly
                                        : tolvi::AfterRefusal::HandOverNext;
}

} // namespace

void TForm1::E3Click() {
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

void TForm1::I2Click() {
    prepareOpenDialog(*OpenDialog1);
    if (OpenDialog1->exec() == QDialog::Accepted) {
        try {
            const tolvi::ImportCounts counts = tolvi::importFile(
                Table1, chosenFile(*OpenDialog1),
                [this](const tolvi::CsvRefusal& refusal) { return showRefusal(this, refusal); });
            tolvi::showMessageBox(this, kImportCaption, tolvi::importedMessage(counts));
        } catch (const tolvi::ExchangeError& e) {
            // Lines stored before a failure stay stored, so the views follow below.
            tolvi::showMessageBox(this, tolvi::kErrorCaption, QString::fromUtf8(e.what()));
        }
    }
    RebuildNameList();
    ReselectCurrentName(false);
    RefreshGrid();
}
