/*
 * Makes or takes back a step that touches both readings and plans. Both parts run inside one
 * transaction opened here, and the commit comes after the second, so a throw from either skips it.
 */
#include "person_command.h"

#include "store/measurement_table.h"

namespace tolvi {

PersonCommand::PersonCommand(QString text, std::vector<ReadingChange> readings,
                             std::vector<PlanChange> plans, QString shownAfterRedo,
                             QString shownAfterUndo)
    : ReadingsCommand(std::move(text), std::move(readings), std::move(shownAfterRedo),
                      std::move(shownAfterUndo))
    , plans_(std::move(plans)) {}

void PersonCommand::apply(MeasurementTable& table, ChangeDirection direction,
                          const ProgressHandler& progress) {
    TableTransaction transaction(table);
    applyChangesWithin(table, changes(), direction, progress);
    applyPlanChangesWithin(table, plans_, direction);
    transaction.commit();
}

// Plans count too: a step that changes plans alone must not report 0, which would keep it out of
// the history.
qsizetype PersonCommand::size() const {
    return readingCount() + static_cast<qsizetype>(plans_.size());
}

} // namespace tolvi
