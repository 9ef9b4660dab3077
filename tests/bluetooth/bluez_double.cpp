#include "bluez_double.h"

#include "bluetooth/blood_pressure_measurement.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace tolvi::test {
namespace {

// A throw from a constructor skips that class's destructor, but the QProcess member is still
// destroyed and kills a child that is running.
void require(bool condition, const QString& what) {
    if (!condition)
        throw std::runtime_error(what.toStdString());
}

// The bus and the double end with the test, even when it is killed or aborts.
void endWithTheTest(QProcess& process) {
    // Must be set before start(): it runs in the child between fork and exec, and the setting
    // survives the exec. Linux ties the signal to the thread that started the child, so that
    // thread has to last as long as the child.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

PrivateSystemBus::PrivateSystemBus() {
    endWithTheTest(daemon_);
    daemon_.start(QStringLiteral(TOLVI_DBUS_DAEMON),
                  {QStringLiteral("--config-file=" TOLVI_BLUETOOTH_TESTS "/private_bus.conf"),
                   QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    require(daemon_.waitForStarted(), QStringLiteral("dbus-daemon did not start"));
    // Output may arrive in pieces, so this waits for a whole line. The 10 seconds apply to each
    // wait, not to the loop.
    while (!daemon_.canReadLine())
        require(daemon_.waitForReadyRead(10000), QStringLiteral("dbus-daemon gave no address"));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    // Has to come before the first use of the system bus in this process, because Qt keeps that
    // connection once made.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8());
    qputenv("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.66");
}

PrivateSystemBus::~PrivateSystemBus() {
    daemon_.terminate();
    daemon_.waitForFinished(5000);
}

BluezDouble::BluezDouble(const QJsonObject& scenario) {
    const QString path = dir_.filePath(QStringLiteral("scenario.json"));
    QFile file(path);
    // Flushing here makes a failed write show up now, and the script finds the complete file.
    require(file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(scenario).toJson()) > 0 &&
                file.flush(),
            QStringLiteral("cannot write the scenario"));
    file.close();
    endWithTheTest(process_);
    // The script's errors go straight to the test's own error output, leaving standard output for
    // the log.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(TOLVI_DEBIAN_PYTHON),
                   {QStringLiteral(TOLVI_BLUETOOTH_TESTS "/bluez_double.py"), path});
    require(process_.waitForStarted(), QStringLiteral("the BlueZ double did not start"));
    // Searching the collected text finds "ready" even when it arrives split in two. Lines read
    // along with it stay in the log.
    while (!log_.contains(QStringLiteral("ready"))) {
        require(process_.waitForReadyRead(10000), QStringLiteral("the BlueZ double is not ready"));
        log_ += QString::fromUtf8(process_.readAll());
    }
}

BluezDouble::~BluezDouble() {
    process_.terminate();
    process_.waitForFinished(5000);
}

// Takes what has arrived without waiting, so a recent call may appear only later; callers let the
// event loop run and ask again.
QString BluezDouble::log() {
    log_ += QString::fromUtf8(process_.readAll());
    return log_;
}

QJsonObject monitorScript(const QStringList& values, const QString& after) {
    return {{QStringLiteral("address"), QStringLiteral("C0:11:22:33:44:55")},
            {QStringLiteral("name"), QStringLiteral("BP7000")},
            {QStringLiteral("values"), QJsonArray::fromStringList(values)},
            {QStringLiteral("after"), after}};
}

QJsonObject scenarioWith(const QJsonArray& monitors) {
    return {{QStringLiteral("adapter"), true},
            {QStringLiteral("powered"), true},
            {QStringLiteral("devices"), monitors}};
}

QString valueOf(double systolic, double diastolic, std::optional<QDateTime> time,
                std::optional<int> pulse, std::optional<int> user, bool kilopascal,
                bool irregularPulse) {
    using namespace tolvi::bluetooth;
    BloodPressureMeasurement m;
    m.unitsKilopascal = kilopascal;
    m.systolic = systolic;
    m.diastolic = diastolic;
    // Derived from the two pressures: 138/88 gives (138 + 176) / 3, about 104.7.
    m.meanArterialPressure = (systolic + 2 * diastolic) / 3;
    if (time) {
        const QDate d = time->date();
        const QTime t = time->time();
        m.timeStamp = DeviceTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
    }
    // The flag and the number go together; without a pulse both keep their defaults.
    if (pulse) {
        m.hasPulseRate = true;
        m.pulseRate = *pulse;
    }
    m.userId = user;
    // The status is set only for an irregular pulse, so other readings keep the default one.
    if (irregularPulse) {
        m.status = MeasurementStatus{};
        m.status->irregularPulse = true;
    }
    return QString::fromLatin1(encodeBloodPressureMeasurement(m).toHex());
}

} // namespace tolvi::test
