#pragma once

#include "store/measurement.h"
#include "store/treatment.h"

#include <QString>

namespace tolvi {

// The names of the steps the edit menu's undo and redo commands show. A step over one
// reading names its person: 「山田はな子 2026/12/28 朝 の追加」.
QString additionStepText(const ReadingKey& key);
QString correctionStepText(const ReadingKey& key);
QString deletionStepText(const ReadingKey& key);
QString importStepText(qint64 count);
QString monitorImportStepText(qint64 count);
QString renameStepText(const QString& from, const QString& to);
QString personDeletionStepText(const QString& name, qint64 count);

// What a step does to a medicine or an event.
enum class TreatmentStep { Addition, Change, End, Removal, DoseChange };
// 「山田はな子 アムロジピン の追加」
QString medicationStepText(TreatmentStep step, const Medication& medicine);
// 「山田はな子 2026/07/01「受診」の追加」; a long text shortened.
QString eventStepText(TreatmentStep step, const HealthEvent& event);

// The edit menu's two commands, naming the step they would undo or redo (none: the plain
// command).
QString undoCommandText(const QString& step);
QString redoCommandText(const QString& step);

} // namespace tolvi
