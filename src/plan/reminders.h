#pragma once

#include "measurement_week.h"
#include "store/measurement.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

namespace tolvi {

class MeasurementTable;

// One slot of a measurement week that a reminder asks to be measured.
struct Reminder {
    QString name;
    QDate day;
    TimeOfDay slot = TimeOfDay::Morning;

    friend bool operator==(const Reminder&, const Reminder&) = default;
};

// The reminders already sent, so that none goes out twice for a slot; kept in a small file
// as well (a line "yyyy-mm-dd<TAB>code<TAB>name" each), so that a restart within the slot
// sends none again. Only the slots of today and later are kept.
class SentReminders {
public:
    // An empty path keeps them in memory only. A file that cannot be read is taken as empty,
    // with a warning: the worst that follows is one reminder again.
    explicit SentReminders(QString path = {});

    bool contains(const Reminder& reminder) const;
    // Remembers it and writes the file (checked); throws std::runtime_error naming the file
    // when that fails, remembering it in memory all the same.
    void add(const Reminder& reminder, const QDate& today);

private:
    static QString lineOf(const Reminder& reminder);
    void save();

    QString path_;
    QSet<QString> sent_;
};

// The reminders due at `now`: for each plan of the table, today's slot whose time has come
// and whose end has not, while the slot holds no reading and none was sent for it. A table
// without plans gives none, and so does the plan of a person who has no readings (deleted,
// or renamed, since it was made).
std::vector<Reminder> dueReminders(const MeasurementTable& table, const QDateTime& now,
                                   const ReminderTimes& defaults, const SentReminders& sent);

// The reminder's title and text, naming the person, the day and the slot.
QString reminderTitle(const Reminder& reminder);
QString reminderText(const Reminder& reminder);

// Sends each due reminder once: every `interval` and whenever the program's clock is set.
// Reads the plans afresh each time, so a plan another program writes into the table file is
// taken up at the next check at the latest.
class ReminderService final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReminderService)

public:
    // `send` puts the reminder before the user; when it throws, the reminder counts as not
    // sent and is tried again at the next check.
    ReminderService(const MeasurementTable& table, ReminderTimes defaults, QString sentPath,
                    std::function<void(const Reminder&)> send, QObject* parent = nullptr);

    void start(int intervalMs = 30'000);
    // Sends what is due now. The table must be open; a closed one sends nothing.
    void check();
    const ReminderTimes& defaults() const { return defaults_; }

Q_SIGNALS:
    // After each check: the plans may have changed in the table file meanwhile.
    void checked();
    // A reminder could not be sent (no notification service, a file not written).
    void failed(const QString& reason);

private:
    const MeasurementTable& table_;
    ReminderTimes defaults_;
    SentReminders sent_;
    std::function<void(const Reminder&)> send_;
    QTimer timer_;
    QString lastFailure_;
};

} // namespace tolvi
