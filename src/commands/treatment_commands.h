#pragma once

#include "command.h"
#include "plan_change.h"
#include "store/treatment.h"
#include "undo/person_changes.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tolvi {

// What one medicine or event held before a step and holds after it; nullopt where there was
// none (an addition's before, a removal's after).
struct MedicationChange {
    std::optional<Medication> before;
    std::optional<Medication> after;
};
struct EventChange {
    std::optional<HealthEvent> before;
    std::optional<HealthEvent> after;
};

// Makes the changes in order (Back: takes them back in the reverse order) inside the caller's
// transaction, each after checking that the table holds what it expects (else
// ChangedElsewhereError). `firstRun`: the step is made for the first time, so a medicine or
// event already where one is added is the user's duplicate, refused by the store in its own
// words, not a change made elsewhere.
void applyTreatmentChanges(MeasurementTable& table, const std::vector<MedicationChange>& medicines,
                           const std::vector<EventChange>& events, ChangeDirection direction,
                           bool firstRun);

// A step over one person's medicines and events. apply() makes the changes in order (taken
// back in the reverse order) in one transaction, each after checking that the table holds
// what the step expects; else ChangedElsewhereError, and nothing is changed.
class TreatmentCommand final : public Command {
public:
    TreatmentCommand(QString text, QString person, std::vector<MedicationChange> medicines,
                     std::vector<EventChange> events = {});

    QString text() const override { return text_; }
    void apply(MeasurementTable& table, ChangeDirection direction,
               const ProgressHandler& progress) override;
    TableChange changed(ChangeDirection direction) const override;
    qsizetype size() const override;

    const std::vector<MedicationChange>& medicines() const { return medicines_; }
    const std::vector<EventChange>& events() const { return events_; }

private:
    QString text_;
    QString person_;
    std::vector<MedicationChange> medicines_;
    std::vector<EventChange> events_;
    bool made_ = false;
};

// The medicines and events that go with a person when their readings are renamed or
// deleted.
struct TreatmentChanges {
    std::vector<MedicationChange> medicines;
    std::vector<EventChange> events;
};
// Gives every medicine and event of `from` the name `to`. A medicine `to` has with the same
// drug and start keeps the one `keeps` says, as the readings of a shared slot do; an event
// `to` has already stays once.
TreatmentChanges renameTreatmentChanges(const MeasurementTable& table, const QString& from,
                                        const QString& to, MergeKeeps keeps);
// Removes every medicine and event of the person.
TreatmentChanges treatmentDeletionChanges(const MeasurementTable& table, const QString& name);

// A person command over the readings that carries the person's medicines, events and
// measurement week along, all in one transaction. Its size is the readings' (the count the
// user is asked about).
class PersonCommand final : public ReadingsCommand {
public:
    PersonCommand(QString text, std::vector<ReadingChange> changes, TreatmentChanges treatment,
                  std::vector<PlanChange> plans, QString shownAfterRedo, QString shownAfterUndo);

    void apply(MeasurementTable& table, ChangeDirection direction,
               const ProgressHandler& progress) override;
    const TreatmentChanges& treatment() const { return treatment_; }
    const std::vector<PlanChange>& plans() const { return plans_; }

private:
    TreatmentChanges treatment_;
    std::vector<PlanChange> plans_;
};

// The user's commands over medicines and events, named for the edit menu.
std::unique_ptr<TreatmentCommand> addMedicationCommand(const Medication& medicine);
std::unique_ptr<TreatmentCommand> changeMedicationCommand(const Medication& stored,
                                                          const Medication& changed);
// Sets the last day the medicine was taken.
std::unique_ptr<TreatmentCommand> endMedicationCommand(const Medication& stored,
                                                       const QDate& lastDay);
std::unique_ptr<TreatmentCommand> removeMedicationCommand(const Medication& stored);
// A change of dose from `firstDay` on: the medicine ends the day before and the same drug
// starts that day at the new dose, ending when the old one would have. Throws
// RecordRefusedError when `firstDay` is not after the start, or past the medicine's end.
std::unique_ptr<TreatmentCommand> changeDoseCommand(const Medication& stored,
                                                    const QString& newDose, const QDate& firstDay);

std::unique_ptr<TreatmentCommand> addEventCommand(const HealthEvent& event);
std::unique_ptr<TreatmentCommand> changeEventCommand(const HealthEvent& stored,
                                                     const HealthEvent& changed);
std::unique_ptr<TreatmentCommand> removeEventCommand(const HealthEvent& stored);

} // namespace tolvi
