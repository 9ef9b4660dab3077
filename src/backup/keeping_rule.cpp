/*
 * Finds what to delete by marking what to keep. The copies are sorted newest first once, then
 * passes by day, week and month add paths to one shared set, and whatever stays unmarked is
 * returned. One mark is enough to keep a copy, and the same copy may be marked by several passes.
 */
#include "keeping_rule.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace tolvi {
namespace {

constexpr int kDays = 7;
constexpr int kWeeks = 4;
constexpr int kMonths = 12;

// Marks the newest copy of each of the last `periods` periods that have one.
void keepNewestOf(const std::vector<const DatedCopy*>& newestFirst, int periods,
                  const std::function<qint64(const QDate&)>& periodOf, QSet<QString>& kept) {
    QSet<qint64> seen;
    for (const DatedCopy* copy : newestFirst) {
        const qint64 period = periodOf(copy->time.date());
        // The order is newest first, so later copies of a period already seen are older ones.
        if (seen.contains(period))
            continue;
        // With 7 periods and copies on 9 different days, the first copy of the eighth day ends the
        // walk.
        if (seen.size() == periods)
            return;
        seen.insert(period);
        kept.insert(copy->path);
    }
}

} // namespace

std::vector<QString> copiesLetGo(const std::vector<DatedCopy>& copies) {
    std::vector<const DatedCopy*> newestFirst;
    for (const DatedCopy& copy : copies)
        newestFirst.push_back(&copy);
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const DatedCopy* a, const DatedCopy* b) { return a->time > b->time; });
    QSet<QString> kept;
    if (!newestFirst.empty())
        kept.insert(newestFirst.front()->path);
    keepNewestOf(
        newestFirst, kDays, [](const QDate& d) { return d.toJulianDay(); }, kept);
    // A week is identified by its Monday: a Wednesday (3) goes back two days, a Sunday (7) six. A
    // week that spans New Year therefore stays whole.
    keepNewestOf(
        newestFirst, kWeeks,
        [](const QDate& d) { return d.addDays(1 - d.dayOfWeek()).toJulianDay(); }, kept);
    // Gives consecutive months consecutive numbers: December 2026 is 24324 and January 2027 is
    // 24325.
    keepNewestOf(
        newestFirst, kMonths, [](const QDate& d) { return qint64(d.year()) * 12 + d.month(); },
        kept);
    std::vector<QString> letGo;
    for (const DatedCopy* copy : newestFirst)
        if (!kept.contains(copy->path))
            letGo.push_back(copy->path);
    return letGo;
}

} // namespace tolvi
