#include "table_commands.h"

#include "change_notifier.h"
#include "store/measurement_table.h"

#include <QScopeGuard>
#include <QUndoCommand>

namespace tolvi {

// The step as the undo stack keeps it. Its undo() and redo() run the command's apply(), the
// same one run() made the change with; the stack's own redo() on push is skipped, since the
// change is made by then (a failure must not reach the stack, which would drop the steps
// that could be redone).
class TableCommands::Step final : public QUndoCommand {
public:
    Step(TableCommands& owner, std::unique_ptr<Command> command)
        : QUndoCommand(command->text())
        , owner_(owner)
        , command_(std::move(command)) {}

    void undo() override { apply(ChangeDirection::Back); }

    void redo() override {
        if (!owner_.pushing_)
            apply(ChangeDirection::Forward);
    }

    qsizetype size() const { return command_->size(); }
    const Command& command() const { return *command_; }

private:
    void apply(ChangeDirection direction) {
        command_->apply(owner_.table_, direction, owner_.progress_);
    }

    TableCommands& owner_;
    std::unique_ptr<Command> command_;
};

TableCommands::TableCommands(MeasurementTable& table, ChangeNotifier& notifier, QObject* parent)
    : QObject(parent)
    , table_(table)
    , notifier_(notifier) {}

TableCommands::~TableCommands() = default;

void TableCommands::run(std::unique_ptr<Command> command, const ProgressHandler& progress) {
    try {
        command->apply(table_, ChangeDirection::Forward, progress);
    } catch (const ChangedElsewhereError&) {
        // Read from the table moments before, and changed since by another process.
        notifier_.notify({command->changed(ChangeDirection::Forward).persons, QString(), false});
        throw;
    }
    recordMade(std::move(command));
}

void TableCommands::recordMade(std::unique_ptr<Command> command) {
    const TableChange change = command->changed(ChangeDirection::Forward);
    if (command->size() > 0) {
        pushing_ = true;
        const auto reset = qScopeGuard([this] { pushing_ = false; });
        stack_.push(new Step(*this, std::move(command)));
    }
    notifier_.notify(change);
}

// A step that throws leaves the stack where it was: QUndoStack moves its index only after
// the command's undo() or redo() returned.
void TableCommands::move(bool back, const ProgressHandler& progress) {
    const int index = back ? stack_.index() - 1 : stack_.index();
    if (index < 0 || index >= stack_.count())
        return;
    const auto& step = static_cast<const Step&>(*stack_.command(index));
    const ChangeDirection direction = back ? ChangeDirection::Back : ChangeDirection::Forward;
    const TableChange change = step.command().changed(direction);
    progress_ = progress;
    const auto forget = qScopeGuard([this] { progress_ = {}; });
    try {
        if (back)
            stack_.undo();
        else
            stack_.redo();
    } catch (const ChangedElsewhereError&) {
        // Another process changed these readings: show what the table holds now.
        notifier_.notify({change.persons, QString(), false});
        throw;
    }
    notifier_.notify(change);
}

void TableCommands::undo(const ProgressHandler& progress) {
    move(true, progress);
}

void TableCommands::redo(const ProgressHandler& progress) {
    move(false, progress);
}

qsizetype TableCommands::sizeOf(int index) const {
    if (index < 0 || index >= stack_.count())
        return 0;
    return static_cast<const Step*>(stack_.command(index))->size();
}

qsizetype TableCommands::undoSize() const {
    return sizeOf(stack_.index() - 1);
}

qsizetype TableCommands::redoSize() const {
    return sizeOf(stack_.index());
}

void TableCommands::restarted() {
    stack_.clear();
    notifier_.notify({QStringList(), QString(), true});
}

} // namespace tolvi
