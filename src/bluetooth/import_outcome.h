#pragma once

#include <QString>
#include <map>

namespace tolvi::bluetooth {

// Why a reading the monitor sent was not stored, in the order the closing box names them.
enum class LeftOutReason {
    NoPerson,
    OutOfRange,
    NoValue,
    NoTime,
    Repeated,
    ClockSuspect,
    SlotTaken,
    Unticked,
    Unreadable,
};

// 「記録する人が選ばれていません」, 「値が範囲外」, 「同じ測定値」...
QString leftOutText(LeftOutReason reason);

// What an import stored and what it left out, for the box that closes it.
struct ImportOutcome {
    int stored = 0;
    // Of the stored: occasions that replaced a reading of another origin, and occasions that
    // joined readings of the monitor already stored.
    int replaced = 0;
    int joined = 0;
    std::map<LeftOutReason, int> leftOut;
};

// 「血圧計の測定値を2回分記録しました。」 and a line per reason left out: 「2件: 記録する人が
// 選ばれていません」.
QString importOutcomeText(const ImportOutcome& outcome);

} // namespace tolvi::bluetooth
