/*
 * Fills a table with one row per backup and keeps the raw path, time and counts in each row's
 * first cell, so that later steps need not parse the shown text. The selected row drives the rest:
 * it enables the restore button, supplies the figures for the question and is what chosenCopy()
 * reports. A file picked by hand goes through the same addRow as the listed backups, so it is
 * asked about and returned in the same way. No table is replaced here: the dialog only ends
 * accepted, and its caller then reads the path.
 */
#include "restore_dialog.h"

#include "backup/backup_folder.h"
#include "store/store_error.h"
#include "store/table_copy.h"
#include "ui/captions.h"
#include "ui/message_box.h"
#include "ui/named.h"
#include "ui/program_font.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolvi {
namespace {

// The order must match the header labels set in the constructor. ColumnCount stays last, because
// its value is the number of columns the table is made with.
enum Column { When, Readings, Persons, NewestDay, FileName, ColumnCount };

// What the first cell of a row keeps beside its text.
enum Role { PathRole = Qt::UserRole, TimeRole, ReadingsRole, PersonsRole };

// Leaving out ItemIsEditable makes the cell read-only, so a double click reaches confirmRestore
// instead of opening an editor. The table takes ownership of the item when setItem puts it in
// place.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

QString copyTimeText(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy/MM/dd hh:mm"));
}

// A copy without readings has no valid newest day and gets なし in its place. Counts are formatted
// by the locale, so 1234 may be shown with a group separator.
QString copyCountsText(const CopyCounts& counts) {
    const QString newest = counts.newestDay.isValid()
                               ? counts.newestDay.toString(QStringLiteral("yyyy/MM/dd"))
                               : RestoreDialog::tr("なし");
    return RestoreDialog::tr("記録%1件、%2人、最新の記録 %3")
        .arg(QLocale().toString(counts.readings))
        .arg(QLocale().toString(counts.persons))
        .arg(newest);
}

QString restoreQuestion(const CopyCounts& current, const QDateTime& time,
                        const std::optional<CopyCounts>& chosen) {
    const auto held = [](const CopyCounts& counts) {
        // The last argument only selects the translation's plural form. Capping it at 2 keeps a
        // qint64 count within int: 233 becomes 2, while 0 and 1 stay themselves.
        return RestoreDialog::tr("%1件(%2人)", nullptr, int(qMin<qint64>(counts.readings, 2)))
            .arg(QLocale().toString(counts.readings), QLocale().toString(counts.persons));
    };
    // A copy whose counts could not be read is named by its time alone, so the question can still
    // be asked.
    const QString copy = chosen
                             ? RestoreDialog::tr("%1 の %2").arg(copyTimeText(time), held(*chosen))
                             : RestoreDialog::tr("%1 の写し").arg(copyTimeText(time));
    return RestoreDialog::tr("今の %1を、%2で置き換えます。").arg(held(current), copy) + u'\n' +
           RestoreDialog::tr("今のテーブルは先に「復元前」のバックアップとして保存します。");
}

RestoreDialog::RestoreDialog(const BackupFolder& backups, const CopyCounts& current,
                             QWidget* parent)
    : QDialog(parent)
    , current_(current) {
    setWindowTitle(tr("バックアップから復元"));
    setFont(programFont(12));
    auto* layout = new QVBoxLayout(this);
    explanation_ = named(new QLabel(this), "explanation");
    explanation_->setWordWrap(true);
    explanation_->setText(tr("選んだバックアップの記録で、今のテーブルの記録を置き換えます。"
                             "今のテーブルは先に「復元前」のバックアップとして保存します。"));
    layout->addWidget(explanation_);

    copyList_ = named(new QTableWidget(0, ColumnCount, this), "copyList");
    copyList_->setHorizontalHeaderLabels(
        {tr("日時"), tr("記録数"), tr("人数"), tr("最新の記録"), tr("ファイル")});
    copyList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    copyList_->setSelectionMode(QAbstractItemView::SingleSelection);
    copyList_->verticalHeader()->hide();
    copyList_->horizontalHeader()->setStretchLastSection(true);
    const std::vector<BackupFolder::Copy> copies = backups.copies();
    // The rows must exist before addRow runs, since setItem ignores a row outside the table. They
    // keep the order copies() gives; nothing here sorts them.
    copyList_->setRowCount(static_cast<int>(copies.size()));
    for (int row = 0; row < static_cast<int>(copies.size()); ++row) {
        const BackupFolder::Copy& copy = copies[static_cast<std::size_t>(row)];
        QString when = copyTimeText(copy.time);
        if (copy.beforeRestore)
            when += tr("（復元前）");
        addRow(row, copy.path, copy.time, when);
    }
    // Widths are measured from the cells, so this comes after the rows are filled.
    copyList_->resizeColumnsToContents();
    copyList_->setAccessibleName(tr("バックアップの一覧"));
    // Tab then leaves the list for the buttons instead of walking from cell to cell.
    copyList_->setTabKeyNavigation(false);
    layout->addWidget(copyList_, 1);

    auto* buttons = new QHBoxLayout;
    chooseFileButton_ = named(new QPushButton(tr("ファイルを選ぶ..."), this), "chooseFileButton");
    restoreButton_ = named(new QPushButton(tr("復元"), this), "restoreButton");
    cancelButton_ = named(new QPushButton(tr("キャンセル"), this), "cancelButton");
    buttons->addWidget(chooseFileButton_);
    buttons->addStretch(1);
    buttons->addWidget(restoreButton_);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);
    // Enter on the list presses the restore button, which asks first.
    restoreButton_->setDefault(true);

    copyFileDialog_ = named(new QFileDialog(this), "copyFileDialog");
    copyFileDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    copyFileDialog_->setFileMode(QFileDialog::ExistingFile);
    copyFileDialog_->setNameFilters(
        {tr("テーブルのファイル (*.db *.DB)"), tr("全てのファイル (*)")});

    connect(chooseFileButton_, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(restoreButton_, &QPushButton::clicked, this, [this] { confirmRestore(); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(copyList_, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(copyList_, &QTableWidget::cellDoubleClicked, this, [this] { confirmRestore(); });
    // The signals are connected by now, so this selection already reaches updateButtons.
    if (copyList_->rowCount() > 0)
        copyList_->selectRow(0);
    copyList_->setFocus();
    // An empty list sends no selection signal, so the restore button is disabled by this call.
    updateButtons();
    resize(640, 360);
}

// Fills a row that already exists. The path, time and file name are set before the copy is read,
// so a copy that fails to read still has a row that can be identified.
void RestoreDialog::addRow(int row, const QString& path, const QDateTime& time,
                           const QString& when) {
    auto* first = cell(when);
    first->setData(PathRole, path);
    first->setData(TimeRole, time);
    copyList_->setItem(row, When, first);
    copyList_->setItem(row, FileName, cell(QFileInfo(path).fileName()));
    try {
        const CopyCounts counts = readCopy(path, false);
        // The counts are kept as numbers because the shown text depends on the locale. Having
        // ReadingsRole set is also the sign that the copy was read.
        first->setData(ReadingsRole, counts.readings);
        first->setData(PersonsRole, counts.persons);
        copyList_->setItem(row, Readings,
                           cell(QLocale().toString(counts.readings), Qt::AlignRight));
        copyList_->setItem(row, Persons, cell(QLocale().toString(counts.persons), Qt::AlignRight));
        copyList_->setItem(row, NewestDay,
                           cell(counts.newestDay.isValid()
                                    ? counts.newestDay.toString(QStringLiteral("yyyy/MM/dd"))
                                    : tr("なし")));
    } catch (const StoreError&) {
        // The other count columns stay without items. The row keeps its path and can be selected,
        // and the unset ReadingsRole tells confirmRestore that there are no counts to name.
        copyList_->setItem(row, Readings, cell(tr("読めません")));
    }
}

QString RestoreDialog::chosenCopy() const {
    const QList<QTableWidgetItem*> selected = copyList_->selectedItems();
    if (selected.isEmpty())
        return {};
    // The first selected item may belong to any column, so the row's When cell, which addRow sets
    // for every row, is looked up for the path.
    return copyList_->item(selected.first()->row(), When)->data(PathRole).toString();
}

void RestoreDialog::confirmRestore() {
    const QList<QTableWidgetItem*> selected = copyList_->selectedItems();
    // A double click comes here without passing the restore button, so its disabled state alone
    // does not rule out an empty selection.
    if (selected.isEmpty())
        return;
    const QTableWidgetItem* first = copyList_->item(selected.first()->row(), When);
    std::optional<CopyCounts> chosen;
    // Validity separates counts that were never read from a count of 0, which is a valid value.
    // The newest day is left empty because the question does not use it.
    if (first->data(ReadingsRole).isValid())
        chosen = CopyCounts{
            first->data(ReadingsRole).toLongLong(), first->data(PersonsRole).toLongLong(), {}};
    QMessageBox box(QMessageBox::NoIcon, windowTitle(),
                    restoreQuestion(current_, first->data(TimeRole).toDateTime(), chosen),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("restoreQuestion"));
    // The text is shown literally, never interpreted as rich text.
    box.setTextFormat(Qt::PlainText);
    QPushButton* replace = box.addButton(tr("置き換える"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(tr("キャンセル"), QMessageBox::RejectRole);
    // Enter and Escape both end on the button that keeps the table, so a second Enter after the
    // one that opened the question replaces nothing.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    if (box.clickedButton() == replace)
        accept();
}

void RestoreDialog::chooseFile() {
    if (copyFileDialog_->exec() != QDialog::Accepted)
        return;
    // value(0) gives an empty path for an empty list, where an index would be out of range.
    const QString path = copyFileDialog_->selectedFiles().value(0);
    // Only a table the program would open at its start is offered.
    if (const QString fault = checkTableFile(path).fault; !fault.isEmpty()) {
        showMessageBox(this, errorCaption(),
                       QDir::toNativeSeparators(path) + QStringLiteral(": ") + fault);
        return;
    }
    // The listed backups move down one row and keep their data, since it lives in their items. The
    // row must be inserted before addRow can fill it.
    copyList_->insertRow(0);
    // The file's modification time stands in for a backup time. The row shows 選んだファイル instead, but
    // the question names this time.
    addRow(0, path, QFileInfo(path).lastModified(), tr("選んだファイル"));
    copyList_->selectRow(0);
    copyList_->setFocus();
}

void RestoreDialog::updateButtons() {
    restoreButton_->setEnabled(!copyList_->selectedItems().isEmpty());
}

} // namespace tolvi
