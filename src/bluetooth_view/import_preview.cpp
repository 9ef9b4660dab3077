/*
 * Lays out received readings and refused values as one table and turns the ticked readings into
 * records to store. Rows below readingCount() are readings, and the refused values follow them.
 * The user number of a reading leads through persons_ to a name, and name and slot together to the
 * reading already stored, which sets the default tick. A change of readings or person must
 * therefore look up the stored reading before it sets the tick. occasions() reads ticks and names
 * as they stand when it is called.
 */
#include "import_preview.h"

#include <algorithm>

namespace tolvi::bluetooth {
namespace {

// A missing value shows as a dash, so a reading with only a systolic value of 128 gives 128/-.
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

} // namespace

// Readings without a user number share 255, and so are given to a person together.
int userNumber(const ReceivedReading& reading) {
    return reading.measurement.userId.value_or(kUnknownUser);
}

QStringList readingFlagWords(const PlacedReading& reading) {
    QStringList words;
    const BloodPressureMeasurement& measured = reading.received.measurement;
    // A monitor may send no status at all; then none of the words taken from it appear, which does
    // not mean the monitor found nothing to flag.
    if (measured.status) {
        if (measured.status->irregularPulse)
            words << ImportPreview::tr("不規則脈波");
        if (measured.status->bodyMovement)
            words << ImportPreview::tr("体動");
        if (measured.status->cuffTooLoose)
            words << ImportPreview::tr("カフのゆるみ");
        // Only 1 and 2 have a word; other values of the range add nothing.
        if (measured.status->pulseRateRange == 1)
            words << ImportPreview::tr("脈拍が範囲より高い");
        if (measured.status->pulseRateRange == 2)
            words << ImportPreview::tr("脈拍が範囲より低い");
        if (measured.status->improperPosition)
            words << ImportPreview::tr("測定姿勢");
    }
    if (measured.unitsKilopascal)
        words << ImportPreview::tr("kPaから換算");
    if (reading.timeIsArrival)
        words << ImportPreview::tr("時刻は受信時刻");
    if (reading.clockSuspect)
        words << ImportPreview::tr("血圧計の時計を確認");
    if (!reading.isUsable())
        words << reading.unusableReason;
    return words;
}

ImportPreview::ImportPreview(StoredLookup storedReading, QObject* parent)
    : QAbstractTableModel(parent)
    , storedReading_(std::move(storedReading)) {}

void ImportPreview::setReadings(const std::vector<PlacedReading>& readings,
                                const std::vector<RefusedValue>& refused) {
    beginResetModel();
    // Only the rows are replaced. persons_ stays, so a user number given to a person earlier keeps
    // that person for the new readings.
    rows_.clear();
    for (const PlacedReading& reading : readings)
        rows_.push_back({reading, std::nullopt, false});
    refused_ = refused;
    for (Row& row : rows_) {
        refreshStored(row);
        // A row starts ticked only if storing it needs no decision: it is usable, has a person and
        // meets an empty slot. While no person is set for its user number it stays unticked, until
        // setPerson() works out the tick again.
        row.ticked = storable(row) && !row.stored;
    }
    endResetModel();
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

// An empty name takes the person away: the rows of that user lose their stored reading and their
// tick, and cannot be ticked. Ticks the user set by hand on these rows are lost, because they were
// chosen against another person's stored readings.
void ImportPreview::setPerson(int user, const QString& person) {
    persons_[user] = person;
    for (Row& row : rows_) {
        if (userNumber(row.reading.received) != user)
            continue;
        refreshStored(row);
        row.ticked = storable(row) && !row.stored;
    }
    // Without readings there is no last row to name. The signal spans all reading rows, since
    // those of one user may lie scattered among the others.
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, 0), index(readingCount() - 1, ColumnCount - 1));
}

QString ImportPreview::person(int user) const {
    return persons_.value(user);
}

// Refused values and rows out of range answer false, so any row number may be asked for.
bool ImportPreview::isTicked(int row) const {
    return row >= 0 && row < readingCount() && rows_[row].ticked;
}

bool ImportPreview::conflicts(int row) const {
    return row >= 0 && row < readingCount() && rows_[row].stored.has_value();
}

bool ImportPreview::storable(const Row& row) const {
    return row.reading.isUsable() && !person(userNumber(row.reading.received)).isEmpty();
}

// Without a person there is no key to look up, so the row counts as meeting no stored reading. The
// answer is kept in the row and is not renewed when the table changes.
void ImportPreview::refreshStored(Row& row) {
    const QString name = person(userNumber(row.reading.received));
    row.stored = name.isEmpty()
                     ? std::nullopt
                     : storedReading_({name, row.reading.slot.day, row.reading.slot.timeOfDay});
}

std::vector<Measurement> ImportPreview::occasions() const {
    std::vector<Measurement> result;
    // Grouped by name and not by user number, because two numbers may be given to the same person.
    // If users 1 and 2 are one person with a reading each for the same morning, the two must go
    // into one occasion; taken apart they would make two records with one key, which
    // storeOccasions() refuses.
    QList<QString> names;
    for (const Row& row : rows_) {
        const QString name = person(userNumber(row.reading.received));
        if (row.ticked && storable(row) && !names.contains(name))
            names.append(name);
    }
    for (const QString& name : names) {
        std::vector<PlacedReading> ticked;
        for (const Row& row : rows_) {
            if (row.ticked && storable(row) && person(userNumber(row.reading.received)) == name)
                ticked.push_back(row.reading);
        }
        for (Measurement& occasion : occasionReadings(name, ticked))
            result.push_back(std::move(occasion));
    }
    return result;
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
        // The flags can be longer than their cell, so the tooltip repeats them in full.
        if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && index.column() == FlagsColumn))
            return readingText(reading, index.column());
        return {};
    }
    // With three readings, row 3 is the first refused value, refused_[0].
    const RefusedValue& refused = refused_[row - readingCount()];
    if (role == Qt::DisplayRole)
        return refusedText(refused, index.column());
    // The same in every column: the reason, then the raw bytes in hexadecimal, separated by
    // spaces.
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
    case FlagsColumn:
        return readingFlagWords(reading).join(QStringLiteral("・"));
    case UserColumn: {
        const int user = userNumber(reading.received);
        const QString name = person(user);
        const QString label = user == kUnknownUser ? QString() : QString::number(user);
        // User 2 with a person shows the number and the name, without one only the number. The
        // unknown user shows only the name, or nothing, so 255 never appears.
        return name.isEmpty() ? label : label.isEmpty() ? name : label + u' ' + name;
    }
    case SlotColumn:
        return slotText(reading.slot);
    case StoredColumn:
        if (!row.stored)
            return QString();
        return tr("%1 脈拍%2")
            .arg(pressures(row.stored->systolic, row.stored->diastolic), number(row.stored->pulse));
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
    // Nothing was decoded, so there is no pulse, user or slot to show.
    default:
        return QString();
    }
}

QVariant ImportPreview::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers and other roles keep Qt's defaults.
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
    // A reading whose slot is taken can still be ticked; that is how the user agrees to replace
    // the stored one. Only a reading that is unusable or has no person is barred.
    if (index.row() < readingCount() && index.column() == TimeColumn &&
        storable(rows_[index.row()]))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool ImportPreview::setData(const QModelIndex& index, const QVariant& value, int role) {
    // flags() is the one place that decides what can be ticked, so refused values, other columns
    // and readings that cannot be stored are turned away here too.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    // Anything but Qt::Checked, the partial state included, unticks the row.
    rows_[index.row()].ticked = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

} // namespace tolvi::bluetooth
