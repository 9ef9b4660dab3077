// How far a measurement week has come, as the main window says it: the counts, today's
// missing slots, the days that can no longer be completed and the guideline's five days.
#include "plan/plan_progress.h"

#include <QTest>

using namespace Qt::StringLiterals;
using tolvi::Measurement;
using tolvi::TimeOfDay;

namespace {

// Turns a week's plan, some readings and a moment into the sentence shown to the user, and
// compares that sentence whole. planProgress does the counting, and progressText and countsText
// word the result. The moment is handed in, so no clock is read and a row can stand on the exact
// minute where a slot ends. The second test checks how plans are laid out from a visit's day or a
// first day, and when a slot ends. The tests share this one constant week, with the visit on the
// day after its last day.
const tolvi::MeasurementPlan kWeek{u"花子"_s,           QDate(2026, 12, 14), QDate(2026, 12, 20),
                                   QDate(2026, 12, 21), QTime(7, 0),         QTime(21, 30)};

// "14m 15e": a morning on the 14th, an evening on the 15th; "16m0" a morning not measured.
std::vector<Measurement> readings(const QString& slots) {
    std::vector<Measurement> made;
    for (const QString& slot : slots.split(u' ', Qt::SkipEmptyParts)) {
        // Takes exactly two digits for the day, the letter after them and an optional 0 at the
        // end, so days below 10 need a leading zero.
        const int day = slot.left(2).toInt();
        const TimeOfDay time = slot.at(2) == u'm' ? TimeOfDay::Morning : TimeOfDay::Evening;
        const int systolic = slot.endsWith(u'0') ? 0 : 128;
        // With "0" both pressures are 0 but the pulse stays 70, so a reading that is not quite
        // empty still has to count as not measured.
        made.push_back(
            {u"花子"_s, QDate(2026, 12, day), time, systolic, systolic ? 80 : 0, 70, {}});
    }
    return made;
}

} // namespace

class TestPlanProgress final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void progressSaysWhatIsDoneAndWhatIsMissing_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("slots");
        QTest::addColumn<QString>("text");
        const auto at = [](int day, int hour, int minute = 0) {
            return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
        };
        const QString head = u"測定週間 12/14〜12/20: "_s;
        // Nothing is missing yet, so the text gives the first day instead of today's slots.
        QTest::newRow("the day before it starts")
            << at(13, 20) << u""_s << head + u"朝 0/7・夜 0/7(受診 12/21)　12/14 から"_s;
        QTest::newRow("the first morning")
            << at(14, 7) << u""_s << head + u"朝 0/7・夜 0/7(受診 12/21)　今日の朝・夜がまだです"_s;
        QTest::newRow("the first morning measured")
            << at(14, 7, 10) << u"14m"_s
            << head + u"朝 1/7・夜 0/7(受診 12/21)　今日の夜がまだです"_s;
        // Noon itself is already too late: the morning moves from today's missing slots to the
        // days that cannot be completed.
        QTest::newRow("a morning not measured by noon")
            << at(14, 12) << u""_s
            << head + u"朝 0/7・夜 0/7(受診 12/21)　今日の夜がまだです　12/14 はそろいません"_s;
        // 15m0 raises no count, and at 8:00 the morning of the 15th is still asked for.
        QTest::newRow("a reading without pressures holds nothing")
            << at(15, 8) << u"14m 14e 15m0"_s
            << head + u"朝 1/7・夜 1/7(受診 12/21)　今日の朝・夜がまだです"_s;
        // Mornings are left on the 18th, 19th and 20th only. Three cannot reach five, however
        // complete the evenings are.
        QTest::newRow("four mornings missed leave too few for the guideline")
            << at(18, 7) << u"14e 15e 16e 17e"_s
            << head + u"朝 0/7・夜 4/7(受診 12/21)　今日の朝・夜がまだです　12/14・12/15・12/16・"
                      u"12/17 はそろいません　朝・夜とも5日以上という日本の基準には届きません"_s;
        // The week is over, so nothing is asked for today.
        QTest::newRow("the visit's day")
            << at(21, 9) << u"14m 14e 15m 15e 16m 16e 17m 17e 18m 18e 19m 19e 20m 20e"_s
            << head + u"朝 7/7・夜 7/7(受診 12/21)"_s;
    }

    void progressSaysWhatIsDoneAndWhatIsMissing() {
        QFETCH(QDateTime, now);
        QFETCH(QString, slots);
        QFETCH(QString, text);
        // The week has both its times set; the default ReminderTimes only fill the parameter.
        const tolvi::PlanProgress progress =
            tolvi::planProgress(kWeek, readings(slots), now, tolvi::ReminderTimes{});
        QCOMPARE(tolvi::progressText(progress), text);
    }

    void aWeekIsTheSevenDaysBeforeTheVisit() {
        const tolvi::ReminderTimes times{QTime(6, 30), QTime(22, 0)};
        // Seven days ending on the eve of the visit: 3 January back to 27 December, here across
        // the turn of the year.
        QCOMPARE(tolvi::planBeforeVisit(u"花子"_s, QDate(2027, 1, 3), times),
                 (tolvi::MeasurementPlan{u"花子"_s, QDate(2026, 12, 27), QDate(2027, 1, 2),
                                         QDate(2027, 1, 3), QTime(6, 30), QTime(22, 0)}));
        // The first day counts, so seven days from 30 December end on 5 January.
        QCOMPARE(tolvi::planOfNextDays(u"花子"_s, QDate(2026, 12, 30), times).end,
                 QDate(2027, 1, 5));
        QCOMPARE(tolvi::countsText(tolvi::planProgress(kWeek, readings(u"14m 15m 15e"_s),
                                                       QDateTime(QDate(2026, 12, 21), QTime(9, 0)),
                                                       times)),
                 u"測定週間: 朝 2/7・夜 1/7"_s);
        // A late morning time leaves an hour to measure in; the evening lasts the day.
        tolvi::MeasurementPlan late = kWeek;
        // 11:30 plus an hour is 12:30, later than noon, and so the morning's end moves. With the
        // week's own 7:00 the end stays at 12:00.
        late.morning = QTime(11, 30);
        QCOMPARE(tolvi::slotEnds(late, kWeek.start, TimeOfDay::Morning, times),
                 QDateTime(kWeek.start, QTime(12, 30)));
        QCOMPARE(tolvi::slotEnds(kWeek, kWeek.start, TimeOfDay::Morning, times),
                 QDateTime(kWeek.start, QTime(12, 0)));
        // Midnight is written as 0:00 of the next day, so the end is the first moment outside the
        // slot.
        QCOMPARE(tolvi::slotEnds(kWeek, kWeek.start, TimeOfDay::Evening, times),
                 QDateTime(kWeek.start.addDays(1), QTime(0, 0)));
    }
};

QTEST_GUILESS_MAIN(TestPlanProgress)
#include "test_plan_progress.moc"
