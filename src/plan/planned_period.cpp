#include "planned_period.h"

#include "plan_progress.h"
#include "store/measurement_table.h"

#include <algorithm>

namespace tolvi {

std::optional<PlannedPeriod> plannedPeriodOf(const MeasurementTable& table, const QString& name,
                                             const QDateTime& now, const ReminderTimes& defaults) {
    if (!table.isOpen() || name.isEmpty())
        return std::nullopt;
    const std::optional<MeasurementPlan> plan = measurementPlanOf(table, name);
    const QDate today = now.date();
    // A week still to come is nothing to evaluate yet; a running one up to today.
    if (!plan || plan->start > today)
        return std::nullopt;
    return PlannedPeriod{
        {plan->start, std::min(plan->end, today)},
        countsText(planProgress(*plan, table.readingsNewestFirst(name), now, defaults))};
}

} // namespace tolvi
