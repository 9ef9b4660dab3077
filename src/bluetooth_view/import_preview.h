#pragma once

#include "bluetooth/monitor_readings.h"
#include "bluetooth_link/monitor_transfer.h"
#include "store/measurement.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <functional>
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
// reading has a tick box; a reading whose slot already holds a reading starts unticked, as
// does one that cannot be stored (its reason is among its flags). The ticked readings of one person
// and slot become one occasion.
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

    // `storedReading` answers what the table holds for a key (nullopt: nothing).
    using StoredLookup = std::function<std::optional<NullableMeasurement>(const ReadingKey&)>;

    explicit ImportPreview(StoredLookup storedReading, QObject* parent = nullptr);

    void setReadings(const std::vector<PlacedReading>& readings,
                     const std::vector<RefusedValue>& refused);
    // The user numbers the readings go by, each once, in the order first received.
    QList<int> userNumbers() const;
    // Gives the readings of `user` to `person`; their ticks start again from the defaults.
    void setPerson(int user, const QString& person);
    QString person(int user) const;

    bool isTicked(int row) const;
    bool conflicts(int row) const;
    int readingCount() const { return static_cast<int>(rows_.size()); }
    // The occasions the ticked readings make, one per person and slot, ready to store.
    std::vector<Measurement> occasions() const;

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
        bool ticked = false;
    };
    bool storable(const Row& row) const;
    void refreshStored(Row& row);
    QVariant readingText(const Row& row, int column) const;
    QVariant refusedText(const RefusedValue& value, int column) const;

    StoredLookup storedReading_;
    std::vector<Row> rows_;
    std::vector<RefusedValue> refused_;
    QMap<int, QString> persons_;
};

// The words for a reading's flags, as the preview shows them.
QStringList readingFlagWords(const PlacedReading& reading);

} // namespace tolvi::bluetooth
