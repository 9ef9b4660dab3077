// MainWindow's history of changes: undo, redo and running a command as one step.
#include "commands/table_commands.h"
#include "main_window.h"
#include "ui/work_progress.h"
#include "undo/step_texts.h"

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

void MainWindow::runStep(std::unique_ptr<Command> command) {
    const QString text = command->text();
    const qsizetype size = command->size();
    withProgress(this, text, size, [&](const ProgressHandler& progress) {
        commands_->run(std::move(command), progress);
    });
}

void MainWindow::undoStep() {
    withProgress(this, commands_->stack().undoText(), commands_->undoSize(),
                 [this](const ProgressHandler& progress) { commands_->undo(progress); });
}

void MainWindow::redoStep() {
    withProgress(this, commands_->stack().redoText(), commands_->redoSize(),
                 [this](const ProgressHandler& progress) { commands_->redo(progress); });
}

void MainWindow::showHistoryCommands() {
    const QUndoStack& stack = commands_->stack();
    // Nothing that writes comes on before the table has passed its check.
    const bool canWrite = !table_.isChecking();
    undoAction_->setText(undoCommandText(stack.canUndo() ? stack.undoText() : QString()));
    redoAction_->setText(redoCommandText(stack.canRedo() ? stack.redoText() : QString()));
    undoAction_->setEnabled(canWrite && stack.canUndo());
    redoAction_->setEnabled(canWrite && stack.canRedo());
}

} // namespace tolvi
