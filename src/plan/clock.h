#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

namespace tolvi {

// The one clock the program goes by: the days and times of new readings, the measurement
// week's progress and its reminders. The system's local time unless a test has set another
// source; a test moves it through a week in moments.
class Clock final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Clock)

public:
    static Clock& program();

    QDateTime now() const;
    QDate today() const { return now().date(); }

    // Replaces the source; an empty function brings back the system clock. Says moved().
    void setSource(std::function<QDateTime()> source);
    // The clock stands at `moment` until set again. Says moved().
    void setFixed(const QDateTime& moment);

Q_SIGNALS:
    // The clock was set by hand: what follows it looks again at once, as it would when the
    // time reached that moment.
    void moved();

private:
    Clock() = default;
    std::function<QDateTime()> source_;
};

} // namespace tolvi
