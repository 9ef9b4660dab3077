/*
 * Finds the slots of today that need a reminder, sends them and remembers them across restarts.
 * ReminderService::check runs from start, from the timer and when the clock is moved: it takes the
 * list from dueReminders, hands each entry to send_ and then adds it to SentReminders, which
 * dueReminders asks at the next check. SentReminders keeps a reminder as one line of text, which
 * serves both as key in the set and as line in the file.
 */
#include "reminders.h"

#include "clock.h"
#include "plan_progress.h"
#include "plan_texts.h"
#include "store/measurement_plans.h"
#include "store/measurement_table.h"
#include "store/saved_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <stdexcept>

namespace tolvi {
namespace {

const QString kIsoDay = QStringLiteral("yyyy-MM-dd");

// Reads the text before the first tab. A line that does not begin with a day gives an invalid
// date, by which the constructor drops it.
QDate dayOfLine(const QString& line) {
    return QDate::fromString(line.section(u'\t', 0, 0), kIsoDay);
}

} // namespace

SentReminders::SentReminders(QString path)
    : path_(std::move(path)) {
    if (path_.isEmpty())
        return;
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("%s: %s", qPrintable(path_), qPrintable(file.errorString()));
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines)
        if (dayOfLine(line).isValid())
            sent_.insert(line);
}

// The line is the reminder's identity: if its format changes, lines already in the file no longer
// match and today's reminders go out again. The name stands last, so a tab in it cannot disturb
// the day.
QString SentReminders::lineOf(const Reminder& reminder) {
    return reminder.day.toString(kIsoDay) + u'\t' + QString::number(storedCode(reminder.slot)) +
           u'\t' + reminder.name;
}

bool SentReminders::contains(const Reminder& reminder) const {
    return sent_.contains(lineOf(reminder));
}

void SentReminders::add(const Reminder& reminder, const QDate& today) {
    // Inserted before save, which may throw: even when the file cannot be written, this run does
    // not send the reminder twice.
    sent_.insert(lineOf(reminder));
    // The days before today need no reminder again.
    for (auto it = sent_.begin(); it != sent_.end();)
        it = dayOfLine(*it) < today ? sent_.erase(it) : std::next(it);
    if (!path_.isEmpty())
        save();
}

// Writes the whole set anew. QSaveFile replaces the old file at the commit, so a failure before
// that leaves the earlier lines in place.
void SentReminders::save() {
    QStringList lines(sent_.begin(), sent_.end());
    // A QSet has no fixed order. Sorted, the lines run by day, since each begins with year, month
    // and day.
    lines.sort();
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    QString failure;
    if (!file.open(QIODevice::WriteOnly))
        failure = file.errorString();
    else {
        // Encoded first, because write returns bytes: a Japanese name takes more bytes than
        // characters, and a count of characters would not match.
        const QByteArray text = (lines.join(u'\n') + u'\n').toUtf8();
        failure = file.write(text) == text.size() ? commitWhenOnDisk(file) : file.errorString();
    }
    if (!failure.isEmpty())
        throw std::runtime_error(PlanTexts::tr("%1: 送ったお知らせを記録できません。%2")
                                     .arg(path_, failure)
                                     .toStdString());
}

std::vector<Reminder> dueReminders(const MeasurementTable& table, const QDateTime& now,
                                   const ReminderTimes& defaults, const SentReminders& sent) {
    std::vector<Reminder> due;
    const QDate today = now.date();
    for (const MeasurementPlan& plan : measurementPlans(table)) {
        if (!planCovers(plan, today))
            continue;
        // Read when the first slot needs it and shared by both, so a plan with nothing to ask
        // costs no query for readings.
        std::optional<std::vector<Measurement>> readings;
        for (const TimeOfDay slot : {TimeOfDay::Morning, TimeOfDay::Evening}) {
            const Reminder reminder{plan.name, today, slot};
            // The slot's time is included, its end is not: with 07:00 set, a check at 06:59:45
            // passes the slot over and one at 07:00:15 takes it.
            if (now < QDateTime(today, slotTime(plan, slot, defaults)) ||
                now >= slotEnds(plan, today, slot, defaults) || sent.contains(reminder))
                continue;
            if (!readings)
                readings = table.readingsNewestFirst(plan.name);
            // A person without readings is gone from the list (deleted, or renamed): their
            // week is no longer followed.
            if (!readings->empty() && !slotHoldsReading(*readings, today, slot))
                due.push_back(reminder);
        }
    }
    return due;
}

QString reminderTitle(const Reminder& reminder) {
    return reminder.slot == TimeOfDay::Morning
               ? PlanTexts::tr("%1 さん、朝の血圧を測りましょう").arg(reminder.name)
               : PlanTexts::tr("%1 さん、夜の血圧を測りましょう").arg(reminder.name);
}

QString reminderText(const Reminder& reminder) {
    const QString day = reminder.day.toString(QStringLiteral("MM/dd"));
    return reminder.slot == TimeOfDay::Morning
               ? PlanTexts::tr("測定週間の %1 朝の記録がまだありません。").arg(day)
               : PlanTexts::tr("測定週間の %1 夜の記録がまだありません。").arg(day);
}

// The table is kept by reference and must outlive the service. The timer stands still until start
// is called.
ReminderService::ReminderService(const MeasurementTable& table, ReminderTimes defaults,
                                 QString sentPath, std::function<void(const Reminder&)> send,
                                 QObject* parent)
    : QObject(parent)
    , table_(table)
    , defaults_(defaults)
    , sent_(std::move(sentPath))
    , send_(std::move(send)) {
    connect(&timer_, &QTimer::timeout, this, [this] { check(); });
    connect(&Clock::program(), &Clock::moved, this, [this] { check(); });
}

// Checks at once as well, so a reminder already due does not wait for the first interval to pass.
void ReminderService::start(int intervalMs) {
    timer_.start(intervalMs);
    check();
}

void ReminderService::check() {
    if (!table_.isOpen())
        return;
    const QDateTime now = Clock::program().now();
    QString failure;
    try {
        for (const Reminder& reminder : dueReminders(table_, now, defaults_, sent_)) {
            // Sent first, recorded after: if send_ throws, nothing is recorded. The exception also
            // ends the loop, and the reminders after this one wait for the next check.
            send_(reminder);
            sent_.add(reminder, now.date());
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // The same failure at every check is said once.
    if (!failure.isEmpty() && failure != lastFailure_) {
        qWarning("%s", qPrintable(failure));
        Q_EMIT failed(failure);
    }
    // A check without failure clears this, so the same failure coming back later is reported
    // again.
    lastFailure_ = failure;
    Q_EMIT checked();
}

} // namespace tolvi
