/*
 * Keeps one list of slot changes and hands it to applyChanges() with a direction, so making,
 * undoing and redoing a step share the same data. The persons reported to the views are worked out
 * from that list on each call.
 */
#include "command.h"

#include <QSet>

namespace tolvi {

ReadingsCommand::ReadingsCommand(QString text, std::vector<ReadingChange> changes,
                                 QString shownAfterRedo, QString shownAfterUndo)
    : text_(std::move(text))
    , changes_(std::move(changes))
    , shownAfterRedo_(std::move(shownAfterRedo))
    , shownAfterUndo_(std::move(shownAfterUndo)) {}

void ReadingsCommand::apply(MeasurementTable& table, ChangeDirection direction,
                            const ProgressHandler& progress) {
    applyChanges(table, changes_, direction, progress);
}

TableChange ReadingsCommand::changed(ChangeDirection direction) const {
    return {personsOf(changes_),
            direction == ChangeDirection::Forward ? shownAfterRedo_ : shownAfterUndo_, false};
}

QStringList personsOf(const std::vector<ReadingChange>& changes) {
    QStringList persons;
    QSet<QString> seen;
    for (const ReadingChange& change : changes) {
        // The set answers whether a name was met, the list keeps the order: B, A, B gives B, A.
        if (!seen.contains(change.key.name)) {
            seen.insert(change.key.name);
            persons.append(change.key.name);
        }
    }
    return persons;
}

} // namespace tolvi
