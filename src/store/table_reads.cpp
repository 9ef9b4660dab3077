// The table's indexed reads and its one-step writes: what the views, the exchange and the
// newer windows use instead of walking the records.
#include "measurement_table_impl.h"
#include "texts_by_bytes.h"

#include <QtGlobal>
#include <stdexcept>

namespace tolvi {

// The count is kept between calls and taken again only when the number read from dataVersion
// differs from the one it was kept under, or when no count is held. A repeated call on an
// unchanged table thus costs one small query instead of a count over the table.
qint64 MeasurementTable::recordCount() const {
    d->requireOpen();
    qint64 version = 0;
    {
        sqlite::Statement& s = d->sql->dataVersion;
        sqlite::StatementScope scope(s);
        s.step();
        version = s.columnInt64(0);
    }
    if (version != d->countVersion)
        d->count.reset();
    if (!d->count) {
        // The version was read before the counting. If a change lands between the two, the fresh
        // count is filed under the older number and the next call merely counts again; read the
        // other way round, an old count could pass for a current one.
        d->countVersion = version;
        sqlite::Statement& s = d->sql->count;
        sqlite::StatementScope scope(s);
        s.step();
        d->count = s.columnInt64(0);
    }
    return *d->count;
}

// Walks from name to name: firstName starts the chain and nextName, bound to the name just found,
// continues it until a step gives no row. With the names A and B, the steps give A, then B, then
// nothing, and the loop ends after two names. An empty table ends it at once.
QStringList MeasurementTable::distinctNames() const {
    d->requireOpen();
    // One indexed step per person instead of a pass over every reading.
    QStringList names;
    // The text is copied into a QString before the scope closes, and the scope closes before the
    // loop binds the next name, since SQLite refuses a bind on a statement that is still in the
    // middle of its run.
    auto nameFrom = [](sqlite::Statement& s) -> std::optional<QString> {
        sqlite::StatementScope scope(s);
        if (!s.step())
            return std::nullopt;
        return s.columnText(0);
    };
    for (auto name = nameFrom(d->sql->firstName); name; name = nameFrom(d->sql->nextName)) {
        names.append(*name);
        d->sql->nextName.bind(1, *name);
    }
    return names;
}

std::vector<Measurement> MeasurementTable::readingsNewestFirst(const QString& name) const {
    std::vector<Measurement> readings;
    // The callback is handed the same object for every row, so push_back has to copy it.
    forEachReadingNewestFirst(name, [&readings](const Measurement& m) { readings.push_back(m); });
    return readings;
}

// Passes each stored reading on with its empty measures turned into 0, so a visitor here cannot
// tell an empty pulse from a stored 0; forEachStoredReadingNewestFirst keeps the two apart. The
// reading given to take is overwritten by the next row, and a visitor that wants to keep it must
// copy it.
void MeasurementTable::forEachReadingNewestFirst(
    const QString& name, const std::function<void(const Measurement&)>& take) const {
    // An empty measure reads as SQLite reads an empty number: 0.
    Measurement m;
    forEachStoredReadingNewestFirst(name, [&m, &take](const NullableMeasurement& stored) {
        m.name = stored.name;
        m.date = stored.date;
        m.timeOfDay = stored.timeOfDay;
        m.systolic = stored.systolic.value_or(0);
        m.diastolic = stored.diastolic.value_or(0);
        m.pulse = stored.pulse.value_or(0);
        m.comment = stored.comment;
        take(m);
    });
}

// The rows come from one prepared statement shared by the whole table object and stepped between
// calls of take. A visitor must therefore not start another such walk on the same table, which
// would rebind the statement under this one.
void MeasurementTable::forEachStoredReadingNewestFirst(
    const QString& name, const std::function<void(const NullableMeasurement&)>& take) const {
    d->requireOpen();
    TextsByBytes<QString> comments(kCommentsKept);
    sqlite::Statement& s = d->sql->readings;
    sqlite::StatementScope scope(s);
    s.bind(1, name);
    // A person's readings fill the grid and the chart at once, so each row is read straight
    // into a reading: the name is the one asked for (the table compares it byte for byte),
    // the day is read from its digits, an empty number is nullopt and an empty text no bytes.
    NullableMeasurement m;
    m.name = name;
    const auto number = [](const sqlite::Statement& row, int column) -> std::optional<int> {
        if (row.isNull(column))
            return std::nullopt;
        return row.columnInt(column);
    };
    // The day and comment are views of bytes that SQLite owns and may discard at the next step, so
    // both are turned into values of their own before the row is left. The time code, unlike the
    // measures, has no empty state here: a NULL reads as 0.
    const auto readRow = [&m, &comments, &number](const sqlite::Statement& row) {
        const QByteArrayView day = row.columnUtf8(0);
        m.date = day.isEmpty() ? QDate() : dayOfIsoBytes(day);
        m.timeOfDay = timeOfDayOfStoredCode(row.columnInt(1));
        m.systolic = number(row, 2);
        m.diastolic = number(row, 3);
        m.pulse = number(row, 4);
        const QByteArrayView comment = row.columnUtf8(5);
        m.comment =
            comment.isEmpty() ? QString() : comments.valueOf(comment, [](QByteArrayView bytes) {
                return QString::fromUtf8(bytes);
            });
    };
    while (s.step()) {
        readRow(s);
        take(m);
    }
}

// Visits the records until visit returns false or the rows run out. One record is refilled for
// each row, so a visitor takes what it needs before it returns. The time code may be empty here as
// well as the measures.
void MeasurementTable::forEachRecord(const std::function<bool(const StoredRecord&)>& visit) const {
    d->requireOpen();
    sqlite::Statement& s = d->sql->all;
    sqlite::StatementScope scope(s);
    auto number = [&s](int column) -> std::optional<int> {
        // Only a field read as 0 can be an empty one.
        const int value = s.columnInt(column);
        if (value == 0 && s.isNull(column))
            return std::nullopt;
        return value;
    };
    StoredRecord record;
    while (s.step()) {
        record.name = s.columnUtf8(0);
        record.day = s.columnUtf8(1);
        record.code = number(2);
        record.systolic = number(3);
        record.diastolic = number(4);
        record.pulse = number(5);
        record.comment = s.columnUtf8(6);
        if (!visit(record))
            return;
    }
}

// The plain numbers become filled optionals on the way, so a 0 is stored as 0 and not as an empty
// field.
void MeasurementTable::insert(const Measurement& reading) {
    insertReading(reading.name, reading.date, reading.timeOfDay, reading.systolic,
                  reading.diastolic, reading.pulse, reading.comment);
}

void MeasurementTable::insertNullable(const NullableMeasurement& reading) {
    insertReading(reading.name, reading.date, reading.timeOfDay, reading.systolic,
                  reading.diastolic, reading.pulse, reading.comment);
}

void MeasurementTable::insertReading(const QString& name, const QDate& date, TimeOfDay timeOfDay,
                                     std::optional<int> systolic, std::optional<int> diastolic,
                                     std::optional<int> pulse, const QString& commentText) {
    d->requireBrowsing();
    d->requireWritable();
    // Comes before isoBytes, whose ten characters have room for a four-digit year, two hyphens,
    // and a two-digit month and day, and no more.
    checkInsertedDay(date);
    // Readings of one person come in runs, so the name's bytes are made once per run.
    if (name != d->insertedName) {
        d->insertedName = name;
        d->insertedNameUtf8 = name.toUtf8();
    }
    const std::array<char, 10> day = isoBytes(date);
    // The day and comment bytes are declared outside the scope below, so they outlive the
    // statement's run that reads them.
    const QByteArray comment = commentText.toUtf8();
    sqlite::Statement& s = d->sql->insert;
    {
        sqlite::StatementScope scope(s);
        s.bindUtf8(1, d->insertedNameUtf8);
        s.bindUtf8(2, QByteArrayView(day.data(), qsizetype(day.size())));
        s.bind(3, storedCode(timeOfDay));
        // The measures take parameters 4 to 6. With 120, 80 and no pulse, 120 goes to 4, 80 to 5
        // and NULL to 6. The index advances for an empty measure too, or the later ones would
        // shift.
        int index = 4;
        for (const std::optional<int>& measure : {systolic, diastolic, pulse}) {
            if (measure)
                s.bind(index, *measure);
            else
                s.bindNull(index);
            ++index;
        }
        s.bindUtf8(7, comment);
        s.step();
    }
    d->tableChanged();
}

// Callers format the date straight after this check, so refuseValue must not return. A QDate can
// be valid and still lie outside the years 1 to 9999: 31 December 9999 passes, the day after it is
// refused.
void MeasurementTable::checkInsertedDay(const QDate& date) const {
    if (!date.isValid())
        d->refuseValue(StoreTexts::tr("日付がありません。"));
    if (date.year() < 1 || date.year() > 9999)
        d->refuseValue(
            StoreTexts::tr("日付「%1」は扱える範囲の外です。").arg(date.toString(kDateFormat)));
}

void MeasurementTable::insertNullable(std::span<const NullableMeasurement> readings) {
    // The arrays below are sized by one constant and the prepared statement by the other; if they
    // differed, a full batch would leave parameters unbound or bind past the last one.
    static_assert(kReadingsPerInsert == std::size_t(kRowsPerInsert));
    if (readings.size() > kReadingsPerInsert)
        throw std::invalid_argument("insertNullable: too many readings for one statement");
    if (readings.empty())
        return;
    d->requireBrowsing();
    d->requireWritable();
    // A full batch reuses the prepared insertMany; a smaller one needs a statement with fewer
    // rows, prepared for this call alone. It is declared ahead of the scope so that it is still
    // there when the scope ends.
    std::optional<sqlite::Statement> fewer;
    if (readings.size() < kReadingsPerInsert)
        fewer.emplace(*d->opened.db, insertRowsSql(int(readings.size())).c_str(), posting());
    sqlite::Statement& s = fewer ? *fewer : d->sql->insertMany;
    // SQLite reads the bound texts when the statement runs: they are kept until then.
    std::array<QByteArray, kReadingsPerInsert> names;
    std::array<QByteArray, kReadingsPerInsert> comments;
    std::array<std::array<char, 10>, kReadingsPerInsert> days;
    {
        sqlite::StatementScope scope(s);
        // Runs on through all rows, seven parameters to each: the first reading takes 1 to 7, the
        // second 8 to 14.
        int index = 1;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const NullableMeasurement& reading = readings[i];
            // Each day is checked before the single step after the loop, so one refused day means
            // that no reading of the batch is written.
            checkInsertedDay(reading.date);
            // Readings of one person come in runs, so the name's bytes are made once per run.
            if (reading.name != d->insertedName) {
                d->insertedName = reading.name;
                d->insertedNameUtf8 = reading.name.toUtf8();
            }
            // The copy shares the cached bytes rather than duplicating them, and keeps them alive
            // when a later row with another name replaces the cache.
            names[i] = d->insertedNameUtf8;
            days[i] = isoBytes(reading.date);
            comments[i] = reading.comment.toUtf8();
            s.bindUtf8(index++, names[i]);
            s.bindUtf8(index++, QByteArrayView(days[i].data(), qsizetype(days[i].size())));
            s.bind(index++, storedCode(reading.timeOfDay));
            for (const std::optional<int>& measure :
                 {reading.systolic, reading.diastolic, reading.pulse}) {
                if (measure)
                    s.bind(index, *measure);
                else
                    s.bindNull(index);
                ++index;
            }
            s.bindUtf8(index++, comments[i]);
        }
        s.step();
    }
    d->tableChanged();
}

std::optional<NullableMeasurement> MeasurementTable::storedReading(const ReadingKey& key) const {
    d->requireOpen();
    if (!key.day.isValid())
        return std::nullopt;
    sqlite::Statement& s = d->sql->locate;
    s.bind(1, key.name);
    s.bind(2, isoText(key.day));
    s.bind(3, storedCode(key.timeOfDay));
    const std::optional<Row> row = fetchOne(s);
    if (!row)
        return std::nullopt;
    // toMeasurement gives plain numbers, which cannot say that a field was empty, so the measures
    // are taken from the row itself: a field that holds no int becomes nullopt.
    auto number = [&](Field f) -> std::optional<int> {
        const auto* n = std::get_if<int>(&at(*row, f));
        return n != nullptr ? std::optional<int>(*n) : std::nullopt;
    };
    const Measurement m = toMeasurement(*row);
    return NullableMeasurement{m.name,
                               m.date,
                               m.timeOfDay,
                               number(Field::Systolic),
                               number(Field::Diastolic),
                               number(Field::Pulse),
                               m.comment};
}

namespace {

// Binds a key's name, day and time of day to parameters first..first+2.
void bindReadingKey(sqlite::Statement& s, int first, const ReadingKey& key) {
    s.bind(first, key.name);
    s.bind(first + 1, isoText(key.day));
    s.bind(first + 2, storedCode(key.timeOfDay));
}

} // namespace

// Parameters 1 to 7 carry the new values and 8 to 10 the key of the record to change. The new key
// is bound separately from the old one, so a correction can also move a reading to another name,
// day or time of day.
void MeasurementTable::update(const ReadingKey& key, const Measurement& reading) {
    d->requireBrowsing();
    d->requireWritable();
    const auto missing = [this] {
        throw ReadingMissingError(
            (d->path() + QStringLiteral(": ") + StoreTexts::tr("修正する記録が見つかりません。"))
                .toStdString());
    };
    // A day the program cannot name (stored by another program) cannot be addressed.
    if (!key.day.isValid())
        missing();
    if (!reading.date.isValid() || reading.date.year() < 1 || reading.date.year() > 9999)
        d->refuseValue(StoreTexts::tr("日付「%1」は扱える範囲の外です。")
                           .arg(reading.date.toString(kDateFormat)));
    sqlite::Statement& s = d->sql->update;
    int changed = 0;
    {
        sqlite::StatementScope scope(s);
        bindReadingKey(s, 1, reading.key());
        s.bind(4, reading.systolic);
        s.bind(5, reading.diastolic);
        s.bind(6, reading.pulse);
        s.bind(7, reading.comment);
        bindReadingKey(s, 8, key);
        s.step();
        // Read right after the step, because the next write on this connection replaces the
        // number. SQLite counts the rows an UPDATE matched even when their values stay the same,
        // so 0 means that the key was not found, not that nothing differed.
        changed = sqlite3_changes(d->opened.db->handle());
    }
    d->tableChanged();
    if (changed == 0)
        missing();
}

// A key without a record is no error here, unlike in update: the result is false and the table
// stays as it was.
bool MeasurementTable::remove(const ReadingKey& key) {
    d->requireBrowsing();
    d->requireWritable();
    sqlite::Statement& s = d->sql->remove;
    int changed = 0;
    {
        sqlite::StatementScope scope(s);
        bindReadingKey(s, 1, key);
        s.step();
        changed = sqlite3_changes(d->opened.db->handle());
    }
    d->tableChanged();
    return changed > 0;
}

} // namespace tolvi
