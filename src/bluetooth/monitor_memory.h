#pragma once

#include "monitor_readings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace tolvi::bluetooth {

// A reading this program stored from a monitor, as the monitor sent it. The readings stored
// from one monitor's user are kept in the settings, so that a reading the monitor sends
// again is known, and a new reading of an occasion joins the ones stored. They are trusted
// for a slot only while the table holds exactly what they make there: a reading corrected
// by hand, an undone import or a restored table leaves them out of account.
struct RememberedReading {
    QByteArray value;
    std::optional<int> sequenceNumber;
    // Valid when the reading was placed at its arrival time: that time.
    QDateTime placedAt;

    friend bool operator==(const RememberedReading&, const RememberedReading&) = default;
};

// How many readings are remembered for one monitor's user; the oldest go first.
inline constexpr std::size_t kRememberedReadings = 400;

// The settings' text: one word per reading, "hex", then "#sequence" and "@yyyyMMddHHmmss"
// where there is one. Words that cannot be read are passed over.
QString rememberedText(const std::vector<RememberedReading>& readings);
std::vector<RememberedReading> rememberedReadings(const QString& text);
// `kept` with `added` after it, each reading once, the newest kRememberedReadings.
std::vector<RememberedReading> withAdded(std::vector<RememberedReading> kept,
                                         const std::vector<RememberedReading>& added);

RememberedReading rememberedOf(const PlacedReading& reading);
// The reading placed again as it was when stored; nullopt when its value no longer decodes.
std::optional<PlacedReading> placeRemembered(const RememberedReading& reading,
                                             const SlotBoundaries& boundaries,
                                             const QDateTime& now);

// The last record sequence number stored from each user of a monitor with stored records, as
// the settings keep them: "1:57 2:12". Words that cannot be read are passed over.
using RecordNumbers = std::map<int, int>;
QString recordNumbersText(const RecordNumbers& numbers);
RecordNumbers recordNumbers(const QString& text);
// `kept` with each user's number raised to `stored`'s where that is later.
RecordNumbers withStored(RecordNumbers kept, const RecordNumbers& stored);
// The first record to ask for: the one after the earliest user's last; none when no number is
// known (then every record is asked for). A user the program has not met yet has their older
// records only with 「全部取り込む」.
std::optional<int> firstRecordToAsk(const RecordNumbers& numbers);

} // namespace tolvi::bluetooth
