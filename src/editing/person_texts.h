#pragma once

#include "store/measurement.h"

#include <QString>
#include <optional>
#include <vector>

namespace tolvi {

// A slot both persons of a merge hold, with each one's reading.
struct SharedSlot {
    ReadingKey key;
    std::optional<NullableMeasurement> target;
    std::optional<NullableMeasurement> renamed;
};

// "「<from>」のデータを「<to>」にまとめます。", then the slots both hold (at most `shown`
// of them, then how many more) and the question which to keep.
QString mergePrompt(const QString& from, const QString& to, const std::vector<SharedSlot>& shared,
                    qsizetype shown = 12);
QString keepTargetCaption(const QString& to);
QString keepRenamedCaption(const QString& from);

// "<name> さんのデータ <count>件をすべて削除します。"
QString personDeletionPrompt(const QString& name, qint64 count);
// What the prompt adds when the person has medicines or events, which go with the readings.
QString treatmentDeletionNote(qint64 medicines, qint64 events);
// The same for a person's measurement week.
QString weekDeletionNote();

// Why a new name is refused (empty, or the same as the old); empty when it is taken.
QString newNameProblem(const QString& from, const QString& to);

} // namespace tolvi
