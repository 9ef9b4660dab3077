// MainWindow's backups: the automatic copies, saving one now and restoring from one.
#include "backup/automatic_backups.h"
#include "backup/copy_names.h"
#include "backup_view/restore_dialog.h"
#include "commands/restore_command.h"
#include "main_window.h"
#include "settings.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "ui/captions.h"
#include "ui/message_box.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace tolvi {
namespace {

QString backupCaption() {
    return MainWindow::tr("バックアップ");
}

QString restoreCaption() {
    return MainWindow::tr("復元");
}

} // namespace

// Until this has run backups_ is null, and the methods called from outside this group (the
// verdict, the close, saving and restoring) return without doing anything. restoreTableFrom and
// offerNewestGoodCopy do not test it themselves and rely on their callers.
void MainWindow::setUpBackups() {
    const BackupSettings settings = readBackupSettings(settingsPath_, table_.databaseName());
    // The copies go by the table's file name without its last suffix only, so a table "a.b.DB"
    // gives the base name "a.b".
    backups_ = std::make_unique<AutomaticBackups>(
        BackupFolder(settings.folder, QFileInfo(table_.tableName()).completeBaseName()),
        settings.automatic);
}

void MainWindow::afterTableVerdict() {
    if (!backups_ || !table_.isOpen())
        return;
    // A damaged table leaves here, so no day's copy is ever started from it.
    if (table_.isDamaged()) {
        offerNewestGoodCopy();
        return;
    }
    // The text backUpAtClose left in the settings at the end of the last run. It is cleared before
    // it is shown, so it is told at one start and not again at the next.
    const QString atClose = readCloseBackupFailure(settingsPath_);
    if (!atClose.isEmpty()) {
        writeCloseBackupFailure(settingsPath_, QString());
        reportBackupFailure(tr("(前回の終了時)") + u' ' + atClose);
    }
    backups_->startDailyCopy(table_, [this](const QString& failure) {
        if (failure.isEmpty())
            return;
        // Queued, so the box is made later from this window's event loop and not inside the
        // callback. With the window as context, a call still waiting when the window is destroyed
        // is dropped.
        QMetaObject::invokeMethod(
            this, [this, failure] { reportBackupFailure(failure); }, Qt::QueuedConnection);
    });
}

// std::exchange returns the old flag while setting it: the first call gets false and goes on,
// later ones get true and return. A failure carried over from the last close counts as the one for
// this run.
void MainWindow::reportBackupFailure(const QString& failure) {
    // Said once a run, in a box that waits beside the window rather than in front of it.
    if (std::exchange(backupFailureShown_, true))
        return;
    auto* box = new QMessageBox(QMessageBox::NoIcon, productName(),
                                tr("自動のバックアップを保存できませんでした。") +
                                    QLatin1Char('\n') + failure,
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("backupFailureBox"));
    box->setTextFormat(Qt::PlainText);
    // show() returns at once, so the box must outlive this call; it is on the heap and deletes
    // itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void MainWindow::backUpAtClose() {
    if (!backups_)
        return;
    // The window has gone already: a failure is said at the next start.
    writeCloseBackupFailure(settingsPath_, backups_->copyAtClose(table_));
}

void MainWindow::saveBackup() {
    if (!backups_)
        return;
    // The dialog is kept between uses, so its mode, filters and suggested name are set again each
    // time.
    backupDialog_->setAcceptMode(QFileDialog::AcceptSave);
    backupDialog_->setFileMode(QFileDialog::AnyFile);
    backupDialog_->setOption(QFileDialog::DontConfirmOverwrite, false);
    backupDialog_->setNameFilters({tr("テーブルのファイル (*.DB)"), tr("全てのファイル (*)")});
    backupDialog_->setDefaultSuffix(QStringLiteral("DB"));
    backupDialog_->selectFile(
        copyFileName(backups_->folder().tableBaseName(), {backups_->folder().now(), false, 1}));
    if (backupDialog_->exec() != QDialog::Accepted)
        return;
    const QString target = backupDialog_->selectedFiles().value(0);
    // An automatic copy still being written ends before this one starts.
    backups_->wait();
    try {
        // The table must not be the target of its own copy. Both refusals are thrown as StoreError
        // so that they end in the same error box as a failure of the copy itself.
        if (isTableOrCompanion(table_.filePath(), target))
            throw StoreError(
                (target + QStringLiteral(": ") + tr("テーブルそのものには保存できません。"))
                    .toStdString());
        // Asked after the dialog has closed, because the dialog runs an event loop in which the
        // table's state can change.
        if (table_.isChecking() || table_.isPending() || !table_.isOpen())
            throw StoreError((table_.filePath() + QStringLiteral(": ") +
                              tr("今はバックアップを保存できません。"))
                                 .toStdString());
        const CopyCounts counts = table_.copyTo(target);
        showMessageBox(this, backupCaption(),
                       tr("バックアップを「%1」に保存し、確かめました（%2）。")
                           .arg(QDir::toNativeSeparators(target), copyCountsText(counts)));
    } catch (const StoreError& e) {
        showMessageBox(this, errorCaption(), QString::fromUtf8(e.what()));
    }
}

void MainWindow::restoreFromBackup() {
    if (!backups_)
        return;
    backups_->wait();
    const CopyCounts current{table_.recordCount(), qint64(table_.distinctNames().size()), {}};
    RestoreDialog dialog(backups_->folder(), current, this);
    dialog.setObjectName(QStringLiteral("restoreDialog"));
    // Accepting with no copy chosen counts as cancelling.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenCopy().isEmpty())
        return;
    restoreTableFrom(dialog.chosenCopy());
}

// Shared by the restore dialog and the offer for a damaged table. It waits for a running copy
// itself, since the offer comes here without having waited. Precondition: backups_ is set.
void MainWindow::restoreTableFrom(const QString& copyPath) {
    backups_->wait();
    try {
        const Restored restored = restoreFromCopy(*commands_, copyPath, *backups_);
        // arg() fills the lowest marker left, not the next one in the text. The text has %1, %3,
        // %2, so the values are given as readings, path, safety copy's readings.
        showMessageBox(this, restoreCaption(),
                       tr("復元しました。テーブルの記録は%1件です。"
                          "復元前のテーブル（%3件）は「%2」に保存しました。")
                           .arg(QLocale().toString(restored.readings))
                           .arg(QDir::toNativeSeparators(restored.safetyCopy))
                           .arg(QLocale().toString(restored.safetyCopyReadings)));
    } catch (const StoreError& e) {
        showMessageBox(this, errorCaption(), QString::fromUtf8(e.what()));
    }
}

// Offers the first copy that passes the check, so calling it the newest rests on copies() listing
// the newest first. With two faulty copies ahead of a sound one, the third is offered; with none
// sound, no box appears.
void MainWindow::offerNewestGoodCopy() {
    for (const BackupFolder::Copy& copy : backups_->folder().copies()) {
        // Only a copy the program would open; an older one may be.
        const TableFileCheck checked = checkTableFile(copy.path);
        if (!checked.fault.isEmpty())
            continue;
        const CopyCounts& counts = checked.counts;
        QMessageBox box(QMessageBox::NoIcon, productName(),
                        tr("テーブルが壊れています。最新の正常なバックアップ（%1、%2）から"
                           "復元できます。復元しますか？\n"
                           "復元しない場合は、読み取り専用で開きます。")
                            .arg(copyTimeText(copy.time), copyCountsText(counts)),
                        QMessageBox::NoButton, this);
        box.setObjectName(QStringLiteral("offerCopyBox"));
        box.setTextFormat(Qt::PlainText);
        QPushButton* restore = box.addButton(tr("復元する"), QMessageBox::AcceptRole);
        QPushButton* readOnly = box.addButton(tr("読み取り専用で開く"), QMessageBox::RejectRole);
        // Read-only is both the default and the escape choice, so a restore needs a deliberate
        // click on its button.
        box.setDefaultButton(readOnly);
        box.setEscapeButton(readOnly);
        box.exec();
        if (box.clickedButton() == restore)
            restoreTableFrom(copy.path);
        // One offer only: declining does not lead on to older copies.
        return;
    }
}

} // namespace tolvi
