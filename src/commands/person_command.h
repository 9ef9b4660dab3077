#pragma once

#include "command.h"
#include "plan_change.h"

namespace tolvi {

// A change to one person as a whole (a rename, a merge, a deletion): their readings and
// their measurement week, made, undone and redone together in one checked transaction.
class PersonCommand final : public ReadingsCommand {
public:
    PersonCommand(QString text, std::vector<ReadingChange> readings, std::vector<PlanChange> plans,
                  QString shownAfterRedo, QString shownAfterUndo);

    void apply(MeasurementTable& table, ChangeDirection direction,
               const ProgressHandler& progress) override;
    qsizetype size() const override;

    // The readings the step changes, without the week.
    qsizetype readingCount() const { return static_cast<qsizetype>(changes().size()); }

private:
    std::vector<PlanChange> plans_;
};

} // namespace tolvi
