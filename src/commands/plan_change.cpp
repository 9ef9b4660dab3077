/*
 * Checks and writes the changes to measurement weeks that a step carries, and works out which
 * changes a rename or a deletion needs. The two builders only read the table;
 * applyPlanChangesWithin later compares each row again before writing, so a week altered in
 * between is noticed. It opens no transaction itself: after a throw halfway, the rows already
 * written are the caller's to roll back.
 */
#include "plan_change.h"

#include "store/measurement_table.h"

#include <QCoreApplication>

namespace tolvi {
namespace {

class PlanTexts {
    Q_DECLARE_TR_FUNCTIONS(PlanCommand)
};

QString changedElsewhereMessage(const QString& name, ChangeDirection direction) {
    return (direction == ChangeDirection::Forward
                ? PlanTexts::tr("%1 さんの測定週間は、別のところで変更されています。"
                                "その変更が失われるため、何も変更しませんでした。")
                : PlanTexts::tr("%1 さんの測定週間は、この操作の後に別のところで変更されて"
                                "います。元に戻すと、その変更が失われるため、何も変更しません"
                                "でした。"))
        .arg(name);
}

} // namespace

void applyPlanChangesWithin(MeasurementTable& table, const std::vector<PlanChange>& changes,
                            ChangeDirection direction) {
    const bool forward = direction == ChangeDirection::Forward;
    for (const PlanChange& change : changes) {
        const std::optional<MeasurementPlan>& expected = forward ? change.before : change.after;
        const std::optional<MeasurementPlan>& wanted = forward ? change.after : change.before;
        // The whole optional is compared, so a week that appeared where none was expected is
        // refused just like one that differs or has gone.
        if (measurementPlanOf(table, change.name) != expected)
            throw ChangedElsewhereError(
                changedElsewhereMessage(change.name, direction).toStdString());
        if (wanted)
            writeMeasurementPlan(table, *wanted);
        else
            removeMeasurementPlan(table, change.name);
    }
}

std::vector<PlanChange> renamePlanChanges(const MeasurementTable& table, const QString& from,
                                          const QString& to) {
    if (from == to)
        return {};
    std::optional<MeasurementPlan> renamed = measurementPlanOf(table, from);
    if (!renamed)
        return {};
    std::vector<PlanChange> changes{{from, renamed, std::nullopt}};
    std::optional<MeasurementPlan> held = measurementPlanOf(table, to);
    // A week left under `to` without readings is replaced, but kept as the `before` of the second
    // change so that undo puts it back. If `to` has readings and no week, it receives the renamed
    // one.
    if (held && table.distinctNames().contains(to))
        return changes;
    // Renamed only after the first change has copied it, since that copy must still match the row
    // stored under `from`.
    renamed->name = to;
    changes.push_back({to, std::move(held), std::move(renamed)});
    return changes;
}

std::vector<PlanChange> personDeletionPlanChanges(const MeasurementTable& table,
                                                  const QString& name) {
    std::optional<MeasurementPlan> plan = measurementPlanOf(table, name);
    if (!plan)
        return {};
    return {{name, std::move(plan), std::nullopt}};
}

} // namespace tolvi
