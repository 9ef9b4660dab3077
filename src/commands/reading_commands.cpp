/*
 * Turns the user's changes to readings into commands. Adding, correcting and deleting one reading
 * look it up in the table first and run the step at once through TableCommands, which records it
 * and tells the views. The rename and the deletion of a person are only built here and handed back
 * for the caller to run.
 */
#include "reading_commands.h"

#include "change_notifier.h"
#include "store/measurement_table.h"
#include "store/store_texts.h"
#include "table_commands.h"
#include "treatment_commands.h"
#include "undo/step_texts.h"

namespace tolvi {

void addReading(TableCommands& commands, const Measurement& reading) {
    const MeasurementTable& table = commands.table();
    // A taken slot is the user's mistake, refused as the table itself refuses it, not as a
    // change made elsewhere.
    if (table.storedReading(reading.key()))
        throw DuplicateKeyError((table.filePath() + QStringLiteral(": ") +
                                 StoreTexts::tr("同じ氏名、年月日、回数の記録が既にあります。"))
                                    .toStdString());
    // Undone, the step shows the person whose reading it took back, unless that was their
    // only one and they are gone from the list.
    const bool listed = table.distinctNames().contains(reading.name);
    // `listed` has to be read before this call: once the reading is stored, its person is in the
    // list in any case.
    commands.run(std::make_unique<ReadingsCommand>(
        additionStepText(reading.key()),
        std::vector{readingChange(std::nullopt, nullableReading(reading))}, reading.name,
        listed ? reading.name : QString()));
}

void correctReading(TableCommands& commands, const Measurement& reading) {
    const MeasurementTable& table = commands.table();
    std::optional<NullableMeasurement> before = table.storedReading(reading.key());
    if (!before) {
        // No command is run on this path, so run() cannot tell the views; they are told here,
        // before the throw.
        commands.notifier().notify({{reading.name}, QString(), false});
        throw ReadingMissingError((table.filePath() + QStringLiteral(": ") +
                                   StoreTexts::tr("修正する記録が見つかりません。"))
                                      .toStdString());
    }
    commands.run(std::make_unique<ReadingsCommand>(
        correctionStepText(reading.key()),
        std::vector{readingChange(std::move(before), nullableReading(reading))}, reading.name,
        reading.name));
}

void deleteReading(TableCommands& commands, const ReadingKey& key) {
    // Stays empty when the reading is already gone; run() then notifies the views but records no
    // step, as for any command of size 0.
    std::vector<ReadingChange> changes;
    if (std::optional<NullableMeasurement> before = commands.table().storedReading(key))
        changes.push_back(readingChange(std::move(before), std::nullopt));
    // Made or redone, the step shows the person whose reading it deleted, unless that was
    // their last one.
    const bool staysListed = commands.table().readingsNewestFirst(key.name).size() > 1;
    // The count above still includes the reading about to go: with two readings one is left and
    // the person stays shown, with one reading none is left.
    commands.run(std::make_unique<ReadingsCommand>(deletionStepText(key), std::move(changes),
                                                   staysListed ? key.name : QString(), key.name));
}

std::unique_ptr<ReadingsCommand> renameCommand(const MeasurementTable& table, const QString& from,
                                               const QString& to, MergeKeeps keeps) {
    // The medicines, events and week are worked out from the table as it is now, and compared with
    // it again when the command runs.
    return std::make_unique<PersonCommand>(renameStepText(from, to),
                                           renameChanges(table, from, to, keeps),
                                           renameTreatmentChanges(table, from, to, keeps),
                                           renamePlanChanges(table, from, to), to, from);
}

std::unique_ptr<ReadingsCommand> personDeletionCommand(const MeasurementTable& table,
                                                       const QString& name) {
    std::vector<ReadingChange> changes = personDeletionChanges(table, name);
    // Counted before `changes` is moved from: the order in which the arguments below are evaluated
    // is not fixed, so a size() among them could already see an emptied list.
    const auto count = static_cast<qint64>(changes.size());
    return std::make_unique<PersonCommand>(personDeletionStepText(name, count), std::move(changes),
                                           treatmentDeletionChanges(table, name),
                                           personDeletionPlanChanges(table, name), QString(), name);
}

} // namespace tolvi
