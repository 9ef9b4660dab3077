#pragma once

#include <QCoreApplication>

namespace tolvi::bluetooth {

// The translation context of the texts the monitor import's core gives the user.
class MonitorTexts {
    Q_DECLARE_TR_FUNCTIONS(BloodPressureMonitor)
};

} // namespace tolvi::bluetooth
