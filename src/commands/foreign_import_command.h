#pragma once

#include "command.h"

#include <span>
#include <vector>

namespace tolvi {

// Adding the readings of another program's file, as one step of the history. Made in one
// transaction: each slot must still be empty (else ChangedElsewhereError, nothing stored);
// undone by removing the readings, each of which must still hold what was added.
class ForeignImportCommand final : public Command {
public:
    ForeignImportCommand(std::vector<NullableMeasurement> readings, QString shownAfterRedo = {});

    QString text() const override;
    void apply(MeasurementTable& table, ChangeDirection direction,
               const ProgressHandler& progress) override;
    TableChange changed(ChangeDirection direction) const override;
    qsizetype size() const override { return qsizetype(readings_.size()); }

    const std::vector<NullableMeasurement>& readings() const { return readings_; }

private:
    static void add(MeasurementTable& table, std::span<const NullableMeasurement> readings);
    static void remove(MeasurementTable& table, std::span<const NullableMeasurement> readings);

    std::vector<NullableMeasurement> readings_;
    QStringList persons_;
    QString shownAfterRedo_;
};

} // namespace tolvi
