/*
 * Builds and applies the steps over medicines and events, alone (TreatmentCommand) or together
 * with a person's readings and week (PersonCommand). The builders describe a step as before/after
 * pairs; apply() passes them inside one transaction to applyTreatmentChanges, which checks each
 * pair against the table and then updates, removes or inserts. Undo swaps the two sides of each
 * pair and walks the lists backwards, so the order in which a builder lists its changes matters.
 */
#include "treatment_commands.h"

#include "store/measurement_table.h"
#include "store/store_texts.h"
#include "undo/step_texts.h"

#include <QCoreApplication>

namespace tolvi {
namespace {

class TreatmentTexts {
    Q_DECLARE_TR_FUNCTIONS(TreatmentTexts)
};

// Throws on every path, so the code after a call to it in applyChange can rely on the check having
// held.
[[noreturn]] void changedElsewhere(const QString& what, ChangeDirection direction) {
    const QString message =
        direction == ChangeDirection::Back
            ? TreatmentTexts::tr("%1は、この操作の後に別のところで変更されています。"
                                 "元に戻すと、その変更が失われるため、何も変更しませんでした。")
                  .arg(what)
            : TreatmentTexts::tr("%1は、元に戻した後に別のところで変更されています。"
                                 "やり直すと、その変更が失われるため、何も変更しませんでした。")
                  .arg(what);
    throw ChangedElsewhereError(message.toStdString());
}

QString named(const Medication& m) {
    return TreatmentTexts::tr("%1 さんの %2 (%3から)")
        .arg(m.name, m.drug, m.start.toString(kDateFormat));
}

QString named(const HealthEvent& e) {
    return TreatmentTexts::tr("%1 さんの %2 の出来事「%3」")
        .arg(e.name, e.day.toString(kDateFormat), e.text);
}

// `firstRun`: the step is being made for the first time, so a medicine or event already
// there is the user's duplicate, which the store refuses in its own words, not a change made
// elsewhere.
void applyChange(MeasurementTable& table, const MedicationChange& change, ChangeDirection direction,
                 bool firstRun) {
    // The direction only decides which side must be in the table and which is to be put there.
    // Both sides set means an update, only `expected` a removal, only `wanted` an insertion; a
    // pair with neither does nothing.
    const bool forward = direction == ChangeDirection::Forward;
    const std::optional<Medication>& expected = forward ? change.before : change.after;
    const std::optional<Medication>& wanted = forward ? change.after : change.before;
    if (expected) {
        // The stored medicine is compared with the expected one, not just looked up, so one that
        // is still there but was altered, say in its dose, is refused too.
        if (storedMedication(table, *expected) != expected)
            changedElsewhere(named(*expected), direction);
        if (wanted)
            updateMedication(table, *expected, *wanted);
        else
            removeMedication(table, *expected);
    } else if (wanted) {
        // Insertion is also how a removal is undone. Outside a first run the place was free when
        // the step was left, so a medicine found there now came from elsewhere.
        if (!firstRun && storedMedication(table, *wanted))
            changedElsewhere(named(*wanted), direction);
        insertMedication(table, *wanted);
    }
}

void applyChange(MeasurementTable& table, const EventChange& change, ChangeDirection direction,
                 bool firstRun) {
    const bool forward = direction == ChangeDirection::Forward;
    const std::optional<HealthEvent>& expected = forward ? change.before : change.after;
    const std::optional<HealthEvent>& wanted = forward ? change.after : change.before;
    if (expected) {
        // For an event presence is the whole check; unlike a medicine, no stored record is fetched
        // and compared.
        if (!hasEvent(table, *expected))
            changedElsewhere(named(*expected), direction);
        if (wanted)
            updateEvent(table, *expected, *wanted);
        else
            removeEvent(table, *expected);
    } else if (wanted) {
        if (!firstRun && hasEvent(table, *wanted))
            changedElsewhere(named(*wanted), direction);
        insertEvent(table, *wanted);
    }
}

// Shared by both lists; the element type picks the applyChange overload. Going back must run in
// reverse because one change can free the place that the next one fills. In a merge that drops the
// target's medicine, the list is {theirs, none}, {m, renamed}: undo first moves `renamed` back to
// `m` and then reinserts `theirs`. In list order, `theirs` would find its place still taken and
// the undo would be refused.
template <typename Changes>
void applyAll(MeasurementTable& table, const Changes& changes, ChangeDirection direction,
              bool firstRun) {
    if (direction == ChangeDirection::Forward) {
        for (auto it = changes.begin(); it != changes.end(); ++it)
            applyChange(table, *it, direction, firstRun);
    } else {
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            applyChange(table, *it, direction, false);
    }
}

std::unique_ptr<TreatmentCommand> medicationCommand(TreatmentStep step, const Medication& named,
                                                    std::vector<MedicationChange> changes) {
    return std::make_unique<TreatmentCommand>(medicationStepText(step, named), named.name,
                                              std::move(changes));
}

std::unique_ptr<TreatmentCommand> eventCommand(TreatmentStep step, const HealthEvent& named,
                                               EventChange change) {
    return std::make_unique<TreatmentCommand>(eventStepText(step, named), named.name,
                                              std::vector<MedicationChange>{},
                                              std::vector<EventChange>{std::move(change)});
}

} // namespace

void applyTreatmentChanges(MeasurementTable& table, const std::vector<MedicationChange>& medicines,
                           const std::vector<EventChange>& events, ChangeDirection direction,
                           bool firstRun) {
    // Undo also takes the two lists in the opposite order, events before medicines, so that the
    // whole step is unwound exactly backwards. It never counts as a first run.
    if (direction == ChangeDirection::Forward) {
        applyAll(table, medicines, direction, firstRun);
        applyAll(table, events, direction, firstRun);
    } else {
        applyAll(table, events, direction, false);
        applyAll(table, medicines, direction, false);
    }
}

TreatmentChanges renameTreatmentChanges(const MeasurementTable& table, const QString& from,
                                        const QString& to, MergeKeeps keeps) {
    TreatmentChanges changes;
    if (from == to)
        return changes;
    for (const Medication& m : medicationsOf(table, from)) {
        Medication renamed = m;
        renamed.name = to;
        // Looked up under the new name, so this finds a medicine of the target with the same drug
        // and start, whose dose or end may differ.
        const std::optional<Medication> theirs = storedMedication(table, renamed);
        if (theirs && keeps == MergeKeeps::Target) {
            // The target's medicine stays as it is and needs no change of its own; only the
            // renamed person's one is removed.
            changes.medicines.push_back({m, std::nullopt});
            continue;
        }
        // The target's medicine has to leave before the next change moves the renamed one into its
        // place. Recording it in full as a `before` lets undo bring it back.
        if (theirs)
            changes.medicines.push_back({theirs, std::nullopt});
        changes.medicines.push_back({m, renamed});
    }
    for (const HealthEvent& e : eventsOf(table, from)) {
        HealthEvent renamed = e;
        renamed.name = to;
        // `keeps` plays no part for events: when the target already has the same one, the renamed
        // person's copy is removed and the target's stands for both.
        if (hasEvent(table, renamed))
            changes.events.push_back({e, std::nullopt});
        else
            changes.events.push_back({e, renamed});
    }
    return changes;
}

TreatmentChanges treatmentDeletionChanges(const MeasurementTable& table, const QString& name) {
    TreatmentChanges changes;
    for (const Medication& m : medicationsOf(table, name))
        changes.medicines.push_back({m, std::nullopt});
    for (const HealthEvent& e : eventsOf(table, name))
        changes.events.push_back({e, std::nullopt});
    return changes;
}

PersonCommand::PersonCommand(QString text, std::vector<ReadingChange> changes,
                             TreatmentChanges treatment, std::vector<PlanChange> plans,
                             QString shownAfterRedo, QString shownAfterUndo)
    : ReadingsCommand(std::move(text), std::move(changes), std::move(shownAfterRedo),
                      std::move(shownAfterUndo))
    , treatment_(std::move(treatment))
    , plans_(std::move(plans)) {}

void PersonCommand::apply(MeasurementTable& table, ChangeDirection direction,
                          const ProgressHandler& progress) {
    // One transaction spans all three parts, so a refusal in the last of them also discards what
    // the earlier ones wrote.
    TableTransaction transaction(table);
    if (direction == ChangeDirection::Forward) {
        applyChangesWithin(table, changes(), direction, progress);
        // `firstRun` is false even when the command is new: renameTreatmentChanges has already
        // dealt with the places that were taken, so a medicine or event found where one is to be
        // inserted arrived after the command was built.
        applyTreatmentChanges(table, treatment_.medicines, treatment_.events, direction, false);
        applyPlanChangesWithin(table, plans_, direction);
    } else {
        applyPlanChangesWithin(table, plans_, direction);
        applyTreatmentChanges(table, treatment_.medicines, treatment_.events, direction, false);
        applyChangesWithin(table, changes(), direction, progress);
    }
    transaction.commit();
}

TreatmentCommand::TreatmentCommand(QString text, QString person,
                                   std::vector<MedicationChange> medicines,
                                   std::vector<EventChange> events)
    : text_(std::move(text))
    , person_(std::move(person))
    , medicines_(std::move(medicines))
    , events_(std::move(events)) {}

void TreatmentCommand::apply(MeasurementTable& table, ChangeDirection direction,
                             const ProgressHandler&) {
    TableTransaction transaction(table);
    // `made_` is false only until the first successful run, so a duplicate is left to the store
    // then, while a redo reports it as a change made elsewhere.
    applyTreatmentChanges(table, medicines_, events_, direction, !made_);
    transaction.commit();
    // Set after the commit, so that a first attempt that throws still leaves the next one a first
    // run.
    made_ = true;
}

TableChange TreatmentCommand::changed(ChangeDirection) const {
    return {{person_}, {}, false};
}

// Counts changes rather than user actions: a change of dose counts as 2, the old medicine's new
// end and the new entry. TableCommands records a step only when this is above 0.
qsizetype TreatmentCommand::size() const {
    return static_cast<qsizetype>(medicines_.size() + events_.size());
}

std::unique_ptr<TreatmentCommand> addMedicationCommand(const Medication& medicine) {
    return medicationCommand(TreatmentStep::Addition, medicine, {{std::nullopt, medicine}});
}

std::unique_ptr<TreatmentCommand> changeMedicationCommand(const Medication& stored,
                                                          const Medication& changed) {
    return medicationCommand(TreatmentStep::Change, changed, {{stored, changed}});
}

std::unique_ptr<TreatmentCommand> endMedicationCommand(const Medication& stored,
                                                       const QDate& lastDay) {
    // Works on a copy, because `stored` must stay as it is in the table to serve as the change's
    // `before`.
    Medication ended = stored;
    ended.end = lastDay;
    return medicationCommand(TreatmentStep::End, stored, {{stored, ended}});
}

std::unique_ptr<TreatmentCommand> removeMedicationCommand(const Medication& stored) {
    return medicationCommand(TreatmentStep::Removal, stored, {{stored, std::nullopt}});
}

std::unique_ptr<TreatmentCommand> changeDoseCommand(const Medication& stored,
                                                    const QString& newDose, const QDate& firstDay) {
    // Thrown while the command is still being built, so a refusal touches neither the table nor
    // the history.
    const auto refuse = [](const QString& why) {
        throw RecordRefusedError(
            sentences(TreatmentTexts::tr("用量を変えられません。"), why).toStdString());
    };
    // The old entry must keep at least one day. With a start of 1 June, 1 June is refused, since
    // the old dose would end on 31 May; 2 June is accepted and leaves it 1 June alone.
    if (!firstDay.isValid() || firstDay <= stored.start)
        refuse(TreatmentTexts::tr("新しい用量を始める日は、開始日より後の日にしてください。"));
    // The last day itself is still allowed: with an end of 30 June, a change on 30 June ends the
    // old dose on the 29th and gives the new one that single day, while 1 July is refused. A
    // medicine without an end has no upper limit.
    if (stored.end && firstDay > *stored.end)
        refuse(TreatmentTexts::tr("その日には、この薬はもう終わっています。"));
    Medication ended = stored;
    ended.end = firstDay.addDays(-1);
    // Copied from `stored`, not from `ended`, so the new entry takes over the original end, or
    // stays open when there was none.
    Medication started = stored;
    started.dose = newDose;
    started.start = firstDay;
    // The old entry is shortened before the new one is added; undo removes the new entry first and
    // then restores the old end. Both changes form one step, so neither can be undone alone.
    return medicationCommand(TreatmentStep::DoseChange, stored,
                             {{stored, ended}, {std::nullopt, started}});
}

std::unique_ptr<TreatmentCommand> addEventCommand(const HealthEvent& event) {
    return eventCommand(TreatmentStep::Addition, event, {std::nullopt, event});
}

std::unique_ptr<TreatmentCommand> changeEventCommand(const HealthEvent& stored,
                                                     const HealthEvent& changed) {
    return eventCommand(TreatmentStep::Change, changed, {stored, changed});
}

std::unique_ptr<TreatmentCommand> removeEventCommand(const HealthEvent& stored) {
    return eventCommand(TreatmentStep::Removal, stored, {stored, std::nullopt});
}

} // namespace tolvi
