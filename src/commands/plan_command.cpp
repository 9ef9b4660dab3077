/*
 * Makes one person's change of measurement week a step that can be run, undone and redone. The
 * check and the write are left to applyPlanChangesWithin, given a list of one change; this code
 * adds the transaction around it and the step's text.
 */
#include "plan_command.h"

#include "plan_change.h"
#include "store/measurement_table.h"

#include <QCoreApplication>

namespace tolvi {
namespace {

class PlanTexts {
    Q_DECLARE_TR_FUNCTIONS(PlanCommand)
};

} // namespace

PlanCommand::PlanCommand(QString name, std::optional<MeasurementPlan> before,
                         std::optional<MeasurementPlan> after)
    : name_(std::move(name))
    , before_(std::move(before))
    , after_(std::move(after)) {}

QString PlanCommand::text() const {
    // An empty `after_` is tested first: a removal has a `before_` too and would otherwise be
    // named as a change.
    if (!after_)
        return PlanTexts::tr("%1 さんの測定週間の取り消し").arg(name_);
    if (before_)
        return PlanTexts::tr("%1 さんの測定週間の変更").arg(name_);
    return PlanTexts::tr("%1 さんの測定週間の設定").arg(name_);
}

void PlanCommand::apply(MeasurementTable& table, ChangeDirection direction,
                        const ProgressHandler&) {
    TableTransaction transaction(table);
    applyPlanChangesWithin(table, {{name_, before_, after_}}, direction);
    transaction.commit();
}

TableChange PlanCommand::changed(ChangeDirection) const {
    return {QStringList{name_}, QString(), false};
}

} // namespace tolvi
