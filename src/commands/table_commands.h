#pragma once

#include "command.h"
#include "store/progress.h"

#include <QObject>
#include <QUndoStack>
#include <memory>

namespace tolvi {

class ChangeNotifier;
class MeasurementTable;

// The history of the user's changes to the table and the one way they are made: a command
// is run (made and recorded as one step), undone and redone here, and after each the
// notifier says what changed. Qt's undo stack under the edit menu's two commands.
class TableCommands final : public QObject {
    Q_OBJECT

public:
    TableCommands(MeasurementTable& table, ChangeNotifier& notifier, QObject* parent = nullptr);
    ~TableCommands() override;

    // Makes the command's change and records it as one step, then notifies. When the change
    // fails, nothing is recorded or changed and the failure is thrown; a change refused
    // because the table was changed elsewhere (ChangedElsewhereError) is still notified, so
    // that the views show what the table holds. A command of size 0 is made and notified
    // but not recorded.
    void run(std::unique_ptr<Command> command, const ProgressHandler& progress = {});
    // Records a command whose change is already made (the CSV import, which commits as it
    // goes so that a kill keeps what came before), then notifies. An empty one is not
    // recorded, but still notified.
    void recordMade(std::unique_ptr<Command> command);

    // Undo and redo the step at hand; `progress` hears the records done of a long step and
    // may cancel it (WorkCancelled, nothing changed). A refused step (ChangedElsewhereError)
    // changes nothing and stays where it was; the views are still told to show the table
    // afresh, since it was changed elsewhere.
    void undo(const ProgressHandler& progress = {});
    void redo(const ProgressHandler& progress = {});
    qsizetype undoSize() const;
    qsizetype redoSize() const;

    // Forgets every step and says that everything changed (after a restore replaced the
    // table's contents: its steps describe the table it replaced).
    void restarted();

    const QUndoStack& stack() const { return stack_; }
    QUndoStack& stack() { return stack_; }
    MeasurementTable& table() { return table_; }
    ChangeNotifier& notifier() { return notifier_; }

private:
    class Step;
    qsizetype sizeOf(int index) const;
    void move(bool back, const ProgressHandler& progress);

    MeasurementTable& table_;
    ChangeNotifier& notifier_;
    QUndoStack stack_;
    ProgressHandler progress_;
    // True while a step already made is pushed: the stack's redo() then does nothing.
    bool pushing_ = false;
};

} // namespace tolvi
