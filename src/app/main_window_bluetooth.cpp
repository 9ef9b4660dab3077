// MainWindow's import from a Bluetooth blood pressure monitor.
#include "bluetooth/import_outcome.h"
#include "bluetooth_view/monitor_import_dialog.h"
#include "commands/import_commands.h"
#include "main_window.h"
#include "settings.h"
#include "ui/message_box.h"

namespace tolvi {

// Nothing is written until the dialog is accepted. Then the readings go into the table first, and
// what is remembered about the monitor goes into the settings afterwards.
void MainWindow::importFromMonitor() {
    const MonitorSlotTimes times = readMonitorSlotTimes(settingsPath_);
    bluetooth::MonitorImportDialog::Setup setup;
    setup.boundaries = {times.morningStarts, times.eveningStarts};
    setup.persons = table_.distinctNames();
    // These lookups hold their own copy of the settings path, while storedReading below asks this
    // window's table at the moment of the call. The dialog is local, so it ends before the window
    // does.
    setup.rememberedPerson = [settingsPath = settingsPath_](const QString& address, int user) {
        return readMonitorPerson(settingsPath, address, user);
    };
    setup.remembered = [settingsPath = settingsPath_](const QString& address, int user) {
        return bluetooth::rememberedReadings(readMonitorReadings(settingsPath, address, user));
    };
    setup.recordNumbers = [settingsPath = settingsPath_](const QString& address) {
        return bluetooth::recordNumbers(readMonitorRecords(settingsPath, address));
    };
    setup.storedReading = [this](const ReadingKey& key) {
        return table_.storedReading(key);
    };
    bluetooth::MonitorImportDialog dialog(setup, this);
    dialog.setObjectName(QStringLiteral("monitorImportDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // All or nothing: a failure leaves the table as it was and reaches the exception box.
    importOccasions(*commands_, dialog.occasions());
    // Reached only when the import did not throw. Otherwise the monitor's readings would be
    // remembered as taken although the table lacks them.
    for (const bluetooth::MonitorImportDialog::PersonChoice& choice : dialog.personChoices())
        writeMonitorPerson(settingsPath_, choice.address, choice.user, choice.person);
    // What the monitor's users gave is remembered, so that it is known when it comes again.
    for (const auto& [user, stored] : dialog.preview().storedReadings()) {
        // Memory is kept per monitor address and user, so each user's text is read, joined with
        // the new readings and written back on its own.
        const QString kept = readMonitorReadings(settingsPath_, dialog.address(), user);
        writeMonitorReadings(settingsPath_, dialog.address(), user,
                             bluetooth::rememberedText(bluetooth::withAdded(
                                 bluetooth::rememberedReadings(kept), stored)));
    }
    // Record numbers are kept per address alone, not per user, and the stored ones are left
    // untouched when this import brought none.
    if (const bluetooth::RecordNumbers numbers = dialog.preview().storedRecordNumbers();
        !numbers.empty()) {
        const auto kept =
            bluetooth::recordNumbers(readMonitorRecords(settingsPath_, dialog.address()));
        writeMonitorRecords(settingsPath_, dialog.address(),
                            bluetooth::recordNumbersText(bluetooth::withStored(kept, numbers)));
    }
    showMessageBox(this, tr("血圧計から取り込む"),
                   bluetooth::importOutcomeText(dialog.preview().outcome()));
}

} // namespace tolvi
