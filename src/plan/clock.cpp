/*
 * Gives the time through one replaceable source held by a single shared instance; replacing the
 * source emits moved() after the new one is in place.
 */
#include "clock.h"

#include <utility>

namespace tolvi {

Clock& Clock::program() {
    static Clock clock;
    return clock;
}

QDateTime Clock::now() const {
    return source_ ? source_() : QDateTime::currentDateTime();
}

void Clock::setSource(std::function<QDateTime()> source) {
    source_ = std::move(source);
    Q_EMIT moved();
}

void Clock::setFixed(const QDateTime& moment) {
    setSource([moment] { return moment; });
}

} // namespace tolvi
