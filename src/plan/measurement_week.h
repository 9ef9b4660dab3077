#pragma once

#include "store/measurement.h"
#include "store/measurement_plans.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace tolvi {

// A measurement week is seven days of mornings and evenings: the Japanese guideline
// evaluates five days or more of it, the European method all seven with the first left out.
inline constexpr int kMeasurementWeekDays = 7;
inline constexpr int kJapaneseMinimumDays = 5;

// When the reminders ask for a reading, unless a plan sets its own times (settings file,
// section [Reminders], keys Morning and Evening).
struct ReminderTimes {
    QTime morning{7, 0};
    QTime evening{21, 30};
};

// The seven days before the visit.
MeasurementPlan planBeforeVisit(const QString& name, const QDate& visit,
                                const ReminderTimes& times);
// The seven days from `firstDay` on, with no visit.
MeasurementPlan planOfNextDays(const QString& name, const QDate& firstDay,
                               const ReminderTimes& times);

// The plan's time for the slot, or the default when it sets none.
QTime slotTime(const MeasurementPlan& plan, TimeOfDay slot, const ReminderTimes& defaults);

// A slot's reading can be taken until the morning is over (noon, the entry dialog's
// boundary; later when the plan's morning time is later) or, in the evening, until the day
// ends. Past it the slot stays empty.
QDateTime slotEnds(const MeasurementPlan& plan, const QDate& day, TimeOfDay slot,
                   const ReminderTimes& defaults);

bool planCovers(const MeasurementPlan& plan, const QDate& day);
// Shown while it runs and until its visit (or its last day when there is none): the days
// before the first too, so that the user sees what is coming.
bool planShownOn(const MeasurementPlan& plan, const QDate& today);

} // namespace tolvi
