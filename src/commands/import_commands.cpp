/*
 * Turns imports into steps of the history in two ways. A file import writes to the table first and
 * hands the finished step to recordMade(); a monitor import builds its changes first and lets
 * run() make them.
 */
#include "import_commands.h"

#include "bluetooth/occasion_store.h"
#include "table_commands.h"
#include "undo/step_texts.h"

namespace tolvi {

ImportCounts importReadings(TableCommands& commands, const QString& path,
                            const RefusedLineHandler& onRefused, const ProgressHandler& progress) {
    std::vector<NullableMeasurement> stored;
    // Empties `stored` by moving its readings out, so it runs once on either path, after
    // importFile() has ended. Each change has no reading before it, so undoing the step leaves the
    // slot empty again.
    const auto record = [&commands, &stored] {
        std::vector<ReadingChange> changes;
        changes.reserve(stored.size());
        for (NullableMeasurement& reading : stored)
            changes.push_back(readingChange(std::nullopt, std::move(reading)));
        // Taken before the list is moved, since the order in which arguments are evaluated is not
        // fixed.
        const auto count = static_cast<qint64>(changes.size());
        commands.recordMade(
            std::make_unique<ReadingsCommand>(importStepText(count), std::move(changes)));
    };
    ImportCounts counts;
    try {
        counts = importFile(commands.table(), path, onRefused, progress, &stored);
    } catch (...) {
        // What was stored before the failure stays stored, and is a step like any other.
        record();
        throw;
    }
    record();
    return counts;
}

// The empty list gives the command a size() of 0, so it adds no step to the history.
void importNothing(TableCommands& commands) {
    commands.recordMade(
        std::make_unique<ReadingsCommand>(importStepText(0), std::vector<ReadingChange>()));
}

MonitorImported importOccasions(TableCommands& commands,
                                const std::vector<Measurement>& occasions) {
    std::vector<ReadingChange> changes = bluetooth::occasionChanges(commands.table(), occasions);
    MonitorImported imported;
    // Counted while `changes` is still whole; it is moved into the command below.
    for (const ReadingChange& change : changes)
        ++(change.before ? imported.replaced : imported.added);
    const auto count = static_cast<qint64>(changes.size());
    commands.run(
        std::make_unique<ReadingsCommand>(monitorImportStepText(count), std::move(changes)));
    return imported;
}

} // namespace tolvi
