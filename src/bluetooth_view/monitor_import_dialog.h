#pragma once

#include "bluetooth/monitor_readings.h"
#include "bluetooth_link/monitor_link.h"
#include "bluetooth_link/monitor_session.h"
#include "bluetooth_link/monitor_transfer.h"
#include "import_preview.h"

#include <QDialog>
#include <QMap>
#include <QStringList>
#include <functional>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace tolvi::bluetooth {

// 「血圧計から取り込む」: finds the monitors in range, connects to the one chosen and collects
// what it sends until it disconnects or the user presses 「完了」, then shows the preview, where
// the user chooses the person for each user number and ticks what to store. exec() accepted
// means occasions() are to be stored; the dialog itself stores nothing.
//
// Controls are named after their members without the trailing underscore ("monitorList"); a
// person chooser is named "personChooser" followed by its user number.
class MonitorImportDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorImportDialog)

public:
    struct Setup {
        SlotBoundaries boundaries;
        // The people the table knows, for the person choosers.
        QStringList persons;
        // The person a monitor's user number went to last time (empty: none).
        std::function<QString(const QString& address, int user)> rememberedPerson;
        ImportPreview::StoredLookup storedReading;
        // The readings stored before from a monitor's user.
        std::function<std::vector<RememberedReading>(const QString& address, int user)> remembered;
        // The last record sequence numbers stored from a monitor's users.
        std::function<RecordNumbers(const QString& address)> recordNumbers;
        int scanDuration = 15000;
    };
    struct PersonChoice {
        QString address;
        int user = kUnknownUser;
        QString person;
    };

    explicit MonitorImportDialog(Setup setup, QWidget* parent = nullptr);
    ~MonitorImportDialog() override;

    std::vector<Measurement> occasions() const;
    // The monitor the readings came from.
    QString address() const { return chosenAddress_; }
    // The person chosen for each user number of the monitor, to be remembered.
    std::vector<PersonChoice> personChoices() const;
    const ImportPreview& preview() const { return *preview_; }

private:
    void startScan();
    void addMonitor(const FoundMonitor& monitor);
    void connectToChosen(bool allRecords = false);
    void received(const QByteArray& value, const QDateTime& arrivedAt, int sequenceNumber);
    void linkFailed(LinkFailure failure, const QString& message);
    void showPreview(const QString& notice, bool cut);
    void updateNotice();
    void addPersonChooser(int user);
    void retry();
    RecordRequest recordRequest() const;
    void placeChosenAtArrival();
    void setMonitorClock();
    QList<int> chosenRows() const;
    void updateButtons();

    Setup setup_;
    MonitorSession* link_ = nullptr;
    MonitorTransfer transfer_;
    QString chosenAddress_;
    bool transferring_ = false;
    // The transfer ended before the monitor said it was done: it may hold more.
    bool cut_ = false;
    // もう一度: the monitor is connected to again as soon as the scan finds it.
    bool reconnecting_ = false;
    // 「全部取り込む」: every stored record, not only the new ones.
    bool allRecords_ = false;
    QString transferNotice_;
    ImportPreview* preview_ = nullptr;
    QMap<int, QComboBox*> personChoosers_;

    QStackedWidget* pages_ = nullptr;
    QListWidget* monitorList_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    QPushButton* connectButton_ = nullptr;
    QPushButton* allRecordsButton_ = nullptr;
    QPushButton* finishButton_ = nullptr;
    QLabel* previewNotice_ = nullptr;
    QFormLayout* personForm_ = nullptr;
    QTableView* previewTable_ = nullptr;
    QPushButton* arrivalTimeButton_ = nullptr;
    QPushButton* clockButton_ = nullptr;
    QLabel* clockLabel_ = nullptr;
    bool settingClock_ = false;
    QPushButton* retryButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace tolvi::bluetooth
