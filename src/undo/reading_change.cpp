/*
 * Applies a list of reading changes to the table in either direction, one slot at a time: compare,
 * remove, insert. A slot that differs, or a cancelled run, ends the loop with an exception, so
 * slots already changed are taken back only by the surrounding transaction. applyChanges() brings
 * its own; callers of applyChangesWithin() must hold one.
 */
#include "reading_change.h"

#include "store/measurement_table.h"
#include "store/time_of_day.h"

#include <QCoreApplication>

namespace tolvi {
namespace {

class UndoTexts {
    Q_DECLARE_TR_FUNCTIONS(UndoTexts)
};

constexpr qint64 kSlotsPerProgress = 2'000;

QString changedElsewhereMessage(const ReadingKey& key, ChangeDirection direction) {
    const QString slot = key.day.toString(kDateFormat) + u' ' + timeOfDayText(key.timeOfDay);
    if (direction == ChangeDirection::Back)
        return UndoTexts::tr("%1 さんの %2 のデータは、この操作の後に別のところで変更されています。"
                             "元に戻すと、その変更が失われるため、何も変更しませんでした。")
            .arg(key.name, slot);
    return UndoTexts::tr("%1 さんの %2 のデータは、元に戻した後に別のところで変更されています。"
                         "やり直すと、その変更が失われるため、何も変更しませんでした。")
        .arg(key.name, slot);
}

} // namespace

NullableMeasurement nullableReading(const Measurement& reading) {
    return {reading.name,      reading.date,  reading.timeOfDay, reading.systolic,
            reading.diastolic, reading.pulse, reading.comment};
}

ReadingKey keyOf(const NullableMeasurement& reading) {
    return {reading.name, reading.date, reading.timeOfDay};
}

ReadingChange readingChange(std::optional<NullableMeasurement> before,
                            std::optional<NullableMeasurement> after) {
    // At least one side must hold a reading, as `before` is dereferenced unchecked. The key is
    // copied out before the moves below empty its source.
    const ReadingKey key = after ? keyOf(*after) : keyOf(*before);
    return {key, std::move(before), std::move(after)};
}

void applyChanges(MeasurementTable& table, const std::vector<ReadingChange>& changes,
                  ChangeDirection direction, const ProgressHandler& progress) {
    TableTransaction transaction(table);
    applyChangesWithin(table, changes, direction, progress);
    transaction.commit();
}

void applyChangesWithin(MeasurementTable& table, const std::vector<ReadingChange>& changes,
                        ChangeDirection direction, const ProgressHandler& progress) {
    const bool forward = direction == ChangeDirection::Forward;
    const auto total = static_cast<qint64>(changes.size());
    qint64 done = 0;
    for (const ReadingChange& change : changes) {
        const std::optional<NullableMeasurement>& expected = forward ? change.before : change.after;
        const std::optional<NullableMeasurement>& wanted = forward ? change.after : change.before;
        // Compared just before this slot's own change, when earlier slots are already rewritten.
        if (table.storedReading(change.key) != expected)
            throw ChangedElsewhereError(
                changedElsewhereMessage(change.key, direction).toStdString());
        // A correction is a removal followed by an insertion; an addition only inserts and a
        // deletion only removes.
        if (expected)
            table.remove(change.key);
        if (wanted)
            table.insertNullable(*wanted);
        // Progress is heard after every 2,000th slot: 4,500 changes report 2,000 and 4,000, with
        // no final call.
        if (progress && ++done % kSlotsPerProgress == 0 && !progress(done, total))
            throw WorkCancelled();
    }
}

} // namespace tolvi
