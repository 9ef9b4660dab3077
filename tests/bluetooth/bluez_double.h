#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace tolvi::test {

// A private message bus standing in for the system bus: started once per test program,
// before anything reaches Qt Bluetooth, and named in DBUS_SYSTEM_BUS_ADDRESS together with
// the BlueZ version Qt is to assume (so that it uses BlueZ's D-Bus GATT client).
class PrivateSystemBus {
public:
    PrivateSystemBus();
    ~PrivateSystemBus();
    Q_DISABLE_COPY_MOVE(PrivateSystemBus)

    QString address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

// The BlueZ double (bluez_double.py) running one scenario on the private bus; stopped when
// destroyed. See the script for the scenario's fields.
class BluezDouble {
public:
    explicit BluezDouble(const QJsonObject& scenario);
    ~BluezDouble();
    Q_DISABLE_COPY_MOVE(BluezDouble)

    // What the double has done so far, a line for each call it served.
    QString log();

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString log_;
};

// A monitor as the scenarios describe one, sending `values` (hexadecimal) and then doing
// `after` ("disconnect", "vanish" or "stay").
QJsonObject monitorScript(const QStringList& values,
                          const QString& after = QStringLiteral("disconnect"));
// A scenario with one adapter, powered, and the given monitors.
QJsonObject scenarioWith(const QJsonArray& monitors);

// A reading as a monitor sends it (hexadecimal), whole mmHg unless `kilopascal` (then the
// numbers are kPa); without a time stamp when `time` is nullopt.
QString valueOf(double systolic, double diastolic, std::optional<QDateTime> time = std::nullopt,
                std::optional<int> pulse = std::nullopt, std::optional<int> user = std::nullopt,
                bool kilopascal = false, bool irregularPulse = false);

} // namespace tolvi::test
