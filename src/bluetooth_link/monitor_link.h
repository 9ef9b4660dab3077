#pragma once

#include "bluetooth/record_access.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace tolvi::bluetooth {

// A monitor found by a scan: what the list shows and what connecting needs.
struct FoundMonitor {
    QString name;
    QString address;
};

// Why a scan or a transfer did not go as it should.
enum class LinkFailure {
    NoAdapter,
    BluetoothOff,
    NoPermission,
    ScanFailed,
    ConnectionFailed,
    ServiceMissing,
    DeviceLost,
    NothingReceived,
    // The monitor refused the subscription or a read: it wants to be paired first.
    NeedsPairing,
    // bluetoothd did not answer in time.
    NotAnswering,
    // The monitor answered the request for its stored records with an error.
    RecordsRefused,
    // The monitor holds no record the program has not stored.
    NothingNew,
};

// Which stored records to ask a monitor with the newer Blood Pressure Service for: all of
// them, or those from a sequence number on (none known: all).
struct RecordRequest {
    bool all = false;
    std::optional<int> first;
};

// The link to monitors that offer the Blood Pressure Service (0x1810): scans for them,
// connects to the one chosen, subscribes to its measurement characteristic (0x2A35) and hands
// on every value it sends, with the time it arrived, until the monitor disconnects or
// finish() is called. Nothing here decodes: a value is passed on as it came.
//
// Qt Bluetooth's calls to bluetoothd when it scans and connects wait for its answer on the
// calling thread, for up to 25 seconds: a MonitorLink runs on a thread of its own, behind a
// MonitorSession, and makes its Qt Bluetooth objects only there. Before a scan and before a
// connection, bluetoothd is asked asynchronously whether it is there, and a bluetoothd that
// does not answer is told within kAnswerTimeout.
class MonitorLink final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorLink)

public:
    static constexpr int kAnswerTimeout = 4000;

    explicit MonitorLink(QObject* parent = nullptr);
    ~MonitorLink() override;

    // How long a scan looks for monitors before it ends by itself.
    void setScanDuration(int milliseconds);
    void startScan();
    void stopScan();
    bool isScanning() const;
    QList<FoundMonitor> foundMonitors() const;

    // Connects to a monitor the scan found and collects its values: the stored records it
    // offers through the Record Access Control Point (those `request` names), else the
    // measurements it sends.
    void connectToMonitor(const QString& address, RecordRequest request = {});
    // The monitor said it sent every record asked for.
    bool isComplete() const { return complete_; }
    // The monitor connected to last offers the Current Time Service, or a writable Date Time
    // beside its measurements, so its clock can be set.
    bool offersClock() const { return offersClock_; }
    // A monitor the scan found; invalid when none has the address.
    QBluetoothDeviceInfo monitorInfo(const QString& address) const;
    // Sets the clock of a monitor the scan found to `time`, once bluetoothd is known to
    // answer; clockSet() tells the outcome.
    void setMonitorClock(const QString& address, const QDateTime& time);
    // Ends the transfer: disconnects, and the collected values stand.
    void finish();
    bool isConnected() const;
    int receivedCount() const;
    // bluetoothd no longer answers and the session has let this link go: whatever it still
    // does on its thread asks bluetoothd nothing more. Called from any thread.
    void abandon() { abandoned_ = true; }

    // The sentence the user reads for a failure; `address` names the monitor where the
    // sentence tells what to do with it.
    static QString failureMessage(LinkFailure failure, const QString& address = {});

Q_SIGNALS:
    void monitorFound(const tolvi::bluetooth::FoundMonitor& monitor);
    void scanFinished();
    // A step of the connection, told in words for the dialog's progress line.
    void progress(const QString& step);
    // A measurement value (0x2A35); `sequenceNumber` is its record's, -1 for none.
    void valueReceived(const QByteArray& value, const QDateTime& arrivedAt, int sequenceNumber);
    // A record that could not be read.
    void valueRefused(const QByteArray& value, const QString& reason, const QDateTime& arrivedAt);
    // The monitor disconnected, or finish() ended the transfer, with at least one value;
    // `complete` as isComplete().
    void transferEnded(bool complete);
    // Whether the monitor connected to offers its clock to be set, once that is known.
    void clockOffered(bool offered);
    // The answer to the session asking whether this thread still runs its events.
    void echoed();
    void failed(tolvi::bluetooth::LinkFailure failure, const QString& message);
    // `message` says in words what setting the monitor's clock came to.
    void clockSet(bool done, const QString& message);

private:
    // Asks bluetoothd, without waiting, whether it is there; `then` hears whether it answered
    // in time and whether BlueZ is present. A newer question makes an older answer stale.
    void askBluez(const std::function<void(bool answered, bool present)>& then);
    void bluezAnswered(bool answered, bool present);
    void openController(const QBluetoothDeviceInfo& monitor);
    void createAgent();
    void serviceError(QLowEnergyService::ServiceError error);
    void scanError(QBluetoothDeviceDiscoveryAgent::Error error);
    void deviceDiscovered(const QBluetoothDeviceInfo& info);
    void controllerError(QLowEnergyController::Error error);
    void servicesDiscovered();
    void serviceStateChanged(QLowEnergyService::ServiceState state);
    void descriptorWritten(const QLowEnergyDescriptor& descriptor);
    void characteristicChanged(const QLowEnergyCharacteristic& characteristic,
                               const QByteArray& value);
    void disconnected();
    void fail(LinkFailure failure);
    void endTransfer();
    void dropController();

    QBluetoothDeviceDiscoveryAgent* agent_ = nullptr;
    int scanDuration_ = 15000;
    // The question to bluetoothd in flight; a newer one makes an older answer stale.
    int asking_ = 0;
    QList<QBluetoothDeviceInfo> found_;
    QString address_;
    QLowEnergyController* controller_ = nullptr;
    QLowEnergyService* service_ = nullptr;
    RecordRequest request_;
    RecordAssembler assembler_;
    bool recordMode_ = false;
    bool complete_ = false;
    bool offersClock_ = false;
    bool subscribed_ = false;
    bool finishing_ = false;
    bool ended_ = false;
    int received_ = 0;
    std::atomic<bool> abandoned_ = false;
};

} // namespace tolvi::bluetooth
