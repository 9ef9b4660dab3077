#pragma once

#include "command.h"
#include "store/measurement_plans.h"

#include <optional>

namespace tolvi {

// Sets, changes or removes one person's measurement week. `before` and `after` are the
// person's plan before and after the step (nullopt: none); apply() first checks that the
// table holds the one it expects, else throws ChangedElsewhereError and changes nothing.
class PlanCommand final : public Command {
public:
    PlanCommand(QString name, std::optional<MeasurementPlan> before,
                std::optional<MeasurementPlan> after);

    QString text() const override;
    void apply(MeasurementTable& table, ChangeDirection direction,
               const ProgressHandler& progress) override;
    TableChange changed(ChangeDirection direction) const override;
    qsizetype size() const override { return before_ == after_ ? 0 : 1; }

private:
    QString name_;
    std::optional<MeasurementPlan> before_;
    std::optional<MeasurementPlan> after_;
};

} // namespace tolvi
