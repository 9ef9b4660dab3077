#pragma once

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <QString>
#include <memory>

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
};

// The link to monitors that offer the Blood Pressure Service (0x1810): scans for them,
// connects to the one chosen, subscribes to its measurement characteristic (0x2A35) and hands
// on every value it sends, with the time it arrived, until the monitor disconnects or
// finish() is called. Nothing here decodes: a value is passed on as it came.
class MonitorLink final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorLink)

public:
    explicit MonitorLink(QObject* parent = nullptr);
    ~MonitorLink() override;

    // How long a scan looks for monitors before it ends by itself.
    void setScanDuration(int milliseconds);
    void startScan();
    void stopScan();
    bool isScanning() const;
    QList<FoundMonitor> foundMonitors() const;

    // Connects to a monitor the scan found and collects its values.
    void connectToMonitor(const QString& address);
    // Ends the transfer: disconnects, and the collected values stand.
    void finish();
    bool isConnected() const;
    int receivedCount() const;

    // The sentence the user reads for a failure.
    static QString failureMessage(LinkFailure failure);

Q_SIGNALS:
    void monitorFound(const tolvi::bluetooth::FoundMonitor& monitor);
    void scanFinished();
    // A step of the connection, told in words for the dialog's progress line.
    void progress(const QString& step);
    void valueReceived(const QByteArray& value, const QDateTime& arrivedAt);
    // The monitor disconnected, or finish() ended the transfer, with at least one value.
    void transferEnded();
    void failed(tolvi::bluetooth::LinkFailure failure, const QString& message);

private:
    void scanError(QBluetoothDeviceDiscoveryAgent::Error error);
    void deviceDiscovered(const QBluetoothDeviceInfo& info);
    void controllerError(QLowEnergyController::Error error);
    void servicesDiscovered();
    void serviceStateChanged(QLowEnergyService::ServiceState state);
    void characteristicChanged(const QLowEnergyCharacteristic& characteristic,
                               const QByteArray& value);
    void disconnected();
    void fail(LinkFailure failure);
    void endTransfer();
    void dropController();

    QBluetoothDeviceDiscoveryAgent* agent_ = nullptr;
    QList<QBluetoothDeviceInfo> found_;
    QLowEnergyController* controller_ = nullptr;
    QLowEnergyService* service_ = nullptr;
    bool subscribed_ = false;
    bool finishing_ = false;
    bool ended_ = false;
    int received_ = 0;
};

} // namespace tolvi::bluetooth
