// The reminders' schedule over a real table file: which slot is due when, none for a slot
// that holds a reading, none outside a plan, none twice, not even across a restart.
#include "data_folder.h"
#include "plan/clock.h"
#include "plan/reminders.h"
#include "readings.h"
#include "store/measurement_plans.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using tolvi::Clock;
using tolvi::Reminder;
using tolvi::TimeOfDay;

namespace {

// Asks which reminders are due at a given moment, first from dueReminders directly, then through
// ReminderService driven by the program's clock. Both read the plans and readings of a real table.
// The service also keeps a file of what went out, and that file is what a new service learns from
// after a restart. This week has no evening time of its own, so the evening comes from the default
// times, while the morning's 7:00 is the plan's.
const tolvi::MeasurementPlan kWeek{u"花子"_s,           QDate(2026, 12, 14), QDate(2026, 12, 20),
                                   QDate(2026, 12, 21), QTime(7, 0),         QTime()};

QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

// A table with two plans and two readings. Of the readings one is real and one holds only zeros
// and a comment, so a slot with a record can be told from a slot that was measured.
struct Table {
    tolvi::test::DataFolder folder;
    tolvi::MeasurementTable table;
    Table() {
        tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
        table.setDatabaseName(folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
        tolvi::writeMeasurementPlan(table, kWeek);
        // 太郎's readings were deleted after his week was set.
        tolvi::writeMeasurementPlan(table, {u"太郎"_s, QDate(2026, 12, 22), QDate(2026, 12, 28),
                                            QDate(), QTime(), QTime()});
        tolvi::test::addReadings(
            table, {u"花子|2026/12/15|1|128|80|70|"_s, u"花子|2026/12/16|1|0|0|0|測り忘れ"_s});
    }
};

// Writes reminders as "14朝 14夜", in the order given. Qt defines slots as an empty macro unless
// QT_NO_KEYWORDS is set, so this name needs that setting, and the class below uses Q_SLOTS.
QString slots(const std::vector<Reminder>& reminders) {
    QStringList texts;
    for (const Reminder& reminder : reminders)
        texts << reminder.day.toString(u"dd"_s) +
                     (reminder.slot == TimeOfDay::Morning ? u"朝"_s : u"夜"_s);
    return texts.join(u' ');
}

} // namespace

class TestReminders final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSlotIsDueFromItsTimeToItsEnd_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("due");
        QTest::newRow("the day before the week") << at(13, 21, 30) << QString();
        // The default morning is 6:00. Nothing is due at 6:59 because the plan's own 7:00 goes
        // first.
        QTest::newRow("before the morning's time") << at(14, 6, 59) << QString();
        QTest::newRow("the morning's time") << at(14, 7) << u"14朝"_s;
        QTest::newRow("late in the morning") << at(14, 11, 59) << u"14朝"_s;
        // The end is outside the slot: 11:59 is still due, 12:00 is not.
        QTest::newRow("the morning is over") << at(14, 12) << QString();
        QTest::newRow("the evening's time from the settings") << at(14, 21) << u"14夜"_s;
        QTest::newRow("the evening till midnight") << at(14, 23, 59) << u"14夜"_s;
        QTest::newRow("a morning that holds a reading") << at(15, 7) << QString();
        // The record of zeros does not count as a measurement, so the reminder still comes.
        QTest::newRow("a morning with nothing measured") << at(16, 7) << u"16朝"_s;
        QTest::newRow("the visit's day") << at(21, 7) << QString();
        // The 22nd is the first day of 太郎's week and 7:00 is past the default 6:00, so only the
        // lack of readings keeps this one back.
        QTest::newRow("a week of someone without readings") << at(22, 7) << QString();
    }

    void aSlotIsDueFromItsTimeToItsEnd() {
        QFETCH(QDateTime, now);
        QFETCH(QString, due);
        Table t;
        const tolvi::ReminderTimes defaults{QTime(6, 0), QTime(21, 0)};
        // With no reminders sent so far, the result depends on the plans, the readings and the
        // time alone.
        QCOMPARE(slots(tolvi::dueReminders(t.table, now, defaults, tolvi::SentReminders())), due);
    }

    void noReminderGoesOutTwiceNotEvenAfterARestart() {
        Table t;
        const QString sentPath = t.folder.file(u"sent.txt"_s);
        std::vector<Reminder> sent;
        bool serviceAnswers = false;
        // Stands for the notification service: it throws until serviceAnswers is set, then
        // records. It captures by reference, so these variables are declared before the services
        // that call it.
        const auto send = [&](const Reminder& reminder) {
            if (!serviceAnswers)
                throw std::runtime_error("no notification service");
            sent.push_back(reminder);
        };
        {
            tolvi::ReminderService reminders(t.table, {}, sentPath, send);
            // Must listen before the clock moves, because setting the time is what sets off the
            // check.
            QSignalSpy failed(&reminders, &tolvi::ReminderService::failed);
            // A reminder the service did not take is tried again at the next check.
            Clock::program().setFixed(at(14, 7));
            QCOMPARE(failed.size(), 1);
            serviceAnswers = true;
            // The second try goes through. At 8:00 the slot is still open, yet nothing more is
            // sent.
            Clock::program().setFixed(at(14, 7, 1));
            Clock::program().setFixed(at(14, 8));
            QCOMPARE(slots(sent), u"14朝"_s);
        }
        // The first service is destroyed with the block above. The sent file is all that tells
        // this one about the morning.
        tolvi::ReminderService restarted(t.table, {}, sentPath, send);
        Clock::program().setFixed(at(14, 9));
        Clock::program().setFixed(at(14, 21, 30));
        Clock::program().setFixed(at(14, 22));
        // sent was not cleared, so it covers both services: one morning and one evening, though
        // the clock was moved twice after 21:00.
        QCOMPARE(slots(sent), u"14朝 14夜"_s);
        // The clock is shared by the whole program, so the fixed time is taken off again at the
        // end.
        Clock::program().setSource({});
    }
};

QTEST_GUILESS_MAIN(TestReminders)
#include "test_reminders.moc"
