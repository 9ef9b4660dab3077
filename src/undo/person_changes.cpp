/*
 * Works out the slot changes that rename or delete a person, reading the table but not writing to
 * it; applyChanges takes such lists and carries them out. Both list builders start from
 * storedReadingsOf, which copies the readings out of the table first. sharedSlots answers
 * beforehand which slots of the new name a rename would find occupied.
 */
#include "person_changes.h"

#include "store/measurement_table.h"

namespace tolvi {

std::vector<NullableMeasurement> storedReadingsOf(const MeasurementTable& table,
                                                  const QString& name) {
    std::vector<NullableMeasurement> readings;
    table.forEachReadingNewestFirst(name, [&](const Measurement& shown) {
        if (std::optional<NullableMeasurement> stored = table.storedReading(shown.key()))
            readings.push_back(std::move(*stored));
    });
    return readings;
}

std::vector<ReadingKey> sharedSlots(const MeasurementTable& table, const QString& from,
                                    const QString& to) {
    std::vector<ReadingKey> shared;
    if (from == to)
        return shared;
    table.forEachReadingNewestFirst(from, [&](const Measurement& reading) {
        const ReadingKey target{to, reading.date, reading.timeOfDay};
        if (reading.date.isValid() && table.storedReading(target))
            shared.push_back(target);
    });
    return shared;
}

std::vector<ReadingChange> renameChanges(const MeasurementTable& table, const QString& from,
                                         const QString& to, MergeKeeps keeps) {
    std::vector<ReadingChange> changes;
    // Renamed onto itself, a reading would find its own slot held, and that slot could enter the
    // list twice.
    if (from == to)
        return changes;
    for (NullableMeasurement& reading : storedReadingsOf(table, from)) {
        // Copied before `reading` is moved into the change that empties its slot.
        NullableMeasurement renamed = reading;
        renamed.name = to;
        std::optional<NullableMeasurement> held = table.storedReading(keyOf(renamed));
        // The old slot empties in either case. A clash adds one change under Target, where the
        // renamed reading is dropped, and two under Renamed.
        changes.push_back(readingChange(std::move(reading), std::nullopt));
        if (!held)
            changes.push_back(readingChange(std::nullopt, std::move(renamed)));
        else if (keeps == MergeKeeps::Renamed)
            changes.push_back(readingChange(std::move(held), std::move(renamed)));
    }
    return changes;
}

std::vector<ReadingChange> personDeletionChanges(const MeasurementTable& table,
                                                 const QString& name) {
    std::vector<ReadingChange> changes;
    for (NullableMeasurement& reading : storedReadingsOf(table, name))
        changes.push_back(readingChange(std::move(reading), std::nullopt));
    return changes;
}

} // namespace tolvi
