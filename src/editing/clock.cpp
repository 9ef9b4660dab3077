/*
 * Supplies the local time through one replaceable function that all callers share, and tells
 * morning from evening.
 */
#include "clock.h"

#include <utility>

namespace tolvi {

namespace {
// Being local to the function, the clock exists from its first use on.
std::function<QDateTime()>& clockInUse() {
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime currentDateTime() {
    const auto& clock = clockInUse();
    return clock ? clock() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock) {
    clockInUse() = std::move(clock);
}

bool isMorningTime(const QTime& time) {
    return time.hour() < 12;
}

} // namespace tolvi
