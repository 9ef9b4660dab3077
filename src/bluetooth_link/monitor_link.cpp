/*
 * Finds blood pressure monitors, connects to one and passes on the values it sends. Scanning and
 * connecting both first ask bluetoothd whether it answers, then run on signals: controller
 * connected, services found, details found, subscription written, values received. If the monitor
 * offers stored records these are requested; otherwise its plain measurements are awaited. The
 * flags reset in connectToMonitor() describe one transfer, and ended_ keeps late signals from
 * reporting a second result. Setting a monitor's clock uses a separate connection and its own
 * result signal.
 */
#include "monitor_link.h"

#include "bluetooth/record_access.h"
#include "monitor_clock.h"

#include <QBluetoothLocalDevice>
#ifdef Q_OS_LINUX
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif
#include <QBluetoothUuid>
#include <QCoreApplication>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyDescriptor>

namespace tolvi::bluetooth {
namespace {

const QBluetoothUuid kBloodPressureService(QBluetoothUuid::ServiceClassUuid::BloodPressure);
const QBluetoothUuid
    kMeasurementCharacteristic(QBluetoothUuid::CharacteristicType::BloodPressureMeasurement);
const QBluetoothUuid kRecordCharacteristic(quint16(0x2B36));
const QBluetoothUuid
    kRecordAccessPoint(QBluetoothUuid::CharacteristicType::RecordAccessControlPoint);
const QBluetoothUuid
    kConfiguration(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);

// Goes by the services a device advertises, before any connection; a device that does not list the
// service is not offered.
bool offersBloodPressure(const QBluetoothDeviceInfo& info) {
    return info.serviceUuids().contains(kBloodPressureService);
}

// Indications are acknowledged by the computer, so a monitor that offers them is asked for
// them; one that only notifies is asked for notifications.
QByteArray subscription(const QLowEnergyCharacteristic& characteristic) {
    // The configuration value is two bytes, low byte first: 02 00 sets the indication bit, 01 00
    // the notification bit.
    if (characteristic.properties().testFlag(QLowEnergyCharacteristic::Indicate))
        return QByteArray::fromHex("0200");
    return QByteArray::fromHex("0100");
}

} // namespace

MonitorLink::MonitorLink(QObject* parent)
    : QObject(parent) {}

MonitorLink::~MonitorLink() {
    // Qt Bluetooth counts the scans it runs program-wide: one not stopped would leave the
    // next one waiting for devices bluetoothd is not asked to look for.
    if (agent_)
        agent_->stop();
    if (abandoned_)
        return;
    if (controller_ && controller_->state() != QLowEnergyController::UnconnectedState) {
        // Cut first, so that closing the link cannot run slots of an object being destroyed.
        controller_->disconnect(this);
        controller_->disconnectFromDevice();
    }
}

void MonitorLink::setScanDuration(int milliseconds) {
    // Remembered for createAgent(), because the agent may not exist yet; an existing one is told
    // directly.
    scanDuration_ = milliseconds;
    if (agent_)
        agent_->setLowEnergyDiscoveryTimeout(milliseconds);
}

// Made only once bluetoothd has answered: its constructor already asks it things and waits.
void MonitorLink::createAgent() {
    if (agent_)
        return;
    agent_ = new QBluetoothDeviceDiscoveryAgent(this);
    agent_->setLowEnergyDiscoveryTimeout(scanDuration_);
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            &MonitorLink::deviceDiscovered);
    // A device may name its services only in a later advertisement, so an update takes the same
    // path as a discovery and can add a monitor passed over before.
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo& info) { deviceDiscovered(info); });
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::finished, this, &MonitorLink::scanFinished);
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::canceled, this, &MonitorLink::scanFinished);
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, &MonitorLink::scanError);
}

void MonitorLink::startScan() {
    // connectToMonitor() and setMonitorClock() look addresses up in this list, so a monitor must
    // be found again after a new scan starts.
    found_.clear();
    askBluez([this](bool answered, bool present) { bluezAnswered(answered, present); });
}

// Calls `then` with whether bluetoothd gave any answer and whether it is there. The call may come
// before this function returns (no system bus, or another platform) or later from the event loop,
// so callers must have their state ready beforehand.
void MonitorLink::askBluez(const std::function<void(bool answered, bool present)>& then) {
    // Numbers the question so that only the latest counts. If question 3 is pending and stopScan()
    // raises the number to 4, the reply to 3 is dropped and its `then` is not called.
    const int question = ++asking_;
#ifdef Q_OS_LINUX
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        // No system bus counts as an answer of "not there", which a scan reports as a missing
        // adapter rather than as a service that hangs.
        then(true, false);
        return;
    }
    Q_EMIT progress(tr("Bluetoothの準備をしています..."));
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    // Asked asynchronously, so a bluetoothd that hangs does not freeze the program. The watcher is
    // a child of this object, and no reply is handled after the link is destroyed.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, kAnswerTimeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, question, then] {
        watcher->deleteLater();
        if (question != asking_)
            return;
        const QDBusMessage reply = watcher->reply();
        // An error reply is still an answer: with no bluetoothd on the bus the result is answered
        // but not present. Only a timeout or a missing reply counts as not answering.
        const bool answered =
            reply.type() == QDBusMessage::ReplyMessage ||
            (reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.NoReply") &&
             reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.Timeout"));
        then(answered, reply.type() == QDBusMessage::ReplyMessage);
    });
#else
    Q_UNUSED(question);
    then(true, true);
#endif
}

void MonitorLink::bluezAnswered(bool answered, bool present) {
    if (abandoned_)
        return;
    if (!answered) {
        fail(LinkFailure::NotAnswering);
        return;
    }
    // The list of adapters is read only when bluetoothd is present, since Qt asks bluetoothd for
    // it.
    if (!present || QBluetoothLocalDevice::allDevices().isEmpty()) {
        fail(LinkFailure::NoAdapter);
        return;
    }
    createAgent();
    agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void MonitorLink::stopScan() {
    // Also cancels a scan that has not begun: if bluetoothd's answer is still awaited, it will be
    // ignored and the agent not started.
    ++asking_;
    if (agent_)
        agent_->stop();
}

bool MonitorLink::isScanning() const {
    return agent_ && agent_->isActive();
}

QList<FoundMonitor> MonitorLink::foundMonitors() const {
    QList<FoundMonitor> monitors;
    for (const QBluetoothDeviceInfo& info : found_)
        monitors.append({info.name(), info.address().toString()});
    return monitors;
}

void MonitorLink::deviceDiscovered(const QBluetoothDeviceInfo& info) {
    if (!offersBloodPressure(info))
        return;
    // The address identifies a monitor. A repeated sighting replaces the stored details, which a
    // later connection uses, but keeps its place in the list and is not announced again.
    for (QBluetoothDeviceInfo& known : found_) {
        if (known.address() == info.address()) {
            known = info;
            return;
        }
    }
    found_.append(info);
    Q_EMIT monitorFound({info.name(), info.address().toString()});
}

void MonitorLink::scanError(QBluetoothDeviceDiscoveryAgent::Error error) {
    switch (error) {
    case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
        fail(LinkFailure::BluetoothOff);
        return;
    case QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError:
        fail(LinkFailure::NoAdapter);
        return;
    case QBluetoothDeviceDiscoveryAgent::MissingPermissionsError:
        fail(LinkFailure::NoPermission);
        return;
    default:
        // Qt's own description is added on a second line, as the general message does not say what
        // went wrong.
        Q_EMIT failed(LinkFailure::ScanFailed,
                      failureMessage(LinkFailure::ScanFailed) + u'\n' + agent_->errorString());
    }
}

void MonitorLink::connectToMonitor(const QString& address, RecordRequest request) {
    // Besides ending the scan, this drops a pending answer that could otherwise start scanning in
    // the middle of the connection.
    stopScan();
    const QBluetoothAddress wanted(address);
    const auto chosen = std::find_if(found_.cbegin(), found_.cend(),
                                     [&](const auto& info) { return info.address() == wanted; });
    if (chosen == found_.cend()) {
        fail(LinkFailure::ConnectionFailed);
        return;
    }
    // The old controller goes before the flags are reset; otherwise its late signals would be
    // counted as part of the new transfer.
    dropController();
    address_ = address;
    request_ = request;
    // Forgets a half-received record, so that its segments are not joined to those of the new
    // connection.
    assembler_ = RecordAssembler();
    subscribed_ = finishing_ = ended_ = recordMode_ = complete_ = offersClock_ = false;
    received_ = 0;
    // Copied out of the list, because a new scan may clear found_ before the answer arrives and
    // leave the iterator dangling.
    const QBluetoothDeviceInfo monitor = *chosen;
    // Qt's connection waits on bluetoothd's answers: it is started only once bluetoothd is
    // known to answer.
    askBluez([this, monitor](bool answered, bool) {
        if (abandoned_)
            return;
        if (!answered) {
            fail(LinkFailure::NotAnswering);
            return;
        }
        openController(monitor);
    });
}

void MonitorLink::openController(const QBluetoothDeviceInfo& monitor) {
    controller_ = QLowEnergyController::createCentral(monitor, this);
    connect(controller_, &QLowEnergyController::connected, this, [this] {
        if (abandoned_)
            return;
        Q_EMIT progress(tr("接続しました。測定値の記録を探しています..."));
        controller_->discoverServices();
    });
    connect(controller_, &QLowEnergyController::discoveryFinished, this,
            &MonitorLink::servicesDiscovered);
    connect(controller_, &QLowEnergyController::errorOccurred, this, &MonitorLink::controllerError);
    connect(controller_, &QLowEnergyController::disconnected, this, &MonitorLink::disconnected);
    Q_EMIT progress(tr("%1に接続しています...").arg(monitor.name()));
    controller_->connectToDevice();
}

// An unknown address gives a default-constructed info, which callers recognise by isValid().
QBluetoothDeviceInfo MonitorLink::monitorInfo(const QString& address) const {
    const QBluetoothAddress wanted(address);
    for (const QBluetoothDeviceInfo& info : found_) {
        if (info.address() == wanted)
            return info;
    }
    return {};
}

// Results, failures included, go out through clockSet rather than fail(), so the state of a
// transfer stays untouched. The MonitorClock made here reports once and is then deleted.
void MonitorLink::setMonitorClock(const QString& address, const QDateTime& time) {
    const QBluetoothDeviceInfo monitor = monitorInfo(address);
    if (!monitor.isValid()) {
        Q_EMIT clockSet(false, failureMessage(LinkFailure::ConnectionFailed));
        return;
    }
    askBluez([this, monitor, time](bool answered, bool) {
        if (abandoned_)
            return;
        if (!answered) {
            Q_EMIT clockSet(false, failureMessage(LinkFailure::NotAnswering));
            return;
        }
        auto* clock = new MonitorClock(monitor, this);
        connect(clock, &MonitorClock::finished, this,
                [this, clock](bool done, const QString& message) {
                    clock->deleteLater();
                    Q_EMIT clockSet(done, message);
                });
        clock->setTo(time);
    });
}

void MonitorLink::servicesDiscovered() {
    if (abandoned_)
        return;
    // Announced before the check for the blood pressure service, so the user interface learns of
    // the clock even when the transfer then fails.
    offersClock_ = controller_->services().contains(
        QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::CurrentTimeService));
    Q_EMIT clockOffered(offersClock_);
    if (!controller_->services().contains(kBloodPressureService)) {
        fail(LinkFailure::ServiceMissing);
        return;
    }
    // The service object belongs to the controller and goes with it, which is why dropController()
    // also clears service_.
    service_ = controller_->createServiceObject(kBloodPressureService, controller_);
    if (!service_) {
        fail(LinkFailure::ServiceMissing);
        return;
    }
    connect(service_, &QLowEnergyService::stateChanged, this, &MonitorLink::serviceStateChanged);
    connect(service_, &QLowEnergyService::characteristicChanged, this,
            &MonitorLink::characteristicChanged);
    connect(service_, &QLowEnergyService::errorOccurred, this, &MonitorLink::serviceError);
    connect(service_, &QLowEnergyService::descriptorWritten, this, &MonitorLink::descriptorWritten);
    // Values are not read during discovery; what follows needs only the characteristics'
    // properties and descriptors.
    service_->discoverDetails(QLowEnergyService::SkipValueDiscovery);
}

void MonitorLink::serviceStateChanged(QLowEnergyService::ServiceState state) {
    // subscribed_ keeps a repeated state change from subscribing twice.
    if (state != QLowEnergyService::RemoteServiceDiscovered || subscribed_ || abandoned_)
        return;
    const QLowEnergyCharacteristic dateTime =
        service_->characteristic(QBluetoothUuid(QBluetoothUuid::CharacteristicType::DateTime));
    // A writable Date Time in this service also counts as a clock. The earlier result is kept, so
    // this second announcement can turn no into yes but not the reverse.
    offersClock_ = offersClock_ || (dateTime.isValid() &&
                                    (dateTime.properties() & QLowEnergyCharacteristic::Write));
    Q_EMIT clockOffered(offersClock_);
    const QLowEnergyCharacteristic records = service_->characteristic(kRecordCharacteristic);
    const QLowEnergyCharacteristic access = service_->characteristic(kRecordAccessPoint);
    // Stored records need both characteristics, each with a descriptor to subscribe through. If
    // one is absent, the plain measurement below is used instead.
    if (records.isValid() && access.isValid() && records.descriptor(kConfiguration).isValid() &&
        access.descriptor(kConfiguration).isValid()) {
        // The stored records are asked for once both answers are subscribed to: the records,
        // then the control point's response code.
        recordMode_ = true;
        subscribed_ = true;
        // Only the records are subscribed to here; descriptorWritten() goes on from the
        // confirmation.
        service_->writeDescriptor(records.descriptor(kConfiguration), subscription(records));
        Q_EMIT progress(tr("血圧計の記録を受け取っています..."));
        return;
    }
    const QLowEnergyCharacteristic measurement =
        service_->characteristic(kMeasurementCharacteristic);
    const QLowEnergyDescriptor configuration = measurement.descriptor(kConfiguration);
    if (!measurement.isValid() || !configuration.isValid()) {
        fail(LinkFailure::ServiceMissing);
        return;
    }
    subscribed_ = true;
    service_->writeDescriptor(configuration, subscription(measurement));
    Q_EMIT progress(tr("測定値を受け取っています..."));
}

// Carries the record mode forward one confirmed write at a time: the records' subscription leads
// to the control point's, and that one to the request. Asking earlier could lose records or the
// final response. Outside record mode nothing more has to be written.
void MonitorLink::descriptorWritten(const QLowEnergyDescriptor& descriptor) {
    if (!recordMode_ || ended_ || abandoned_)
        return;
    const QLowEnergyCharacteristic records = service_->characteristic(kRecordCharacteristic);
    const QLowEnergyCharacteristic access = service_->characteristic(kRecordAccessPoint);
    if (descriptor == records.descriptor(kConfiguration)) {
        service_->writeDescriptor(access.descriptor(kConfiguration), subscription(access));
        return;
    }
    // `all` wins over `first`, and a missing `first` also means all. With `first` 12 the request
    // is the bytes 01 03 01 0C 00.
    if (descriptor == access.descriptor(kConfiguration))
        service_->writeCharacteristic(access, request_.all || !request_.first
                                                  ? reportAllRecords()
                                                  : reportRecordsFrom(*request_.first));
}

// BlueZ answers a subscription or a read that the monitor allows only over a paired link
// with NotPermitted, NotAuthorized or an authentication failure, which Qt hands on as a
// failed descriptor write or read: told at once, rather than waiting for values that
// cannot come.
void MonitorLink::serviceError(QLowEnergyService::ServiceError error) {
    if (ended_)
        return;
    switch (error) {
    case QLowEnergyService::DescriptorWriteError:
    case QLowEnergyService::DescriptorReadError:
    case QLowEnergyService::CharacteristicReadError:
    case QLowEnergyService::CharacteristicWriteError:
        // fail() sets ended_ before the link is closed, so the disconnection that follows is not
        // reported as another failure.
        fail(LinkFailure::NeedsPairing);
        if (controller_)
            controller_->disconnectFromDevice();
        return;
    default:
        return;
    }
}

void MonitorLink::characteristicChanged(const QLowEnergyCharacteristic& characteristic,
                                        const QByteArray& value) {
    if (ended_)
        return;
    if (recordMode_ && characteristic.uuid() == kRecordCharacteristic) {
        const RecordAssembler::Result result = assembler_.add(value);
        if (!result.failure.isEmpty()) {
            // A refused segment counts as received, so a transfer that brought only damaged
            // records ends as a transfer and not as "nothing received".
            ++received_;
            Q_EMIT valueRefused(value, result.failure, QDateTime::currentDateTime());
        } else if (result.record && result.record->recordedUuid == kMeasurementUuid) {
            ++received_;
            Q_EMIT valueReceived(result.record->recorded, QDateTime::currentDateTime(),
                                 result.record->sequenceNumber);
        }
        return;
    }
    if (recordMode_ && characteristic.uuid() == kRecordAccessPoint) {
        const std::optional<int> code = reportResponseCode(value);
        if (!code)
            return;
        if (*code == int(RecordResponse::Success) || *code == int(RecordResponse::NoRecordsFound)) {
            // Set before finish(), since endTransfer() uses it to tell a completed report from one
            // cut short.
            complete_ = true;
            finish();
            return;
        }
        // Reported here rather than through fail(), because this message needs the response code
        // filled in.
        ended_ = true;
        Q_EMIT failed(LinkFailure::RecordsRefused,
                      failureMessage(LinkFailure::RecordsRefused).arg(*code));
        if (controller_)
            controller_->disconnectFromDevice();
        return;
    }
    if (characteristic.uuid() != kMeasurementCharacteristic)
        return;
    ++received_;
    // A plain measurement has no sequence number; -1 stands for that.
    Q_EMIT valueReceived(value, QDateTime::currentDateTime(), -1);
}

void MonitorLink::controllerError(QLowEnergyController::Error error) {
    if (ended_)
        return;
    switch (error) {
    case QLowEnergyController::InvalidBluetoothAdapterError:
        fail(LinkFailure::NoAdapter);
        return;
    case QLowEnergyController::MissingPermissionsError:
        fail(LinkFailure::NoPermission);
        return;
    case QLowEnergyController::AuthorizationError:
        fail(LinkFailure::NeedsPairing);
        return;
    case QLowEnergyController::UnknownRemoteDeviceError:
    case QLowEnergyController::RemoteHostClosedError:
        // Once subscribed, the link had been working and is reported as lost; before that, the
        // connection is reported as never made.
        fail(subscribed_ || received_ > 0 ? LinkFailure::DeviceLost
                                          : LinkFailure::ConnectionFailed);
        return;
    default:
        fail(subscribed_ ? LinkFailure::DeviceLost : LinkFailure::ConnectionFailed);
    }
}

void MonitorLink::disconnected() {
    if (ended_)
        return;
    // A monitor may close the link itself when it has sent its values, so a disconnection after at
    // least one value, or after finish(), is a normal end. With no value, subscribed_ separates a
    // silent monitor from a failed connection.
    if (received_ > 0 || finishing_) {
        endTransfer();
        return;
    }
    fail(subscribed_ ? LinkFailure::NothingReceived : LinkFailure::ConnectionFailed);
}

void MonitorLink::finish() {
    finishing_ = true;
    stopScan();
    // While the link is open, closing it is enough: the disconnected signal then ends the
    // transfer. With no open link, or one already closing, the transfer is ended here, and ended_
    // silences a signal that comes later.
    if (controller_ && controller_->state() != QLowEnergyController::UnconnectedState &&
        controller_->state() != QLowEnergyController::ClosingState) {
        controller_->disconnectFromDevice();
        return;
    }
    if (!ended_)
        endTransfer();
}

bool MonitorLink::isConnected() const {
    return controller_ && controller_->state() != QLowEnergyController::UnconnectedState;
}

int MonitorLink::receivedCount() const {
    return received_;
}

void MonitorLink::endTransfer() {
    // Set before the signals below, so a slot that calls finish() in response cannot end the
    // transfer again.
    ended_ = true;
    // No values after a completed report means the monitor had none to give; without completion it
    // is only known that none came. Three values followed by a success code give
    // transferEnded(true), three followed by a dropped link transferEnded(false).
    if (received_ == 0 && complete_) {
        Q_EMIT failed(LinkFailure::NothingNew, failureMessage(LinkFailure::NothingNew));
        return;
    }
    if (received_ == 0) {
        Q_EMIT failed(LinkFailure::NothingReceived, failureMessage(LinkFailure::NothingReceived));
        return;
    }
    Q_EMIT transferEnded(complete_);
}

void MonitorLink::fail(LinkFailure failure) {
    // Marks the transfer as over but leaves the link open; callers that want it closed do so
    // afterwards. The next connectToMonitor() clears the mark.
    ended_ = true;
    Q_EMIT failed(failure, failureMessage(failure, address_));
}

void MonitorLink::dropController() {
    if (!controller_)
        return;
    controller_->disconnect(this);
    if (controller_->state() != QLowEnergyController::UnconnectedState)
        controller_->disconnectFromDevice();
    // Deletion is deferred because this may run inside a slot called by the controller's own
    // signal.
    controller_->deleteLater();
    controller_ = nullptr;
    service_ = nullptr;
}

// The address is used only in the pairing instructions, with a placeholder text when it is empty.
// The text for refused records keeps its %1 for the caller to fill with the response code.
QString MonitorLink::failureMessage(LinkFailure failure, const QString& address) {
    switch (failure) {
    case LinkFailure::NoAdapter:
        return tr("Bluetoothアダプターが見つかりません。アダプターをつないでからもう一度試してくだ"
                  "さい。");
    case LinkFailure::BluetoothOff:
        return tr("Bluetoothがオフになっています。オンにしてからもう一度試してください。");
    case LinkFailure::NoPermission:
        return tr("Bluetoothを使う権限がありません。");
    case LinkFailure::ScanFailed:
        return tr("血圧計を探せませんでした。");
    case LinkFailure::ConnectionFailed:
        return tr("血圧計に接続できませんでした。血圧計を送信の状態にしてもう一度試してください。");
    case LinkFailure::ServiceMissing:
        return tr("この機器は血圧計の標準の測定値(Blood Pressure Service)を送りません。");
    case LinkFailure::DeviceLost:
        return tr("血圧計との接続が途中で切れました。");
    case LinkFailure::NothingReceived:
        return tr("血圧計から測定値が届きませんでした。");
    case LinkFailure::NeedsPairing:
        return tr("この血圧計はパソコンとのペアリングが必要です。\n"
                  "1. 血圧計をペアリングの状態にします(血圧計の説明書を見てください)。\n"
                  "2. パソコンのBluetooth設定で血圧計を選んでペアリングします。"
                  "端末では「bluetoothctl pair %1」と入力し、血圧計に表示される番号を求められたら"
                  "入力します。\n"
                  "3. もう一度「接続」を押してください。")
            .arg(address.isEmpty() ? tr("(血圧計のアドレス)") : address);
    case LinkFailure::NothingNew:
        return tr("血圧計に新しい測定値はありません(すべて取り込み済みです)。"
                  "取り込み済みのものも受け取るには「全部取り込む」を押してください。");
    case LinkFailure::RecordsRefused:
        return tr("血圧計が記録の送信を断りました(応答コード %1)。");
    case LinkFailure::NotAnswering:
        return tr("Bluetoothのサービス(bluetoothd)が応答しません。"
                  "パソコンを再起動するか、「sudo systemctl restart bluetooth」を実行してから"
                  "もう一度試してください。");
    }
    return {};
}

} // namespace tolvi::bluetooth
