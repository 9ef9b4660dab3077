// MainWindow's import from other programs' files and its FHIR export.
#include "commands/foreign_import_command.h"
#include "commands/table_commands.h"
#include "exchange/exchange_messages.h"
#include "foreign/fhir_bundle.h"
#include "foreign_settings.h"
#include "foreign_view/fhir_export_dialog.h"
#include "foreign_view/foreign_import_dialog.h"
#include "main_window.h"
#include "settings.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "ui/captions.h"
#include "ui/message_box.h"
#include "ui/named.h"
#include "ui/work_progress.h"

#include <QFileDialog>
#include <QLocale>

namespace tolvi {
namespace {

// The window's file dialog of this name, made on first use and kept, with the name chosen
// last, for the window's lifetime.
QFileDialog& fileDialog(QWidget* window, const char* name, bool save) {
    // The lookup goes by object name, so each command needs a name of its own, and `save` counts
    // only on the call that makes the dialog. A later call gets the kept dialog back with its mode
    // and filters as they were.
    auto* dialog = window->findChild<QFileDialog*>(QLatin1String(name));
    if (dialog)
        return *dialog;
    dialog = named(new QFileDialog(window), name);
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setNameFilters(
            {MainWindow::tr("FHIR JSON (*.json)"), MainWindow::tr("全てのファイル (*)")});
        dialog->setDefaultSuffix(QStringLiteral("json"));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilters(
            {MainWindow::tr("血圧の記録 (*.csv *.tsv *.txt *.zip *.xml *.json *.ndjson)"),
             MainWindow::tr("全てのファイル (*)")});
    }
    return *dialog;
}

// Makes the label for a progress dialog from a text in which %1 is the total and %2 the part done:
// 20 of 300 puts 300 into %1 and 20 into %2. The lambda holds its own copy of `unit`, because it
// is called after the caller's temporary string is gone.
WorkProgress::Label countLabel(const QString& unit) {
    return [unit](qint64 done, qint64 total) {
        return unit.arg(QLocale().toString(total), QLocale().toString(done));
    };
}

} // namespace

// Reads the chosen file, lets the user settle the plan in a preview, then hands the readings to
// one command. The table is not written to before that command runs, so leaving at an earlier
// stage needs no undoing.
void MainWindow::importFromOtherProgram() {
    const QString caption = tr("ほかのソフトから取り込む");
    QFileDialog& files = fileDialog(this, "foreignImportFileDialog", false);
    if (files.exec() != QDialog::Accepted)
        return;
    const QString path = files.selectedFiles().value(0);
    // The program's own table and the files that go with it are refused before the path is opened
    // as a foreign file.
    if (isTableOrCompanion(table_.filePath(), path)) {
        showMessageBox(this, errorCaption(), tableFileChosenMessage(path));
        return;
    }
    // Declared outside the try block so that it outlives the progress dialog, which is gone by the
    // time the preview opens.
    foreign::ForeignSource source;
    try {
        WorkProgress progress(
            this, caption,
            [](qint64 done, qint64 total) {
                // Shifting by 20 bits divides by 1,048,576 and drops the remainder: 5,767,168
                // bytes, which is 5.5 MB, shows as 5, and anything below one MB as 0.
                return tr("%1 MB のうち %2 MB を読みました。")
                    .arg(QLocale().toString(total >> 20), QLocale().toString(done >> 20));
            },
            true);
        source = foreign::openForeignFile(path, progress.handler());
    } catch (const WorkCancelled&) {
        return;
    } catch (const std::runtime_error& e) {
        showMessageBox(this, errorCaption(), QString::fromUtf8(e.what()));
        return;
    }

    const MonitorSlotTimes times = readMonitorSlotTimes(settingsPath_);
    foreign::ForeignImportDialog::Setup setup;
    setup.persons = table_.distinctNames();
    setup.person = currentName_;
    setup.boundaries = {times.morningStarts, times.eveningStarts};
    setup.table = &table_;
    // Looks a layout up by the same kind of key under which an accepted preview stores it below.
    setup.rememberedLayout = [this](const QString& key) {
        return readImportLayout(settingsPath_, key);
    };
    foreign::ForeignImportDialog preview(std::move(source), std::move(setup), this);
    preview.setObjectName(QStringLiteral("foreignImportPreview"));
    // An accepted preview whose plan cannot be imported also ends the command, with no message and
    // no layout remembered.
    if (preview.exec() != QDialog::Accepted || !preview.plan().canImport())
        return;
    // The layout is written before the import runs, so it stays remembered even when the user then
    // stops the import or the store fails. An empty key means there is nothing to file it under.
    if (const QString key = preview.layoutKey(); !key.isEmpty())
        writeImportLayout(settingsPath_, key, foreign::layoutSetting(preview.layout()));

    // A reference into the preview, which lives until the method returns, so the closing message
    // can still read the counts. The name and the number of readings are copied first, so that
    // they do not depend on what takeReadings() leaves behind.
    const foreign::ImportPlan& plan = preview.plan();
    const QString firstPerson = plan.readings.front().name;
    const auto stored = qint64(plan.readings.size());
    auto command = std::make_unique<ForeignImportCommand>(
        preview.takeReadings(), currentName_.isEmpty() ? firstPerson : QString());
    // One step of the history, undone as a whole; the views follow the notifier.
    try {
        // Being local to the try block, the progress dialog is destroyed before a handler below or
        // the closing message shows its box.
        WorkProgress progress(this, caption, countLabel(tr("%1件のうち%2件を記録しました。")),
                              true);
        commands_->run(std::move(command), progress.handler());
    } catch (const WorkCancelled&) {
        // This text holds only as long as a cancelled run leaves no reading of the import in the
        // table.
        showMessageBox(this, caption, tr("取り込みを中止しました。何も記録していません。"));
        return;
    } catch (const StoreError& e) {
        showMessageBox(this, errorCaption(), QString::fromUtf8(e.what()));
        return;
    }

    // The lines for refused and already stored rows appear only when their counts are above zero:
    // 120 stored, 3 refused and 0 already there give two lines.
    QString message = tr("%1件のデータを取り込みました。").arg(QLocale().toString(stored));
    if (plan.refusedRows > 0)
        message +=
            u'\n' + tr("%1行は取り込めませんでした。").arg(QLocale().toString(plan.refusedRows));
    if (plan.alreadyStored > 0)
        message += u'\n' +
                   tr("%1件は同じ値で登録済みでした。").arg(QLocale().toString(plan.alreadyStored));
    showMessageBox(this, caption, message);
}

void MainWindow::exportFhir() {
    const QString caption = tr("FHIR形式で書き出す");
    // This dialog is made anew each time and starts from the person shown, while the file dialog
    // after it is kept. Cancelling either one ends the command before anything is written.
    foreign::FhirExportDialog choice(table_.distinctNames(), currentName_, this);
    choice.setObjectName(QStringLiteral("fhirExportChoice"));
    if (choice.exec() != QDialog::Accepted)
        return;
    QFileDialog& files = fileDialog(this, "fhirExportFileDialog", true);
    if (files.exec() != QDialog::Accepted)
        return;
    const MonitorSlotTimes times = readMonitorSlotTimes(settingsPath_);
    foreign::FhirExportChoice what;
    what.persons = choice.persons();
    what.from = choice.from();
    what.to = choice.to();
    what.boundaries = {times.morningStarts, times.eveningStarts};
    // Kept outside the try block for the closing message, which is reached only when the export
    // neither failed nor was cancelled.
    qint64 count = 0;
    try {
        WorkProgress progress(this, caption, countLabel(tr("%1件のうち%2件を書き込みました。")),
                              true);
        count = foreign::exportFhirFile(table_, what, files.selectedFiles().value(0),
                                        progress.handler());
    } catch (const WorkCancelled&) {
        showMessageBox(this, caption, tr("書き出しを中止しました。ファイルは書き込んでいません。"));
        return;
    } catch (const std::runtime_error& e) {
        showMessageBox(this, errorCaption(), QString::fromUtf8(e.what()));
        return;
    }
    showMessageBox(this, caption,
                   tr("%1件のデータを書き出しました。").arg(QLocale().toString(count)));
}

} // namespace tolvi
