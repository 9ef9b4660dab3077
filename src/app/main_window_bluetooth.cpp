// MainWindow's import from a Bluetooth blood pressure monitor.
#include "bluetooth/occasion_store.h"
#include "bluetooth_view/monitor_import_dialog.h"
#include "main_window.h"
#include "settings.h"
#include "ui/message_box.h"
#include "undo/step_texts.h"
#include "undo/table_history.h"

namespace tolvi {

void MainWindow::importFromMonitor() {
    const MonitorSlotTimes times = readMonitorSlotTimes(settingsPath_);
    bluetooth::MonitorImportDialog::Setup setup;
    setup.boundaries = {times.morningStarts, times.eveningStarts};
    setup.persons = table_.distinctNames();
    setup.rememberedPerson = [settingsPath = settingsPath_](const QString& address, int user) {
        return readMonitorPerson(settingsPath, address, user);
    };
    setup.storedReading = [this](const ReadingKey& key) {
        return table_.storedReading(key);
    };
    bluetooth::MonitorImportDialog dialog(setup, this);
    dialog.setObjectName(QStringLiteral("monitorImportDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // All or nothing: a failure leaves the table as it was and reaches the exception box.
    const bluetooth::StoredOccasions stored = bluetooth::storeOccasions(table_, dialog.occasions());
    monitorReadingsStored(stored);
    for (const bluetooth::MonitorImportDialog::PersonChoice& choice : dialog.personChoices())
        writeMonitorPerson(settingsPath_, choice.address, choice.user, choice.person);
    const int count = static_cast<int>(stored.added.size() + stored.replaced.size());
    QString message = tr("血圧計の測定値を%1回分記録しました。").arg(count);
    if (!stored.replaced.empty())
        message +=
            tr("(うち%1回分はすでにあった記録と入れ替えました。)").arg(stored.replaced.size());
    showMessageBox(this, tr("血圧計から取り込む"), message);
}

// What was stored is one step of the history: the new readings, and the readings the
// replaced ones held.
void MainWindow::monitorReadingsStored(const bluetooth::StoredOccasions& stored) {
    std::vector<ReadingChange> changes;
    for (const Measurement& added : stored.added)
        changes.push_back(readingChange(std::nullopt, nullableReading(added)));
    for (const auto& [before, after] : stored.replaced)
        changes.push_back(readingChange(before, nullableReading(after)));
    recordStep({monitorImportStepText(qint64(changes.size())), std::move(changes), {}, {}});
    showChangedReadings();
}

} // namespace tolvi
