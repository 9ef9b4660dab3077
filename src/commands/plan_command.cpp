#include "plan_command.h"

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
    if (!after_)
        return PlanTexts::tr("%1 さんの測定週間の取り消し").arg(name_);
    if (before_)
        return PlanTexts::tr("%1 さんの測定週間の変更").arg(name_);
    return PlanTexts::tr("%1 さんの測定週間の設定").arg(name_);
}

void PlanCommand::apply(MeasurementTable& table, ChangeDirection direction,
                        const ProgressHandler&) {
    const bool forward = direction == ChangeDirection::Forward;
    const std::optional<MeasurementPlan>& expected = forward ? before_ : after_;
    const std::optional<MeasurementPlan>& wanted = forward ? after_ : before_;
    TableTransaction transaction(table);
    if (measurementPlanOf(table, name_) != expected)
        throw ChangedElsewhereError(
            (forward ? PlanTexts::tr("%1 さんの測定週間は、別のところで変更されています。"
                                     "その変更が失われるため、何も変更しませんでした。")
                     : PlanTexts::tr("%1 さんの測定週間は、この操作の後に別のところで変更されて"
                                     "います。元に戻すと、その変更が失われるため、何も変更しません"
                                     "でした。"))
                .arg(name_)
                .toStdString());
    if (wanted)
        writeMeasurementPlan(table, *wanted);
    else
        removeMeasurementPlan(table, name_);
    transaction.commit();
}

TableChange PlanCommand::changed(ChangeDirection) const {
    return {QStringList{name_}, QString(), false};
}

} // namespace tolvi
