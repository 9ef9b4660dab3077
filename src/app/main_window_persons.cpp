// MainWindow's person commands: rename (onto an existing person: merge) and delete.
#include "commands/reading_commands.h"
#include "commands/treatment_commands.h"
#include "editing/person_name_dialog.h"
#include "editing/person_texts.h"
#include "main_window.h"
#include "ui/captions.h"
#include "ui/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <optional>

namespace tolvi {
namespace {

// Asks how to merge `from` into `to`: which reading a slot both hold keeps. nullopt when
// the user cancels.
std::optional<MergeKeeps> askMerge(QWidget* parent, const MeasurementTable& table,
                                   const QString& from, const QString& to) {
    // Each shared slot is looked up twice, first under the key as given and then with `from` as
    // the name, so the pair holds the target's reading first and the renamed person's second.
    std::vector<SharedSlot> shared;
    for (const ReadingKey& key : sharedSlots(table, from, to))
        shared.push_back(
            {key, table.storedReading(key), table.storedReading({from, key.day, key.timeOfDay})});
    QMessageBox box(QMessageBox::Question, MainWindow::tr("名前の変更"),
                    mergePrompt(from, to, shared), QMessageBox::NoButton, parent);
    // Names are typed by the user; as plain text, a name containing < or & is shown as it is and
    // not read as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* keepTarget = nullptr;
    QPushButton* keepRenamed = nullptr;
    // With no slot in common there is nothing to choose between, so a single merge button stands
    // in for both and its answer is Target.
    if (shared.empty()) {
        keepTarget = box.addButton(MainWindow::tr("まとめる"), QMessageBox::AcceptRole);
    } else {
        keepTarget = box.addButton(keepTargetCaption(to), QMessageBox::AcceptRole);
        keepRenamed = box.addButton(keepRenamedCaption(from), QMessageBox::AcceptRole);
    }
    QPushButton* cancel = box.addButton(MainWindow::tr("中止"), QMessageBox::RejectRole);
    keepTarget->setObjectName(QStringLiteral("keepTargetButton"));
    if (keepRenamed)
        keepRenamed->setObjectName(QStringLiteral("keepRenamedButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    box.setDefaultButton(keepTarget);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == keepTarget)
        return MergeKeeps::Target;
    // keepRenamed is null when no slot is shared. Without the first test, a null clickedButton()
    // would equal it and count as Renamed instead of a cancel.
    if (keepRenamed && box.clickedButton() == keepRenamed)
        return MergeKeeps::Renamed;
    return std::nullopt;
}

} // namespace

// Renames the person shown. A new name that is already in the table turns the rename into a merge,
// which askMerge() has to settle first; cancelling there changes nothing.
void MainWindow::renamePerson() {
    if (currentName_.isEmpty())
        return;
    const QString from = currentName_;
    PersonNameDialog dialog(from, this);
    dialog.setObjectName(QStringLiteral("personNameDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString to = dialog.newName();
    // For a name nobody holds yet, this value goes to the command unchanged.
    MergeKeeps keeps = MergeKeeps::Target;
    if (table_.distinctNames().contains(to)) {
        const std::optional<MergeKeeps> chosen = askMerge(this, table_, from, to);
        if (!chosen)
            return;
        keeps = *chosen;
    }
    runStep(renameCommand(table_, from, to, keeps));
}

// The deletion command is built before the question is asked, so the counts in the prompt come
// from the very command that will run. On Cancel it is dropped without having run.
void MainWindow::deletePerson() {
    if (currentName_.isEmpty())
        return;
    const QString name = currentName_;
    std::unique_ptr<ReadingsCommand> command = personDeletionCommand(table_, name);
    QString prompt = personDeletionPrompt(name, command->size());
    // When the command is not a PersonCommand the cast gives null, and the prompt names the
    // readings alone.
    if (const auto* person = dynamic_cast<const PersonCommand*>(command.get())) {
        const TreatmentChanges& treatment = person->treatment();
        // One kind is enough for the note, which then gets both counts: 2 medicines and no events
        // pass 2 and 0.
        if (!treatment.medicines.empty() || !treatment.events.empty())
            prompt += u'\n' + treatmentDeletionNote(qsizetype(treatment.medicines.size()),
                                                    qsizetype(treatment.events.size()));
        if (!person->plans().empty())
            prompt += u'\n' + weekDeletionNote();
    }
    // Cancel is the default button, so pressing Enter by habit does not delete the person.
    if (showMessageBox(this, deleteCaption(), prompt, QMessageBox::Ok | QMessageBox::Cancel,
                       QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    runStep(std::move(command));
}

} // namespace tolvi
