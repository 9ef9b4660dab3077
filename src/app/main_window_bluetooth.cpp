// MainWindow's import from a Bluetooth blood pressure monitor.
#include "bluetooth_view/monitor_import_dialog.h"
#include "commands/import_commands.h"
#include "main_window.h"
#include "settings.h"
#include "ui/message_box.h"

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
    const MonitorImported stored = importOccasions(*commands_, dialog.occasions());
    for (const bluetooth::MonitorImportDialog::PersonChoice& choice : dialog.personChoices())
        writeMonitorPerson(settingsPath_, choice.address, choice.user, choice.person);
    const auto count = static_cast<int>(stored.added + stored.replaced);
    QString message = tr("血圧計の測定値を%1回分記録しました。").arg(count);
    if (stored.replaced > 0)
        message += tr("(うち%1回分はすでにあった記録と入れ替えました。)").arg(stored.replaced);
    showMessageBox(this, tr("血圧計から取り込む"), message);
}

} // namespace tolvi
