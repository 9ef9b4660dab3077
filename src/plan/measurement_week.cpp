/*
 * Works out the dates of a measurement week and, for a given day, when its slots fall due and end
 * and whether the plan covers or still shows it. The functions keep no state; the day is passed
 * in.
 */
#include "measurement_week.h"

#include <algorithm>

namespace tolvi {

MeasurementPlan planBeforeVisit(const QString& name, const QDate& visit,
                                const ReminderTimes& times) {
    // The visit day itself is left out: a visit on the 8th gives the 1st to the 7th.
    return {
        name,         visit.addDays(-kMeasurementWeekDays), visit.addDays(-1), visit, times.morning,
        times.evening};
}

MeasurementPlan planOfNextDays(const QString& name, const QDate& firstDay,
                               const ReminderTimes& times) {
    // The null date marks a plan without a visit, which planShownOn() checks for.
    return {name,    firstDay,      firstDay.addDays(kMeasurementWeekDays - 1),
            QDate(), times.morning, times.evening};
}

QTime slotTime(const MeasurementPlan& plan, TimeOfDay slot, const ReminderTimes& defaults) {
    const QTime planned = slot == TimeOfDay::Morning ? plan.morning : plan.evening;
    if (planned.isValid())
        return planned;
    return slot == TimeOfDay::Morning ? defaults.morning : defaults.evening;
}

QDateTime slotEnds(const MeasurementPlan& plan, const QDate& day, TimeOfDay slot,
                   const ReminderTimes& defaults) {
    if (slot == TimeOfDay::Evening)
        return QDateTime(day.addDays(1), QTime(0, 0));
    // A morning time later than eleven still leaves an hour to measure in.
    const QTime planned = slotTime(plan, slot, defaults);
    // QTime wraps at midnight: 23:15 gives 00:15, which is less than the planned time, so the slot
    // ends with the day.
    const QTime hourLater = planned.addSecs(3600);
    if (hourLater < planned)
        return QDateTime(day.addDays(1), QTime(0, 0));
    // 07:00 gives noon, 11:30 gives 12:30.
    return QDateTime(day, std::max(QTime(12, 0), hourLater));
}

bool planCovers(const MeasurementPlan& plan, const QDate& day) {
    return day >= plan.start && day <= plan.end;
}

bool planShownOn(const MeasurementPlan& plan, const QDate& today) {
    const QDate lastShown = plan.visit.isValid() ? std::max(plan.visit, plan.end) : plan.end;
    return today <= lastShown;
}

} // namespace tolvi
