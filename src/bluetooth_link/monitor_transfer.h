#pragma once

#include "bluetooth/monitor_readings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace tolvi::bluetooth {

// A value the monitor sent that could not be read, kept to be shown with its reason.
struct RefusedValue {
    QByteArray value;
    QDateTime arrivedAt;
    QString reason;
};

// What one connection brought: the values decoded into readings, in the order they came,
// and the values refused.
class MonitorTransfer {
public:
    void add(const QByteArray& value, const QDateTime& arrivedAt);
    void clear();

    const std::vector<ReceivedReading>& readings() const { return readings_; }
    const std::vector<RefusedValue>& refused() const { return refused_; }

private:
    std::vector<ReceivedReading> readings_;
    std::vector<RefusedValue> refused_;
};

} // namespace tolvi::bluetooth
