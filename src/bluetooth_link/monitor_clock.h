#pragma once

#include <QBluetoothDeviceInfo>
#include <QDateTime>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>

namespace tolvi::bluetooth {

// Sets a monitor's clock from the computer's through its Current Time Service (0x1805, Current
// Time 0x2A2B), or else a writable Date Time (0x2A08) in its Blood Pressure Service: connects,
// writes the time, disconnects. Only ever started by the user.
class MonitorClock final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorClock)

public:
    explicit MonitorClock(const QBluetoothDeviceInfo& monitor, QObject* parent = nullptr);
    ~MonitorClock() override;

    void setTo(const QDateTime& time);

Q_SIGNALS:
    // `message` says in words what happened.
    void finished(bool done, const QString& message);

private:
    void servicesDiscovered();
    void serviceStateChanged(QLowEnergyService::ServiceState state);
    void end(bool done, const QString& message);

    QLowEnergyController* controller_ = nullptr;
    QLowEnergyService* service_ = nullptr;
    QDateTime time_;
    bool ended_ = false;
};

} // namespace tolvi::bluetooth
