/*
 * Forwards reading and replacing the time to the shared Clock::program(), and splits the day at
 * noon.
 */
#include "clock.h"

#include "plan/clock.h"

#include <utility>

namespace tolvi {

QDateTime currentDateTime() {
    return Clock::program().now();
}

void setClock(std::function<QDateTime()> clock) {
    Clock::program().setSource(std::move(clock));
}

bool isMorningTime(const QTime& time) {
    return time.hour() < 12;
}

} // namespace tolvi
