/*
 * Makes one short connection to a monitor to write the time into it. setTo() connects, and each
 * step then follows from a signal: services found, details of the chosen service found, clock
 * written. Success and failure both go through end(), which closes the link and reports the first
 * outcome only. An object therefore serves for one setting of the clock.
 */
#include "monitor_clock.h"

#include "bluetooth/device_clock.h"
#include "monitor_link.h"

#include <QBluetoothUuid>
#include <QLowEnergyCharacteristic>

namespace tolvi::bluetooth {
namespace {

const QBluetoothUuid kTimeService(QBluetoothUuid::ServiceClassUuid::CurrentTimeService);
const QBluetoothUuid kCurrentTime(QBluetoothUuid::CharacteristicType::CurrentTime);
const QBluetoothUuid kBloodPressureService(QBluetoothUuid::ServiceClassUuid::BloodPressure);
const QBluetoothUuid kDateTime(QBluetoothUuid::CharacteristicType::DateTime);

} // namespace

MonitorClock::MonitorClock(const QBluetoothDeviceInfo& monitor, QObject* parent)
    : QObject(parent)
    , controller_(QLowEnergyController::createCentral(monitor, this)) {
    connect(controller_, &QLowEnergyController::connected, controller_,
            &QLowEnergyController::discoverServices);
    connect(controller_, &QLowEnergyController::discoveryFinished, this,
            &MonitorClock::servicesDiscovered);
    connect(controller_, &QLowEnergyController::errorOccurred, this,
            [this](QLowEnergyController::Error error) {
                end(false, error == QLowEnergyController::AuthorizationError
                               ? MonitorLink::failureMessage(LinkFailure::NeedsPairing)
                               : tr("血圧計に接続できず、時計を合わせられませんでした。"));
            });
    connect(controller_, &QLowEnergyController::disconnected, this,
            [this] { end(false, tr("時計を合わせる前に血圧計との接続が切れました。")); });
}

MonitorClock::~MonitorClock() {
    // Signals are cut before the link is closed, so that closing it cannot call back into an
    // object being destroyed.
    controller_->disconnect(this);
    if (controller_->state() != QLowEnergyController::UnconnectedState)
        controller_->disconnectFromDevice();
}

void MonitorClock::setTo(const QDateTime& time) {
    // Kept because the value is not written until the service's details are known; the success
    // message quotes it too.
    time_ = time;
    controller_->connectToDevice();
}

// The Current Time Service where the monitor has it, else a Date Time beside the measurements.
void MonitorClock::servicesDiscovered() {
    const bool currentTime = controller_->services().contains(kTimeService);
    service_ = controller_->createServiceObject(currentTime ? kTimeService : kBloodPressureService,
                                                controller_);
    if (!service_) {
        end(false, tr("この血圧計は時計を合わせる機能を持っていません。"));
        return;
    }
    connect(service_, &QLowEnergyService::stateChanged, this, &MonitorClock::serviceStateChanged);
    // Success is reported only once the monitor has confirmed the write, not when the write is
    // sent.
    connect(service_, &QLowEnergyService::characteristicWritten, this, [this] {
        end(true, tr("血圧計の時計をパソコンの時計(%1)に合わせました。")
                      .arg(time_.toString(QStringLiteral("yyyy/MM/dd HH:mm"))));
    });
    connect(service_, &QLowEnergyService::errorOccurred, this, [this] {
        end(false,
            tr("血圧計が時計の設定を受け付けませんでした。ペアリングが必要な血圧計もあります。"));
    });
    service_->discoverDetails(QLowEnergyService::SkipValueDiscovery);
}

void MonitorClock::serviceStateChanged(QLowEnergyService::ServiceState state) {
    if (state != QLowEnergyService::RemoteServiceDiscovered)
        return;
    // The service opened earlier decides both the characteristic and the format of the value, so
    // the two choices must agree.
    const bool currentTime = service_->serviceUuid() == kTimeService;
    const QLowEnergyCharacteristic clock =
        service_->characteristic(currentTime ? kCurrentTime : kDateTime);
    // A clock that can only be read, or is written only without a response, is turned down:
    // without a response no confirmation would come to end the operation.
    if (!clock.isValid() || !(clock.properties() & QLowEnergyCharacteristic::Write)) {
        end(false, tr("この血圧計の時計は、パソコンから合わせられません。"));
        return;
    }
    service_->writeCharacteristic(clock,
                                  currentTime ? currentTimeValue(time_) : dateTimeValue(time_));
}

void MonitorClock::end(bool done, const QString& message) {
    if (ended_)
        return;
    // Set before disconnecting, since the service's signals stay connected to this object and a
    // late one would otherwise report a second outcome.
    ended_ = true;
    controller_->disconnect(this);
    if (controller_->state() != QLowEnergyController::UnconnectedState)
        controller_->disconnectFromDevice();
    Q_EMIT finished(done, message);
}

} // namespace tolvi::bluetooth
