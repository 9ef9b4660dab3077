#pragma once

#include "bluetooth/monitor_readings.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <vector>

namespace tolvi::bluetooth {

// A value the monitor sent that could not be read, kept to be shown with its reason.
struct RefusedValue {
    QByteArray value;
    QDateTime arrivedAt;
    QString reason;
};

// What the connections to one monitor brought: the values decoded into readings, in the
// order they came, each reading once (a monitor sends a reading again on a retry or on the
// next connection), and the values refused.
class MonitorTransfer {
public:
    void add(const QByteArray& value, const QDateTime& arrivedAt,
             std::optional<int> sequenceNumber = std::nullopt);
    void refuse(const QByteArray& value, const QDateTime& arrivedAt, const QString& reason);
    void clear();

    const std::vector<ReceivedReading>& readings() const { return readings_; }
    const std::vector<RefusedValue>& refused() const { return refused_; }
    // How many readings came again after they had come once.
    int repeated() const { return repeated_; }

private:
    std::vector<ReceivedReading> readings_;
    std::vector<RefusedValue> refused_;
    QSet<QString> identities_;
    int repeated_ = 0;
};

} // namespace tolvi::bluetooth
