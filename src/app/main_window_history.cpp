// MainWindow's history of changes: undo, redo and the record of each command's step.
#include "main_window.h"
#include "ui/work_progress.h"
#include "undo/step_texts.h"
#include "undo/table_history.h"

#include <QAction>
#include <QLocale>
#include <optional>

namespace tolvi {
namespace {

// Steps over this many slots show their progress; smaller ones end before it would show.
constexpr qsizetype kSlotsWithProgress = 5'000;

// Runs `apply` with a progress dialog when the step is large, else without.
void withProgress(QWidget* window, const QString& title, qsizetype slots,
                  const std::function<void(const ProgressHandler&)>& apply) {
    if (slots < kSlotsWithProgress) {
        apply({});
        return;
    }
    WorkProgress progress(
        window, title,
        [](qint64 done, qint64 total) {
            const QLocale locale;
            return MainWindow::tr("%1件のうち%2件を処理しました。")
                .arg(locale.toString(total), locale.toString(done));
        },
        false);
    apply(progress.handler());
}

} // namespace

void MainWindow::recordStep(TableStepRecord step) {
    history_->record(std::move(step));
}

void MainWindow::makeStep(TableStepRecord step) {
    withProgress(this, step.text, static_cast<qsizetype>(step.changes.size()),
                 [&](const ProgressHandler& progress) {
                     applyChanges(table_, step.changes, ChangeDirection::Forward, progress);
                 });
    if (!step.shownAfterRedo.isEmpty())
        currentName_ = step.shownAfterRedo;
    recordStep(std::move(step));
    showChangedReadings();
}

void MainWindow::undoStep() {
    withProgress(this, history_->stack().undoText(), history_->undoSize(),
                 [this](const ProgressHandler& progress) { history_->undo(progress); });
}

void MainWindow::redoStep() {
    withProgress(this, history_->stack().redoText(), history_->redoSize(),
                 [this](const ProgressHandler& progress) { history_->redo(progress); });
}

void MainWindow::stepApplied(const QString& person) {
    if (!person.isEmpty())
        currentName_ = person;
    showChangedReadings();
}

void MainWindow::showHistoryCommands() {
    const QUndoStack& stack = history_->stack();
    // Nothing that writes comes on before the table has passed its check.
    const bool canWrite = !table_.isChecking();
    undoAction_->setText(undoCommandText(stack.canUndo() ? stack.undoText() : QString()));
    redoAction_->setText(redoCommandText(stack.canRedo() ? stack.redoText() : QString()));
    undoAction_->setEnabled(canWrite && stack.canUndo());
    redoAction_->setEnabled(canWrite && stack.canRedo());
}

} // namespace tolvi
