#pragma once

#include "bluetooth/import_outcome.h"
#include "bluetooth/monitor_memory.h"
#include "bluetooth/monitor_readings.h"
#include "bluetooth_link/monitor_transfer.h"
#include "store/measurement.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tolvi::bluetooth {

// The user number a reading goes by when choosing its person: the monitor's, or 255 (the
// monitor's "unknown user") when it sent none.
inline constexpr int kUnknownUser = 0xFF;
int userNumber(const ReceivedReading& reading);

// What a monitor sent, laid out for the user to choose from before anything is stored: one
// row per reading received (its time, values, flags, user, the slot it goes to and what that
// slot already holds), then one row per value that could not be read, with its reason. Each
// reading has a tick box. A reading starts unticked when it cannot be stored (no person, a
// value a body cannot have), when it was stored before (「同じ測定値」), when the monitor's
// clock looks wrong, or when its slot holds a reading of another origin. A slot that holds
// this monitor's readings of the occasion takes the new ones beside them: the preview shows
// the change from the stored value to the new mean. The ticked readings of one person and
// slot become one occasion; a reading placed at its arrival time is always one of its own.
class ImportPreview final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportPreview)

public:
    enum Column {
        TimeColumn,
        ValuesColumn,
        PulseColumn,
        FlagsColumn,
        UserColumn,
        SlotColumn,
        StoredColumn,
        ColumnCount
    };

    // `storedReading` answers what the table holds for a key (nullopt: nothing);
    // `remembered` the readings stored before from the monitor's user.
    using StoredLookup = std::function<std::optional<NullableMeasurement>(const ReadingKey&)>;
    using RememberedLookup = std::function<std::vector<RememberedReading>(int user)>;
    struct Sources {
        StoredLookup storedReading;
        RememberedLookup remembered;
        SlotBoundaries boundaries;
    };

    explicit ImportPreview(Sources sources, QObject* parent = nullptr);

    // `repeated`: how many readings came more than once, to be counted as left out.
    void setReadings(const std::vector<PlacedReading>& readings,
                     const std::vector<RefusedValue>& refused, int repeated = 0);
    // The user numbers the readings go by, each once, in the order first received.
    QList<int> userNumbers() const;
    // Gives the readings of `user` to `person`; their ticks start again from the defaults.
    void setPerson(int user, const QString& person);
    QString person(int user) const;
    // How many readings of `user` there are.
    int readingsOf(int user) const;

    bool isTicked(int row) const;
    bool conflicts(int row) const;
    // The row's reading was stored before: shown, never stored again.
    bool isRepeated(int row) const;
    bool clockSuspect(int row) const;
    bool joins(int row) const;
    // Flips the tick of a reading row that can be ticked.
    void toggle(int row);
    // Places the readings of these rows whose monitor clock looks wrong at their arrival time.
    void placeAtArrival(const QList<int>& rows);
    int readingCount() const { return static_cast<int>(rows_.size()); }
    int repeatedCount() const;

    // The occasions the ticked readings make, one per person and slot, ready to store.
    std::vector<Measurement> occasions() const;
    // What storing occasions() stores and leaves out.
    ImportOutcome outcome() const;
    // The readings that go into occasions(), by user, to be remembered for the monitor.
    std::map<int, std::vector<RememberedReading>> storedReadings() const;
    // The last record sequence number each user's readings reach once occasions() are
    // stored: those stored now and those stored before.
    RecordNumbers storedRecordNumbers() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    struct Row {
        PlacedReading reading;
        std::optional<NullableMeasurement> stored;
        // The monitor's readings that make what the slot holds; empty when it holds none.
        std::vector<PlacedReading> known;
        bool repeated = false;
        bool ticked = false;
        // What the slot holds once the ticked readings are stored, for a ticked reading.
        std::optional<Measurement> after;
    };
    struct Occasion {
        Measurement reading;
        bool joined = false;
        std::vector<int> rows;
    };
    bool storable(const Row& row) const;
    bool joinsKnown(const Row& row) const;
    bool tickedByDefault(const Row& row) const;
    void refreshStored(Row& row);
    void resetTicks(int user);
    void setTicked(int row, bool ticked);
    // Works out what the ticks make and tells the view.
    void ticksChanged();
    std::vector<Occasion> makeOccasions() const;
    std::optional<LeftOutReason> leftOutReason(const Row& row) const;
    QString rowPerson(const Row& row) const;
    const std::vector<PlacedReading>& rememberedOf(int user);
    QVariant readingText(const Row& row, int column) const;
    QVariant refusedText(const RefusedValue& value, int column) const;

    Sources sources_;
    std::vector<Row> rows_;
    std::vector<RefusedValue> refused_;
    int repeatedInTransfer_ = 0;
    QMap<int, QString> persons_;
    std::map<int, std::vector<PlacedReading>> remembered_;
};

// The words for a reading's flags, as the preview shows them.
QStringList readingFlagWords(const PlacedReading& reading);

} // namespace tolvi::bluetooth
