#include "table_history.h"

#include <QScopeGuard>
#include <QUndoCommand>

namespace tolvi {

// The step as the undo stack keeps it. It was made before it was pushed: the push's own
// redo() does nothing.
class TableHistory::Step final : public QUndoCommand {
public:
    Step(TableHistory& history, TableStepRecord record)
        : QUndoCommand(record.text)
        , history_(history)
        , record_(std::move(record)) {}

    void undo() override { apply(ChangeDirection::Back); }

    void redo() override {
        if (!made_) {
            made_ = true;
            return;
        }
        apply(ChangeDirection::Forward);
    }

    qsizetype size() const { return static_cast<qsizetype>(record_.changes.size()); }

private:
    void apply(ChangeDirection direction) {
        applyChanges(history_.table_, record_.changes, direction, history_.progress_);
        Q_EMIT history_.stepApplied(direction == ChangeDirection::Forward ? record_.shownAfterRedo
                                                                          : record_.shownAfterUndo);
    }

    TableHistory& history_;
    TableStepRecord record_;
    bool made_ = false;
};

TableHistory::TableHistory(MeasurementTable& table, QObject* parent)
    : QObject(parent)
    , table_(table) {}

void TableHistory::record(TableStepRecord step) {
    if (step.changes.empty())
        return;
    stack_.push(new Step(*this, std::move(step)));
}

// A step that throws leaves the stack where it was: QUndoStack moves its index only after
// the command's undo() or redo() returned.
void TableHistory::undo(const ProgressHandler& progress) {
    progress_ = progress;
    const auto forget = qScopeGuard([this] { progress_ = {}; });
    stack_.undo();
}

void TableHistory::redo(const ProgressHandler& progress) {
    progress_ = progress;
    const auto forget = qScopeGuard([this] { progress_ = {}; });
    stack_.redo();
}

qsizetype TableHistory::sizeOf(int index) const {
    if (index < 0 || index >= stack_.count())
        return 0;
    return static_cast<const Step*>(stack_.command(index))->size();
}

qsizetype TableHistory::undoSize() const {
    return sizeOf(stack_.index() - 1);
}

qsizetype TableHistory::redoSize() const {
    return sizeOf(stack_.index());
}

void TableHistory::clear() {
    stack_.clear();
}

} // namespace tolvi
