#pragma once

#include "table_change.h"
#include "undo/reading_change.h"

#include <QString>
#include <vector>

namespace tolvi {

class MeasurementTable;

// One change the user makes to the table file, as one step of the history. apply() makes it
// (Forward) or takes it back (Back) in one transaction, after checking that the table still
// holds what the step expects; it throws (ChangedElsewhereError, StoreError, WorkCancelled)
// and changes nothing when it cannot. The first run and every redo are the same apply().
class Command {
public:
    virtual ~Command() = default;

    // Names the step in the edit menu: 「2026/12/16 朝 の追加」.
    virtual QString text() const = 0;
    virtual void apply(MeasurementTable& table, ChangeDirection direction,
                       const ProgressHandler& progress) = 0;
    // What apply() in that direction changed, for the views.
    virtual TableChange changed(ChangeDirection direction) const = 0;
    // How many records apply() changes, for a progress dialog on a long step; 0 for a
    // command that changes nothing, which is then not recorded.
    virtual qsizetype size() const = 0;
};

// A command over readings only: a list of slot changes (each slot at most once).
class ReadingsCommand : public Command {
public:
    // shownAfterRedo / shownAfterUndo: the person to show once the step is made or taken
    // back; empty keeps the one shown.
    ReadingsCommand(QString text, std::vector<ReadingChange> changes, QString shownAfterRedo = {},
                    QString shownAfterUndo = {});

    QString text() const override { return text_; }
    void apply(MeasurementTable& table, ChangeDirection direction,
               const ProgressHandler& progress) override;
    TableChange changed(ChangeDirection direction) const override;
    qsizetype size() const override { return static_cast<qsizetype>(changes_.size()); }

    const std::vector<ReadingChange>& changes() const { return changes_; }

private:
    QString text_;
    std::vector<ReadingChange> changes_;
    QString shownAfterRedo_;
    QString shownAfterUndo_;
};

// The persons the changes touch, each once, in the order first met.
QStringList personsOf(const std::vector<ReadingChange>& changes);

} // namespace tolvi
