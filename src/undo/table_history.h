#pragma once

#include "reading_change.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <vector>

namespace tolvi {

class MeasurementTable;

// A step of the user's work on the table, for the history.
struct TableStepRecord {
    // Names the step in the edit menu: 「2026/12/16 朝 の追加」.
    QString text;
    std::vector<ReadingChange> changes;
    // The person to show once the step is redone or undone; empty keeps the current one.
    QString shownAfterRedo;
    QString shownAfterUndo;
};

// Every change the user made to the table since the program started, to undo and redo in
// order (Qt's undo stack under the edit menu's two commands). A step is recorded once it
// is made; undoing or redoing it checks that the table still holds what the step left
// there, else refuses with ChangedElsewhereError and changes nothing.
class TableHistory final : public QObject {
    Q_OBJECT

public:
    explicit TableHistory(MeasurementTable& table, QObject* parent = nullptr);

    // Records a step already made to the table; an empty one is not recorded.
    void record(TableStepRecord step);
    // Undo and redo the step at hand; `progress` hears the slots done of a long step, and
    // may cancel it (WorkCancelled, nothing changed).
    void undo(const ProgressHandler& progress = {});
    void redo(const ProgressHandler& progress = {});
    // The number of slots the step undo() or redo() would change.
    qsizetype undoSize() const;
    qsizetype redoSize() const;
    // Forgets every step (after the table's contents were replaced by a restore).
    void clear();

    QUndoStack& stack() { return stack_; }

Q_SIGNALS:
    // A step was undone or redone; `person` is the one to show (empty: keep the current).
    void stepApplied(const QString& person);

private:
    class Step;
    qsizetype sizeOf(int index) const;

    MeasurementTable& table_;
    QUndoStack stack_;
    ProgressHandler progress_;
};

} // namespace tolvi
