/*
 * Turns the occasions read from a monitor into reading changes, one for each occasion and in the
 * same order. Occasions that share a key are refused first, so each change can be worked out
 * against the table as it stands, without regard to the others.
 */
#include "occasion_store.h"

#include "monitor_texts.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/time_of_day.h"

namespace tolvi::bluetooth {
namespace {

// Two occasions for one slot would replace each other inside the transaction.
void refuseSharedSlots(const std::vector<Measurement>& occasions) {
    for (auto a = occasions.begin(); a != occasions.end(); ++a) {
        // Starting b just after a compares each pair once; an empty list or a single occasion
        // passes.
        for (auto b = a + 1; b != occasions.end(); ++b) {
            if (a->key() == b->key())
                throw RecordRefusedError(
                    MonitorTexts::tr("%1 の %2 %3 に取り込む記録が二つあります。"
                                     "一つの時間帯には一つの記録しか保存できません。")
                        .arg(a->name, a->date.toString(kDateFormat), timeOfDayText(a->timeOfDay))
                        .toStdString());
        }
    }
}

} // namespace

std::vector<ReadingChange> occasionChanges(const MeasurementTable& table,
                                           const std::vector<Measurement>& occasions) {
    refuseSharedSlots(occasions);
    std::vector<ReadingChange> changes;
    changes.reserve(occasions.size());
    for (const Measurement& occasion : occasions)
        changes.push_back(
            readingChange(table.storedReading(occasion.key()), nullableReading(occasion)));
    return changes;
}

} // namespace tolvi::bluetooth
