#include "foreign_import_command.h"

#include "store/measurement_table.h"
#include "store/time_of_day.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>
#include <optional>

namespace tolvi {
namespace {

// The texts share their translations with the preview of the import.
class ForeignTexts {
    Q_DECLARE_TR_FUNCTIONS(ForeignImport)
};

constexpr qint64 kReadingsPerProgress = 2'000;
// Past this many readings the step is bulk work: its one commit is made durable at its end.
constexpr qsizetype kBulkReadings = 10'000;

QString slotTaken(const ReadingKey& key) {
    return ForeignTexts::tr("%1 さんの %2 %3 には、プレビューの後に別のデータが記録されたため、"
                            "何も取り込みませんでした。")
        .arg(key.name, key.day.toString(kDateFormat), timeOfDayText(key.timeOfDay));
}

QString changedSince(const ReadingKey& key) {
    return ForeignTexts::tr(
               "%1 さんの %2 %3 のデータは、取り込みの後に別のところで変更されています。"
               "元に戻すと、その変更が失われるため、何も変更しませんでした。")
        .arg(key.name, key.day.toString(kDateFormat), timeOfDayText(key.timeOfDay));
}

} // namespace

ForeignImportCommand::ForeignImportCommand(std::vector<NullableMeasurement> readings,
                                           QString shownAfterRedo)
    : readings_(std::move(readings))
    , shownAfterRedo_(std::move(shownAfterRedo)) {
    QSet<QString> seen;
    for (const NullableMeasurement& reading : readings_) {
        if (!seen.contains(reading.name)) {
            seen.insert(reading.name);
            persons_.append(reading.name);
        }
    }
}

QString ForeignImportCommand::text() const {
    return ForeignTexts::tr("ほかのソフトからの %1件の取り込み")
        .arg(QLocale().toString(qint64(readings_.size())));
}

// Adding needs no look at each slot first: the table's key refuses a slot that was filled
// since the preview, which keeps a large import as fast as the exchange file's.
void ForeignImportCommand::apply(MeasurementTable& table, ChangeDirection direction,
                                 const ProgressHandler& progress) {
    const auto total = qint64(readings_.size());
    std::optional<BulkWork> bulk;
    if (readings_.size() > std::size_t(kBulkReadings))
        bulk.emplace(table);
    TableTransaction transaction(table);
    qint64 done = 0;
    for (const NullableMeasurement& reading : readings_) {
        if (direction == ChangeDirection::Forward) {
            try {
                table.insertNullable(reading);
            } catch (const DuplicateKeyError&) {
                throw ChangedElsewhereError(slotTaken(keyOf(reading)).toStdString());
            }
        } else {
            if (table.storedReading(keyOf(reading)) != reading)
                throw ChangedElsewhereError(changedSince(keyOf(reading)).toStdString());
            table.remove(keyOf(reading));
        }
        if (progress && ++done % kReadingsPerProgress == 0 && !progress(done, total))
            throw WorkCancelled();
    }
    transaction.commit();
    if (bulk)
        bulk->makeDurable();
}

TableChange ForeignImportCommand::changed(ChangeDirection direction) const {
    return {persons_, direction == ChangeDirection::Forward ? shownAfterRedo_ : QString(), false};
}

} // namespace tolvi
