#include "foreign_import_command.h"

#include "store/measurement_table.h"
#include "store/time_of_day.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <optional>

namespace tolvi {
namespace {

// The texts share their translations with the preview of the import.
class ForeignTexts {
    Q_DECLARE_TR_FUNCTIONS(ForeignImport)
};

// A whole number of the table's statements of many readings.
constexpr qint64 kReadingsPerProgress = 64 * qint64(MeasurementTable::kReadingsPerInsert);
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
    for (qint64 done = 0; done < total;) {
        const qint64 part = std::min(kReadingsPerProgress, total - done);
        const std::span<const NullableMeasurement> readings(readings_.data() + done,
                                                            std::size_t(part));
        if (direction == ChangeDirection::Forward)
            add(table, readings);
        else
            remove(table, readings);
        done += part;
        if (progress && done % kReadingsPerProgress == 0 && !progress(done, total))
            throw WorkCancelled();
    }
    transaction.commit();
    if (bulk)
        bulk->makeDurable();
}

void ForeignImportCommand::add(MeasurementTable& table,
                               std::span<const NullableMeasurement> readings) {
    constexpr std::size_t kAtOnce = MeasurementTable::kReadingsPerInsert;
    for (std::size_t at = 0; at < readings.size(); at += kAtOnce) {
        const auto some = readings.subspan(at, std::min(kAtOnce, readings.size() - at));
        try {
            table.insertNullable(some);
        } catch (const DuplicateKeyError&) {
            // None of them was stored: the one whose slot is taken is found one by one.
            for (const NullableMeasurement& reading : some) {
                try {
                    table.insertNullable(reading);
                } catch (const DuplicateKeyError&) {
                    throw ChangedElsewhereError(slotTaken(keyOf(reading)).toStdString());
                }
            }
            throw;
        }
    }
}

void ForeignImportCommand::remove(MeasurementTable& table,
                                  std::span<const NullableMeasurement> readings) {
    for (const NullableMeasurement& reading : readings) {
        if (table.storedReading(keyOf(reading)) != reading)
            throw ChangedElsewhereError(changedSince(keyOf(reading)).toStdString());
        table.remove(keyOf(reading));
    }
}

TableChange ForeignImportCommand::changed(ChangeDirection direction) const {
    return {persons_, direction == ChangeDirection::Forward ? shownAfterRedo_ : QString(), false};
}

} // namespace tolvi
