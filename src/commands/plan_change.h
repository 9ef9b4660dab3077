#pragma once

#include "store/measurement_plans.h"
#include "undo/reading_change.h"

#include <QString>
#include <optional>
#include <vector>

namespace tolvi {

// What one person's row of the measurement weeks held before a step and holds after it;
// nullopt where there was none.
struct PlanChange {
    QString name;
    std::optional<MeasurementPlan> before;
    std::optional<MeasurementPlan> after;
};

// Makes the changes (Forward: before -> after; Back: after -> before) inside a transaction
// the caller holds. Each row is first compared with what the step expects; when one differs,
// ChangedElsewhereError names its person and the caller's transaction is to be rolled back.
void applyPlanChangesWithin(MeasurementTable& table, const std::vector<PlanChange>& changes,
                            ChangeDirection direction);

// The week of a person renamed from `from` to `to` goes with them. Onto a person who has
// readings and a week of their own (a merge), the target's week stays and the renamed one's
// goes; onto a name without readings, the renamed person's week takes the place of any row
// left under that name.
std::vector<PlanChange> renamePlanChanges(const MeasurementTable& table, const QString& from,
                                          const QString& to);
// A deleted person's week goes with their readings.
std::vector<PlanChange> personDeletionPlanChanges(const MeasurementTable& table,
                                                  const QString& name);

} // namespace tolvi
