/*
 * Holds a monitor's readings as table rows, works out which of them may be stored, and turns the
 * ticked ones into the occasions to store. setReadings fills the rows, refreshStored compares a
 * row with the store and with the readings remembered for the monitor, and the tick rules build on
 * what it finds. A change of person, placement or tick ends in ticksChanged, which works out the
 * new slot values and tells the view. Occasions, counts and readings to remember are all taken
 * from makeOccasions, so they agree. Rows below readingCount() index rows_; the refused values
 * follow.
 */
#include "import_preview.h"

#include "store/time_of_day.h"
#include "undo/reading_change.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace tolvi::bluetooth {
namespace {

QString number(std::optional<int> value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

QString pressures(std::optional<int> systolic, std::optional<int> diastolic) {
    return number(systolic) + u'/' + number(diastolic);
}

QString slotText(const Slot& slot) {
    return slot.day.toString(kDateFormat) + u' ' +
           (slot.timeOfDay == TimeOfDay::Morning ? ImportPreview::tr("朝")
                                                 : ImportPreview::tr("夜"));
}

// Sorting by this key puts the readings of one slot next to each other, earliest first, which the
// grouping in makeOccasions depends on.
auto slotOrder(const PlacedReading& reading) {
    return std::make_tuple(reading.slot.day.toJulianDay(), storedCode(reading.slot.timeOfDay),
                           reading.time);
}

} // namespace

int userNumber(const ReceivedReading& reading) {
    return reading.measurement.userId.value_or(kUnknownUser);
}

QStringList readingFlagWords(const PlacedReading& reading) {
    QStringList words;
    const BloodPressureMeasurement& measured = reading.received.measurement;
    if (!reading.isUsable())
        words << reading.unusableReason;
    if (measured.status) {
        if (measured.status->irregularPulse)
            words << ImportPreview::tr("不規則脈波");
        if (measured.status->bodyMovement)
            words << ImportPreview::tr("体動");
        if (measured.status->cuffTooLoose)
            words << ImportPreview::tr("カフのゆるみ");
        if (measured.status->pulseRateRange == 1)
            words << ImportPreview::tr("脈拍が範囲より高い");
        if (measured.status->pulseRateRange == 2)
            words << ImportPreview::tr("脈拍が範囲より低い");
        if (measured.status->improperPosition)
            words << ImportPreview::tr("測定姿勢");
    }
    if (measured.unitsKilopascal)
        words << ImportPreview::tr("kPaから換算");
    // A time stamp can be present while the arrival time is used in its place; the words tell that
    // from a reading without one.
    if (reading.timeIsArrival)
        words << (measured.timeStamp ? ImportPreview::tr("時刻は受信時刻")
                                     : ImportPreview::tr("時刻なし(受信時刻)"));
    if (reading.clockSuspect)
        words << ImportPreview::tr("血圧計の時計を確認");
    return words;
}

ImportPreview::ImportPreview(Sources sources, QObject* parent)
    : QAbstractTableModel(parent)
    , sources_(std::move(sources)) {}

void ImportPreview::setReadings(const std::vector<PlacedReading>& readings,
                                const std::vector<RefusedValue>& refused, int repeated) {
    beginResetModel();
    rows_.clear();
    for (const PlacedReading& reading : readings)
        rows_.push_back({reading, std::nullopt, {}, false, false, std::nullopt});
    refused_ = refused;
    repeatedInTransfer_ = repeated;
    // The readings may come from another monitor than before.
    remembered_.clear();
    // Persons chosen before stay in persons_, so their rows are looked up at once. The lookup
    // precedes the ticks, since tickedByDefault reads stored, known and repeated.
    for (Row& row : rows_)
        refreshStored(row);
    for (Row& row : rows_)
        row.ticked = tickedByDefault(row);
    endResetModel();
    // Emits dataChanged, so it has to wait until the reset has ended.
    ticksChanged();
}

QList<int> ImportPreview::userNumbers() const {
    QList<int> users;
    for (const Row& row : rows_) {
        const int user = userNumber(row.reading.received);
        if (!users.contains(user))
            users.append(user);
    }
    return users;
}

// An empty name makes the user's readings unstorable. Giving the same name again still resets the
// ticks, so choices made by hand for this user are lost.
void ImportPreview::setPerson(int user, const QString& person) {
    persons_[user] = person;
    resetTicks(user);
}

void ImportPreview::resetTicks(int user) {
    for (Row& row : rows_) {
        if (userNumber(row.reading.received) == user)
            refreshStored(row);
    }
    for (Row& row : rows_) {
        if (userNumber(row.reading.received) == user)
            row.ticked = tickedByDefault(row);
    }
    ticksChanged();
}

QString ImportPreview::person(int user) const {
    return persons_.value(user);
}

int ImportPreview::readingsOf(int user) const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [user](const Row& row) {
        return userNumber(row.reading.received) == user;
    }));
}

QString ImportPreview::rowPerson(const Row& row) const {
    return person(userNumber(row.reading.received));
}

bool ImportPreview::isTicked(int row) const {
    return row >= 0 && row < readingCount() && rows_[row].ticked;
}

// True where ticking the row would replace a value of another origin: the slot is filled, and the
// reading neither was stored before nor can be averaged with what is there.
bool ImportPreview::conflicts(int row) const {
    if (row < 0 || row >= readingCount())
        return false;
    const Row& r = rows_[row];
    return r.stored.has_value() && !r.repeated && !joinsKnown(r);
}

bool ImportPreview::isRepeated(int row) const {
    return row >= 0 && row < readingCount() && rows_[row].repeated;
}

bool ImportPreview::clockSuspect(int row) const {
    return row >= 0 && row < readingCount() && rows_[row].reading.clockSuspect;
}

bool ImportPreview::joins(int row) const {
    return row >= 0 && row < readingCount() && joinsKnown(rows_[row]);
}

int ImportPreview::repeatedCount() const {
    return repeatedInTransfer_ +
           static_cast<int>(std::count_if(rows_.begin(), rows_.end(),
                                          [](const Row& row) { return row.repeated; }));
}

// The gate for ticking and for makeOccasions alike. repeated comes from refreshStored, so that has
// to run after a change of person or slot.
bool ImportPreview::storable(const Row& row) const {
    return row.reading.isUsable() && !row.repeated && !rowPerson(row).isEmpty();
}

// Known readings at 07:10 and 07:14 are joined by one taken at 07:20. Were one of the three placed
// at its arrival time, the answer would be false and the slot would count as taken.
bool ImportPreview::joinsKnown(const Row& row) const {
    return !row.known.empty() && !row.reading.timeIsArrival &&
           std::none_of(row.known.begin(), row.known.end(),
                        [](const PlacedReading& known) { return known.timeIsArrival; });
}

bool ImportPreview::tickedByDefault(const Row& row) const {
    if (!storable(row) || row.reading.clockSuspect)
        return false;
    if (row.stored && !joinsKnown(row))
        return false;
    if (!row.reading.timeIsArrival)
        return true;
    // A reading without its time shares its slot with no other, so it is taken only when it
    // is the one reading there.
    const QString name = rowPerson(row);
    // The row is told from the others by its address, so it must be an element of rows_, not a
    // copy.
    return std::none_of(rows_.begin(), rows_.end(), [&](const Row& other) {
        return &other != &row && other.reading.slot == row.reading.slot && rowPerson(other) == name;
    });
}

// Places the user's remembered readings once and keeps them until setReadings clears the cache.
// The returned reference stays valid while other users are added, as std::map does not move its
// elements.
const std::vector<PlacedReading>& ImportPreview::rememberedOf(int user) {
    auto found = remembered_.find(user);
    if (found != remembered_.end())
        return found->second;
    std::vector<PlacedReading> placed;
    if (sources_.remembered) {
        const QDateTime now = QDateTime::currentDateTime();
        for (const RememberedReading& reading : sources_.remembered(user)) {
            if (auto again = placeRemembered(reading, sources_.boundaries, now))
                placed.push_back(std::move(*again));
        }
    }
    return remembered_.emplace(user, std::move(placed)).first->second;
}

// Finds what the row's slot holds and whether it came from this monitor. The fields are cleared
// first, so an early return leaves known empty and repeated false, whatever an earlier person or
// slot had given.
void ImportPreview::refreshStored(Row& row) {
    row.stored.reset();
    row.known.clear();
    row.repeated = false;
    const QString name = rowPerson(row);
    if (name.isEmpty() || !sources_.storedReading)
        return;
    const Slot& slot = row.reading.slot;
    row.stored = sources_.storedReading({name, slot.day, slot.timeOfDay});
    if (!row.stored)
        return;
    std::vector<PlacedReading> inSlot;
    for (const PlacedReading& known : rememberedOf(userNumber(row.reading.received))) {
        if (known.slot == slot && known.isUsable())
            inSlot.push_back(known);
    }
    if (inSlot.empty())
        return;
    std::stable_sort(
        inSlot.begin(), inSlot.end(),
        [](const PlacedReading& a, const PlacedReading& b) { return a.time < b.time; });
    // The slot is the monitor's while it holds exactly what these readings make.
    if (nullableReading(occasionReading(name, inSlot)) != *row.stored)
        return;
    // Reached only when the rebuilt value equals the stored one. If the slot was changed to 128
    // where the readings make 130, known stays empty and the row is treated as a conflict.
    row.known = std::move(inSlot);
    const QString identity = readingIdentity(row.reading.received);
    // A reading without an identity cannot be recognised again. Only known is searched, so a
    // reading whose slot was changed meanwhile shows as a conflict, not as a repeat.
    row.repeated = !identity.isEmpty() &&
                   std::any_of(row.known.begin(), row.known.end(), [&](const PlacedReading& k) {
                       return readingIdentity(k.received) == identity;
                   });
}

void ImportPreview::toggle(int row) {
    if (row >= 0 && row < readingCount() && storable(rows_[row]))
        setTicked(row, !rows_[row].ticked);
}

// Does not check the row or whether it can be stored; toggle, setData and placeAtArrival do so
// before calling.
void ImportPreview::setTicked(int row, bool ticked) {
    Row& changed = rows_[row];
    changed.ticked = ticked;
    if (ticked) {
        // A reading placed at its arrival time is an occasion of its own: ticking it, or a
        // reading beside it, leaves the other out.
        const QString name = rowPerson(changed);
        for (Row& other : rows_) {
            // Two readings with real times may stay ticked together. With A at 07:10, B at 07:15
            // and C placed at arrival in one slot, ticking C unticks A and B, while ticking A
            // later unticks C and leaves B as it is.
            if (&other != &changed && other.ticked && other.reading.slot == changed.reading.slot &&
                rowPerson(other) == name &&
                (changed.reading.timeIsArrival || other.reading.timeIsArrival))
                other.ticked = false;
        }
    }
    ticksChanged();
}

// Moves first, then ticks: tickedByDefault looks at the slots of other rows, so the chosen rows
// must be at their new places before the first is judged. Two readings moved into one slot thus
// see each other and both stay unticked.
void ImportPreview::placeAtArrival(const QList<int>& rows) {
    bool moved = false;
    for (const int index : rows) {
        if (index < 0 || index >= readingCount() || !rows_[index].reading.clockSuspect)
            continue;
        Row& row = rows_[index];
        row.reading = placedAtArrival(row.reading, sources_.boundaries);
        refreshStored(row);
        row.ticked = false;
        moved = true;
    }
    if (!moved)
        return;
    for (const int index : rows) {
        if (index >= 0 && index < readingCount() && !rows_[index].ticked &&
            tickedByDefault(rows_[index]))
            setTicked(index, true);
    }
    // Needed even though setTicked calls it, since no row may have been ticked while the moved
    // rows still have to be redrawn.
    ticksChanged();
}

void ImportPreview::ticksChanged() {
    for (Row& row : rows_)
        row.after.reset();
    for (const Occasion& occasion : makeOccasions()) {
        for (const int index : occasion.rows)
            rows_[index].after = occasion.reading;
    }
    // Without readings the last index would be row -1. Refused rows lie outside the range, as
    // ticks do not change them.
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, 0), index(readingCount() - 1, ColumnCount - 1));
}

// Goes person by person, in the order their first storable ticked row appears, sorts that person's
// rows by slot and time, and makes one occasion of each group. The row numbers kept in an occasion
// hold until the next setReadings.
std::vector<ImportPreview::Occasion> ImportPreview::makeOccasions() const {
    QStringList names;
    for (const Row& row : rows_) {
        const QString name = rowPerson(row);
        if (row.ticked && storable(row) && !names.contains(name))
            names.append(name);
    }
    std::vector<Occasion> result;
    for (const QString& name : names) {
        std::vector<int> ticked;
        for (int i = 0; i < readingCount(); ++i) {
            if (rows_[i].ticked && storable(rows_[i]) && rowPerson(rows_[i]) == name)
                ticked.push_back(i);
        }
        std::stable_sort(ticked.begin(), ticked.end(), [this](int a, int b) {
            return slotOrder(rows_[a].reading) < slotOrder(rows_[b].reading);
        });
        std::vector<std::vector<int>> groups;
        for (const int i : ticked) {
            const PlacedReading& reading = rows_[i].reading;
            // Comparing with the first member of the last group is enough: the sort keeps a slot
            // together, and a reading placed at arrival has a group to itself. Morning readings at
            // 07:05 and 07:12 and an evening one at 21:00 give groups of two and one.
            if (groups.empty() || !(rows_[groups.back().front()].reading.slot == reading.slot) ||
                reading.timeIsArrival || rows_[groups.back().front()].reading.timeIsArrival)
                groups.emplace_back();
            groups.back().push_back(i);
        }
        for (std::vector<int>& group : groups) {
            const Row& first = rows_[group.front()];
            Occasion occasion;
            occasion.joined = joinsKnown(first);
            std::vector<PlacedReading> readings;
            // The mean is made again from the single readings, not from the stored mean. If 130
            // and 134 made the stored 132, a new 126 gives 130 over three readings; averaging 132
            // with 126 would give 129.
            if (occasion.joined)
                readings = first.known;
            for (const int i : group)
                readings.push_back(rows_[i].reading);
            std::stable_sort(
                readings.begin(), readings.end(),
                [](const PlacedReading& a, const PlacedReading& b) { return a.time < b.time; });
            occasion.reading = occasionReading(name, readings);
            occasion.rows = std::move(group);
            result.push_back(std::move(occasion));
        }
    }
    return result;
}

std::vector<Measurement> ImportPreview::occasions() const {
    std::vector<Measurement> result;
    for (Occasion& occasion : makeOccasions())
        result.push_back(std::move(occasion.reading));
    return result;
}

// The order of the tests decides which reason counts, as a row gets only one: an unusable reading
// is reported as such even when it has no person either. nullopt means that the row is stored.
std::optional<LeftOutReason> ImportPreview::leftOutReason(const Row& row) const {
    using Refusal = PlacedReading::Refusal;
    switch (row.reading.refusal) {
    case Refusal::NoValue:
        return LeftOutReason::NoValue;
    case Refusal::OutOfRange:
        return LeftOutReason::OutOfRange;
    case Refusal::NoTime:
        return LeftOutReason::NoTime;
    case Refusal::None:
        break;
    }
    if (row.repeated)
        return LeftOutReason::Repeated;
    if (rowPerson(row).isEmpty())
        return LeftOutReason::NoPerson;
    if (row.ticked)
        return std::nullopt;
    if (row.reading.clockSuspect)
        return LeftOutReason::ClockSuspect;
    if (row.stored && !joinsKnown(row))
        return LeftOutReason::SlotTaken;
    return LeftOutReason::Unticked;
}

ImportOutcome ImportPreview::outcome() const {
    ImportOutcome outcome;
    for (const Occasion& occasion : makeOccasions()) {
        // joined and replaced are parts of stored, and an occasion for an empty slot adds to
        // neither. One occasion of each kind gives stored 3, joined 1, replaced 1.
        ++outcome.stored;
        if (occasion.joined)
            ++outcome.joined;
        else if (rows_[occasion.rows.front()].stored)
            ++outcome.replaced;
    }
    for (const Row& row : rows_) {
        if (const auto reason = leftOutReason(row))
            ++outcome.leftOut[*reason];
    }
    if (repeatedInTransfer_ > 0)
        outcome.leftOut[LeftOutReason::Repeated] += repeatedInTransfer_;
    if (!refused_.empty())
        outcome.leftOut[LeftOutReason::Unreadable] += static_cast<int>(refused_.size());
    return outcome;
}

std::map<int, std::vector<RememberedReading>> ImportPreview::storedReadings() const {
    std::map<int, std::vector<RememberedReading>> stored;
    for (const Occasion& occasion : makeOccasions()) {
        for (const int index : occasion.rows) {
            const PlacedReading& reading = rows_[index].reading;
            // One without a time stamp cannot be known again.
            if (!readingIdentity(reading.received).isEmpty())
                stored[userNumber(reading.received)].push_back(bluetooth::rememberedOf(reading));
        }
    }
    return stored;
}

RecordNumbers ImportPreview::storedRecordNumbers() const {
    RecordNumbers numbers;
    const auto note = [&numbers](const PlacedReading& reading) {
        if (const auto number = reading.received.sequenceNumber) {
            const int user = userNumber(reading.received);
            // Keeps the highest number: 41, 43, 42 gives 43. The count test keeps the zero of a
            // new map entry out of the comparison, and it sees the entry as missing because C++17
            // evaluates the right side of an assignment first.
            numbers[user] = std::max(numbers.count(user) ? numbers[user] : *number, *number);
        }
    };
    for (const Occasion& occasion : makeOccasions()) {
        for (const int index : occasion.rows)
            note(rows_[index].reading);
    }
    // A repeated reading is in the store already, so its number counts as reached though it makes
    // no occasion now. Rows left out for other reasons are not noted.
    for (const Row& row : rows_) {
        if (row.repeated)
            note(row.reading);
    }
    return numbers;
}

int ImportPreview::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size() + refused_.size());
}

int ImportPreview::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImportPreview::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (row < readingCount()) {
        const Row& reading = rows_[row];
        if (role == Qt::CheckStateRole && index.column() == TimeColumn)
            return reading.ticked ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && index.column() == FlagsColumn))
            return readingText(reading, index.column());
        return {};
    }
    // Refused values follow the readings: with 5 readings, row 7 is refused_[2].
    const RefusedValue& refused = refused_[row - readingCount()];
    if (role == Qt::DisplayRole)
        return refusedText(refused, index.column());
    if (role == Qt::ToolTipRole)
        return refused.reason + u'\n' + QString::fromLatin1(refused.value.toHex(' '));
    return {};
}

QVariant ImportPreview::readingText(const Row& row, int column) const {
    const PlacedReading& reading = row.reading;
    switch (column) {
    case TimeColumn:
        return reading.time.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    case ValuesColumn:
        return pressures(reading.systolic, reading.diastolic);
    case PulseColumn:
        return number(reading.pulse);
    case FlagsColumn: {
        QStringList words = readingFlagWords(reading);
        // A repeated row can satisfy joinsKnown as well, so it is tested first; otherwise it would
        // be announced as averaged though it is not stored again.
        if (row.repeated)
            words.prepend(tr("同じ測定値(記録済み)"));
        else if (reading.isUsable() && rowPerson(row).isEmpty())
            words.prepend(tr("記録する人が選ばれていません"));
        else if (joinsKnown(row))
            words.prepend(tr("記録済みの測定値と平均"));
        return words.join(QStringLiteral("・"));
    }
    case UserColumn: {
        const int user = userNumber(reading.received);
        const QString name = person(user);
        const QString label = user == kUnknownUser ? QString() : QString::number(user);
        return name.isEmpty() ? label : label.isEmpty() ? name : label + u' ' + name;
    }
    case SlotColumn:
        return slotText(reading.slot);
    case StoredColumn: {
        if (!row.stored)
            return QString();
        const QString stored = tr("%1 脈拍%2")
                                   .arg(pressures(row.stored->systolic, row.stored->diastolic),
                                        number(row.stored->pulse));
        // after is set for ticked rows only, so the arrow appears once a joining reading is
        // ticked. A replacement shows just the old value.
        if (row.after && joinsKnown(row))
            return tr("%1 → %2 脈拍%3")
                .arg(stored, pressures(row.after->systolic, row.after->diastolic),
                     number(row.after->pulse));
        return stored;
    }
    default:
        return {};
    }
}

QVariant ImportPreview::refusedText(const RefusedValue& value, int column) const {
    switch (column) {
    case TimeColumn:
        return value.arrivedAt.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    case ValuesColumn:
        return tr("読めない値");
    case FlagsColumn:
        return value.reason;
    default:
        return QString();
    }
}

QVariant ImportPreview::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TimeColumn:
        return tr("時刻");
    case ValuesColumn:
        return tr("最高/最低");
    case PulseColumn:
        return tr("脈拍");
    case FlagsColumn:
        return tr("印");
    case UserColumn:
        return tr("利用者");
    case SlotColumn:
        return tr("入る欄");
    case StoredColumn:
        return tr("入っている値");
    default:
        return {};
    }
}

Qt::ItemFlags ImportPreview::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.row() < readingCount() && index.column() == TimeColumn &&
        storable(rows_[index.row()]))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool ImportPreview::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    // setTicked ends in dataChanged for all reading rows, because one tick can clear others and
    // change the value of its whole occasion.
    setTicked(index.row(), static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
    return true;
}

} // namespace tolvi::bluetooth
