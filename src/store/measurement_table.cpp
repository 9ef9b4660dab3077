#include "measurement_table.h"

#include "log_owner.h"
#include "sqlite_db.h"
#include "store_error.h"
#include "store_texts.h"
#include "table_check.h"
#include "table_files.h"
#include "table_schema.h"
#include "texts_by_bytes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <sqlite3.h>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <variant>

namespace tolvi {
namespace {

enum class Field { Name, Date, Code, Systolic, Diastolic, Pulse, Comment };

// SQLite's own default: about 4 MB of log before it is copied into the file.
constexpr int kFramesBeforeCheckpoint = 1000;
// During bulk work: about 64 MB, so a large import copies its pages once or twice.
constexpr int kFramesBeforeCheckpointInBulk = 16'000;
constexpr int kFieldCount = 7;
enum class Kind { Text, Day, Integer };

// A field's value: monostate for NULL or never assigned; a day is held as its stored ISO
// text, so a key read from the file is bound back exactly as it is stored.
using Value = std::variant<std::monostate, QString, int>;
using Row = std::array<Value, kFieldCount>;

Kind kindOf(Field f) {
    switch (f) {
    case Field::Name:
    case Field::Comment:
        return Kind::Text;
    case Field::Date:
        return Kind::Day;
    default:
        return Kind::Integer;
    }
}

std::optional<Field> fieldFor(const QString& name) {
    static const std::array<const QString*, kFieldCount> names = {
        &field::name,      &field::date,  &field::code,   &field::systolic,
        &field::diastolic, &field::pulse, &field::comment};
    for (int i = 0; i < kFieldCount; ++i) {
        if (*names[static_cast<std::size_t>(i)] == name)
            return static_cast<Field>(i);
    }
    return std::nullopt;
}

Value& at(Row& row, Field f) {
    return row[static_cast<std::size_t>(f)];
}
const Value& at(const Row& row, Field f) {
    return row[static_cast<std::size_t>(f)];
}

// "yyyy-MM-dd" for a day of the years 1 to 9999, the form the table stores.
std::array<char, 10> isoBytes(const QDate& date) {
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    auto digits = [](char* at, int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            at[i] = static_cast<char>('0' + value % 10);
    };
    std::array<char, 10> text{};
    digits(text.data(), year, 4);
    text[4] = '-';
    digits(text.data() + 5, month, 2);
    text[7] = '-';
    digits(text.data() + 8, day, 2);
    return text;
}

// The day of a stored "yyyy-MM-dd", read digit by digit; any other text as QDate reads an
// ISO date (an invalid day for what is not one).
QDate dayOfIsoBytes(QByteArrayView text) {
    const auto digit = [&text](qsizetype i) {
        const char c = text[i];
        return c >= '0' && c <= '9' ? c - '0' : -1;
    };
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        int values[8];
        const qsizetype at[8] = {0, 1, 2, 3, 5, 6, 8, 9};
        bool digits = true;
        for (int i = 0; i < 8; ++i)
            digits = digits && (values[i] = digit(at[i])) >= 0;
        if (digits)
            return QDate(values[0] * 1000 + values[1] * 100 + values[2] * 10 + values[3],
                         values[4] * 10 + values[5], values[6] * 10 + values[7]);
    }
    return QDate::fromString(QString::fromUtf8(text), Qt::ISODate);
}

QString isoText(const QDate& date) {
    return date.toString(Qt::ISODate);
}

// What the program was doing when a statement fails, in the program's language; asked for
// when the table opens, after the language was chosen.
QString reading() {
    return StoreTexts::tr("テーブルを読めません。");
}
QString posting() {
    return StoreTexts::tr("記録を保存できません。");
}
QString removing() {
    return StoreTexts::tr("記録を削除できません。");
}

// Distinct comments decoded once while a person's readings are read.
constexpr qsizetype kCommentsKept = 4096;

const std::string kColumns = "氏名, 年月日, 回数, 最高血圧, 最低血圧, 脈拍, コメント";
const std::string kKeyOrder = " ORDER BY 氏名, 年月日, 回数";
const std::string kKeyOrderDesc = " ORDER BY 氏名 DESC, 年月日 DESC, 回数 DESC";
const std::string kSelect = "SELECT " + kColumns + " FROM 血圧表";

Row readRow(const sqlite::Statement& s) {
    Row row;
    for (int i = 0; i < kFieldCount; ++i) {
        Value& v = row[static_cast<std::size_t>(i)];
        if (s.isNull(i))
            v = std::monostate{};
        else if (kindOf(static_cast<Field>(i)) == Kind::Integer)
            v = s.columnInt(i);
        else
            v = s.columnText(i);
    }
    return row;
}

void bindValue(sqlite::Statement& s, int index, const Value& v) {
    if (const auto* text = std::get_if<QString>(&v))
        s.bind(index, *text);
    else if (const auto* number = std::get_if<int>(&v))
        s.bind(index, *number);
    else
        s.bindNull(index);
}

// Binds name, day and code of `row` to parameters first..first+2.
void bindKey(sqlite::Statement& s, int first, const Row& row) {
    bindValue(s, first, at(row, Field::Name));
    bindValue(s, first + 1, at(row, Field::Date));
    bindValue(s, first + 2, at(row, Field::Code));
}

Measurement toMeasurement(const Row& row) {
    auto text = [&](Field f) {
        const auto* t = std::get_if<QString>(&at(row, f));
        return t != nullptr ? *t : QString();
    };
    auto number = [&](Field f) {
        const auto* n = std::get_if<int>(&at(row, f));
        return n != nullptr ? *n : 0;
    };
    Measurement m;
    m.name = text(Field::Name);
    m.date = QDate::fromString(text(Field::Date), Qt::ISODate);
    m.code = number(Field::Code);
    m.systolic = number(Field::Systolic);
    m.diastolic = number(Field::Diastolic);
    m.pulse = number(Field::Pulse);
    m.comment = text(Field::Comment);
    return m;
}

// The statements the table runs, prepared once when it opens.
struct Statements {
    explicit Statements(sqlite::Database& db)
        : first(db, (kSelect + kKeyOrder + " LIMIT 1").c_str(), reading())
        , last(db, (kSelect + kKeyOrderDesc + " LIMIT 1").c_str(), reading())
        , next(db,
               (kSelect + " WHERE (氏名, 年月日, 回数) > (?1, ?2, ?3)" + kKeyOrder + " LIMIT ?4")
                   .c_str(),
               reading())
        , prior(
              db,
              (kSelect + " WHERE (氏名, 年月日, 回数) < (?1, ?2, ?3)" + kKeyOrderDesc + " LIMIT ?4")
                  .c_str(),
              reading())
        , locate(db, (kSelect + " WHERE 氏名 = ?1 AND 年月日 = ?2 AND 回数 = ?3").c_str(),
                 reading())
        , count(db, "SELECT count(*) FROM 血圧表", reading())
        , dataVersion(db, "PRAGMA data_version", reading())
        , firstName(db, "SELECT 氏名 FROM 血圧表 ORDER BY 氏名 LIMIT 1", reading())
        , nextName(db, "SELECT 氏名 FROM 血圧表 WHERE 氏名 > ?1 ORDER BY 氏名 LIMIT 1", reading())
        // The name is the one asked for, so it is not read back.
        , readings(db,
                   "SELECT 年月日, 回数, 最高血圧, 最低血圧, 脈拍, コメント FROM 血圧表"
                   " WHERE 氏名 = ?1 ORDER BY 年月日 DESC, 回数 DESC",
                   reading())
        , all(db, (kSelect + kKeyOrder).c_str(), reading())
        , insert(
              db,
              ("INSERT INTO 血圧表 (" + kColumns + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)").c_str(),
              posting())
        , update(db,
                 "UPDATE 血圧表 SET 氏名 = ?1, 年月日 = ?2, 回数 = ?3, 最高血圧 = ?4,"
                 " 最低血圧 = ?5, 脈拍 = ?6, コメント = ?7"
                 " WHERE 氏名 = ?8 AND 年月日 = ?9 AND 回数 = ?10",
                 posting())
        , remove(db, "DELETE FROM 血圧表 WHERE 氏名 = ?1 AND 年月日 = ?2 AND 回数 = ?3", removing())
        , begin(db, "BEGIN IMMEDIATE", StoreTexts::tr("変更のまとまりを始められません。"))
        , commit(db, "COMMIT", StoreTexts::tr("変更を確定できません。"))
        , rollback(db, "ROLLBACK", StoreTexts::tr("変更を取り消せません。")) {}

    sqlite::Statement first, last, next, prior, locate, count, dataVersion, firstName, nextName,
        readings, all;
    sqlite::Statement insert, update, remove;
    sqlite::Statement begin, commit, rollback;
};

// The reads of a damaged table from the far end of the key order, run once the reads
// from the near end have met the damage.
struct SalvageStatements {
    explicit SalvageStatements(sqlite::Database& db)
        : allDescending(db, (kSelect + kKeyOrderDesc).c_str(), reading())
        , lastName(db, "SELECT 氏名 FROM 血圧表 ORDER BY 氏名 DESC LIMIT 1", reading())
        , priorName(db, "SELECT 氏名 FROM 血圧表 WHERE 氏名 < ?1 ORDER BY 氏名 DESC LIMIT 1",
                    reading())
        , readingsOldestFirst(db,
                              "SELECT 年月日, 回数, 最高血圧, 最低血圧, 脈拍, コメント FROM 血圧表"
                              " WHERE 氏名 = ?1 ORDER BY 年月日, 回数",
                              reading()) {}

    sqlite::Statement allDescending, lastName, priorName, readingsOldestFirst;
};

// A record's key as the table orders it: names and days by their bytes, then the code.
struct StoredKey {
    QByteArray name;
    QByteArray day;
    int code = 0;
    bool operator<(const StoredKey& other) const {
        return std::tie(name, day, code) < std::tie(other.name, other.day, other.code);
    }
};

// The key of a row whose name, day and code are the columns from `first` on.
StoredKey storedKeyAt(const sqlite::Statement& s, int first) {
    return StoredKey{s.columnUtf8(first).toByteArray(), s.columnUtf8(first + 1).toByteArray(),
                     s.columnInt(first + 2)};
}

// Runs a statement expected to give at most one row; the row, or nothing.
std::optional<Row> fetchOne(sqlite::Statement& s) {
    sqlite::StatementScope scope(s);
    if (!s.step())
        return std::nullopt;
    return readRow(s);
}

// Runs a statement that changes the table; the number of rows it changed.
int change(sqlite::Database& db, sqlite::Statement& s) {
    sqlite::StatementScope scope(s);
    s.step();
    return sqlite3_changes(db.handle());
}

void runOnce(sqlite::Statement& s) {
    sqlite::StatementScope scope(s);
    s.step();
}

} // namespace

namespace {

// The empty log and index that opening a table in WAL mode creates; a check that refuses
// the table removes them again, so a refused open leaves the folder as it was.
class LeftByCheck {
public:
    explicit LeftByCheck(const QString& tablePath)
        : table_(tablePath)
        , log_(log_owner::logPath(tablePath))
        , index_(log_owner::indexPath(tablePath))
        , hadLog_(QFileInfo::exists(log_))
        , hadIndex_(QFileInfo::exists(index_)) {}
    ~LeftByCheck() { remove(); }
    LeftByCheck(const LeftByCheck&) = delete;
    LeftByCheck& operator=(const LeftByCheck&) = delete;

    void keep() { kept_ = true; }
    // Only once the connection is closed, and never while another has the table open: the
    // log and index are then theirs.
    void remove() {
        if (kept_ || hadLog_ || QFileInfo(log_).size() > 0 || sqlite::isOpenInThisProcess(table_) ||
            log_owner::otherProcessHasTableOpen(table_))
            return;
        QFile::remove(log_);
        if (!hadIndex_)
            QFile::remove(index_);
        kept_ = true;
    }

private:
    QString table_;
    QString log_;
    QString index_;
    bool hadLog_;
    bool hadIndex_;
    bool kept_ = false;
};

} // namespace

struct MeasurementTable::Impl {
    QString folder;
    QString tableName;

    // Statements go before the connection they were prepared on, and the connection goes
    // before the private copy it may have been opened on.
    std::unique_ptr<QTemporaryDir> privateCopy;
    std::unique_ptr<sqlite::Database> db;
    std::unique_ptr<Statements> sql;
    std::unique_ptr<SalvageStatements> salvage;

    // Set when the table was opened for reading only; the reason is part of every refusal.
    QString readOnlyReason;
    // A damaged table is read from both ends of its key order, so one page that cannot be
    // read costs only the readings on it.
    bool damaged = false;
    // What the open found and did that the user should hear about.
    QStringList notices;
    // The table path whose log this connection writes and vouches for in the owner file,
    // and the log's salts as last recorded there.
    QString ownedLog;
    QByteArray recordedSalts;
    // Log frames after which a commit copies the log into the file; raised for bulk work.
    int framesBeforeCheckpoint = kFramesBeforeCheckpoint;
    bool bulkWork = false;

    // While the check of a table opened for writing runs beside the reads: the check, and
    // what its verdict needs. Nothing is written until the verdict is taken.
    std::unique_ptr<BackgroundCheck> check;
    std::unique_ptr<LeftByCheck> checkCompanions;
    bool checkUnknownLog = false;

    std::optional<Row> current;
    bool eof = true;

    // The name of the last insert() and its UTF-8 bytes.
    QString insertedName;
    QByteArray insertedNameUtf8;
    bool bof = true;

    enum class Mode { Browse, Append, Edit };
    Mode mode = Mode::Browse;
    Row pending;
    Row originalKey;

    // The count stays valid while the file's data version, which changes when another
    // connection writes, stays the same.
    mutable std::optional<qint64> count;
    mutable qint64 countVersion = -1;

    // Records beyond the current one fetched by the last next() or prior(), nearest first,
    // so a walk runs one query per batch instead of one per record. Any other move and
    // any change made through this table drop them; like any read they are a snapshot of
    // the moment they were fetched.
    std::vector<Row> ahead;
    std::size_t aheadAt = 0;
    bool aheadForward = true;
    int batch = 1;

    void forgetAhead() {
        ahead.clear();
        aheadAt = 0;
        batch = 1;
    }

    void tableChanged() {
        count.reset();
        forgetAhead();
    }

    // Moves the current record one step; false when there is none in that direction.
    bool step(bool forward) {
        if (aheadForward == forward && aheadAt < ahead.size()) {
            current = std::move(ahead[aheadAt++]);
            return true;
        }
        // Batches grow while a walk goes on, so a single step after a locate stays cheap.
        const int size = aheadForward == forward ? std::min(batch * 4, 256) : 1;
        forgetAhead();
        batch = size;
        aheadForward = forward;
        sqlite::Statement& s = forward ? sql->next : sql->prior;
        sqlite::StatementScope scope(s);
        bindKey(s, 1, *current);
        s.bind(4, size);
        while (s.step())
            ahead.push_back(readRow(s));
        if (ahead.empty())
            return false;
        current = std::move(ahead[0]);
        aheadAt = 1;
        return true;
    }

    // The record next to `key` in that direction, without moving.
    std::optional<Row> neighbour(const Row& key, bool forward) {
        sqlite::Statement& s = forward ? sql->next : sql->prior;
        bindKey(s, 1, key);
        s.bind(4, 1);
        return fetchOne(s);
    }

    QString path() const { return db ? db->path() : QString(); }

    // One step of a read; in a damaged table, a step that meets the damage ends the read
    // from this end (`damageMet` set) instead of failing.
    bool stepPast(sqlite::Statement& s, bool& damageMet) const {
        try {
            return s.step();
        } catch (const StoreError&) {
            if (!damaged)
                throw;
            damageMet = true;
            return false;
        }
    }

    // Hands the rows of a damaged table from the last key down to (not including) `after`
    // to `take`, until the damage stops the read from this end too.
    void readFromTheEnd(const std::optional<StoredKey>& after,
                        const std::function<void(const sqlite::Statement&)>& take) const {
        sqlite::Statement& s = salvage->allDescending;
        sqlite::StatementScope scope(s);
        bool damageMet = false;
        while (stepPast(s, damageMet)) {
            if (after && !(*after < storedKeyAt(s, 0)))
                return;
            take(s);
        }
    }

    // The records of a damaged table after `after`, read from the end back to it and then
    // handed to `visit` in key order.
    void recordsPastDamage(
        const std::optional<StoredKey>& after,
        const std::function<bool(const MeasurementTable::StoredRecord&)>& visit) const {
        struct Kept {
            QByteArray name, day, comment;
            std::optional<int> code, systolic, diastolic, pulse;
        };
        std::vector<Kept> kept;
        readFromTheEnd(after, [&kept](const sqlite::Statement& s) {
            const auto number = [&s](int column) -> std::optional<int> {
                if (s.isNull(column))
                    return std::nullopt;
                return s.columnInt(column);
            };
            kept.push_back(Kept{s.columnUtf8(0).toByteArray(), s.columnUtf8(1).toByteArray(),
                                s.columnUtf8(6).toByteArray(), number(2), number(3), number(4),
                                number(5)});
        });
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            const MeasurementTable::StoredRecord record{
                it->name, it->day, it->code, it->systolic, it->diastolic, it->pulse, it->comment};
            if (!visit(record))
                return;
        }
    }

    // How many readings of a damaged table can be read.
    qint64 readableCount() const {
        qint64 readable = 0;
        std::optional<StoredKey> last;
        bool damageMet = false;
        {
            sqlite::StatementScope scope(sql->all);
            while (stepPast(sql->all, damageMet)) {
                ++readable;
                last = storedKeyAt(sql->all, 0);
            }
        }
        if (damageMet)
            readFromTheEnd(last, [&readable](const sqlite::Statement&) { ++readable; });
        return readable;
    }

    // Copies the log into the file, the owner file saying so before and after; returns
    // SQLite's result. Throws StoreError when the owner file cannot be written.
    int checkpoint(sqlite3* connection, const char* schemaName) {
        log_owner::recordCheckpointing(connection, ownedLog);
        int copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(connection, schemaName, SQLITE_CHECKPOINT_PASSIVE,
                                                 nullptr, &copied);
        log_owner::recordSettled(connection, ownedLog, std::max(copied, 0));
        recordedSalts = log_owner::logSalts(connection);
        return rc;
    }

    [[noreturn]] void fail(const QString& what) const {
        throw StoreError((path() + QStringLiteral(": ") + what).toStdString());
    }

    [[noreturn]] void refuseValue(const QString& what) const {
        throw RecordRefusedError((path() + QStringLiteral(": ") + what).toStdString());
    }

    void requireOpen() const {
        if (!db)
            throw StoreError(
                (folder + QStringLiteral(": ") + StoreTexts::tr("テーブルが開いていません。"))
                    .toStdString());
    }

    void requireWritable() const {
        if (check)
            fail(sentences(StoreTexts::tr("変更を保存できません。"),
                           StoreTexts::tr("テーブルを確かめている途中です。")));
        if (!readOnlyReason.isEmpty())
            fail(sentences(StoreTexts::tr("変更を保存できません。"), readOnlyReason));
    }

    void requireBrowsing() const {
        requireOpen();
        if (mode != Mode::Browse)
            fail(StoreTexts::tr("記録の追加または修正が終わっていません。"));
    }

    const Row* visibleRow() const {
        if (mode != Mode::Browse)
            return &pending;
        return current ? &*current : nullptr;
    }

    Field fieldNamed(const QString& name) const {
        const auto f = fieldFor(name);
        if (!f) {
            throw StoreError(((db ? path() : tableName) + QStringLiteral(": ") +
                              StoreTexts::tr("項目「%1」はありません。").arg(name))
                                 .toStdString());
        }
        return *f;
    }

    void moveTo(std::optional<Row> row) {
        forgetAhead();
        current = std::move(row);
        eof = bof = !current.has_value();
    }

    Value& pendingField(const QString& name) {
        requireOpen();
        const Field f = fieldNamed(name);
        if (mode == Mode::Browse)
            fail(
                StoreTexts::tr("項目「%1」に書き込めません。記録が追加中でも修正中でもありません。")
                    .arg(name));
        return at(pending, f);
    }
};

MeasurementTable::MeasurementTable()
    : d(std::make_unique<Impl>()) {}

MeasurementTable::~MeasurementTable() {
    close();
}

void MeasurementTable::setDatabaseName(const QString& folder) {
    d->folder = folder;
}
QString MeasurementTable::databaseName() const {
    return d->folder;
}
void MeasurementTable::setTableName(const QString& fileName) {
    d->tableName = fileName;
}
QString MeasurementTable::tableName() const {
    return d->tableName;
}

QString MeasurementTable::filePath() const {
    if (const auto found = findFileIgnoringCase(d->folder, d->tableName))
        return *found;
    if (d->folder.isEmpty())
        return d->tableName;
    return d->folder.endsWith(QLatin1Char('/')) ? d->folder + d->tableName
                                                : d->folder + QLatin1Char('/') + d->tableName;
}

namespace {

[[noreturn]] void refuseOpen(const QString& path, const QString& reason) {
    throw StoreError(
        (path + QStringLiteral(": ") + sentences(StoreTexts::tr("テーブルを開けません。"), reason))
            .toStdString());
}

// Checks, by reads only, that the file holds our table; a file that does not is left as
// it is and refused here rather than failing later.
void verifySchema(sqlite::Database& db) {
    const QString context = StoreTexts::tr("テーブルを開けません。");
    sqlite::Statement tables(
        db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1", context);
    tables.bind(1, QString::fromUtf8(schema::kTable));
    tables.step();
    if (tables.columnInt(0) == 0)
        refuseOpen(db.path(), StoreTexts::tr("血圧表の表がありません。"));
    tables.reset();

    sqlite::Statement version(db, "PRAGMA user_version", context);
    version.step();
    if (version.columnInt(0) > schema::kVersion)
        refuseOpen(db.path(), StoreTexts::tr("新しい版のプログラムで作られたファイルです。"));
    version.reset();

    sqlite::Statement columns(db, "SELECT name, pk FROM pragma_table_info(?1)", context);
    columns.bind(1, QString::fromUtf8(schema::kTable));
    QStringList names;
    QStringList key{QString(), QString(), QString()};
    while (columns.step()) {
        const QString name = columns.columnText(0);
        names.append(name);
        const int pk = columns.columnInt(1);
        if (pk >= 1 && pk <= 3)
            key[pk - 1] = name;
        else if (pk > 3)
            key.append(name);
    }
    columns.reset();
    const QStringList expectedKey{field::name, field::date, field::code};
    bool complete = key == expectedKey;
    for (const QString* f : {&field::systolic, &field::diastolic, &field::pulse, &field::comment})
        complete = complete && names.contains(*f);
    if (!complete)
        refuseOpen(db.path(), StoreTexts::tr("血圧表の項目またはキーが違います。"));
}

} // namespace

namespace {

QString cannotOpen() {
    return StoreTexts::tr("テーブルを開けません。");
}

bool canWrite(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QString immutableUri(const QString& path) {
    return QStringLiteral("file:") +
           QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/")) +
           QStringLiteral("?immutable=1");
}

bool isHealthy(sqlite::Database& db) {
    return quickCheck(db) == QLatin1String("ok");
}

// A shared-memory index that a read-only open once created carries the table file's
// read-only rights and would keep the table read-only after the file is made writable.
void makeIndexWritable(const QString& tablePath) {
    const QString index = tablePath + QStringLiteral("-shm");
    if (QFileInfo::exists(index) && !canWrite(index))
        QFile::setPermissions(index, QFile::permissions(tablePath) | QFileDevice::WriteOwner);
}

QString movedAsideNotice(const QString& tablePath, const QString& aside) {
    return tablePath + QStringLiteral(": ") +
           StoreTexts::tr(
               "このテーブルのものではない古い変更記録（%1）が残っていました。"
               "テーブルには適用せず、「%2」に移しました。テーブルの記録はそのままです。")
               .arg(QFileInfo(log_owner::logPath(tablePath)).fileName(),
                    QFileInfo(aside).fileName());
}

} // namespace

// Called by SQLite after each commit, with the write lock released. Takes over from the
// automatic checkpoint so that the owner file says what a checkpoint is doing.
int MeasurementTable::checkpointWhenLogIsLong(void* impl, sqlite3* db, const char* schemaName,
                                              int frames) {
    Impl& table = *static_cast<Impl*>(impl);
    try {
        if (frames < table.framesBeforeCheckpoint) {
            // A log started over (after a checkpoint, or by another program) is recorded
            // with its first commit, so the owner file always names the log in use.
            const QByteArray salts = log_owner::logSalts(db);
            if (salts != table.recordedSalts) {
                log_owner::recordSettled(db, table.ownedLog, 0);
                table.recordedSalts = salts;
            }
            return SQLITE_OK;
        }
        table.checkpoint(db, schemaName);
    } catch (const StoreError& e) {
        // Without the owner file's word no checkpoint runs; the log keeps the readings.
        qWarning("%s", e.what());
    }
    return SQLITE_OK;
}

void MeasurementTable::open() {
    openTable(false, {});
}

void MeasurementTable::openWhileChecking(std::function<void()> checkEnded) {
    openTable(true, std::move(checkEnded));
}

void MeasurementTable::openTable(bool checkBeside, std::function<void()> checkEnded) {
    if (isOpen())
        return;
    const QString path = filePath();
    if (d->tableName.isEmpty())
        refuseOpen(path, StoreTexts::tr("テーブル名が指定されていません。"));
    const QFileInfo info(path);
    if (!info.exists()) {
        const QString folder = d->folder.isEmpty() ? QStringLiteral(".") : d->folder;
        refuseOpen(path, QFileInfo(folder).isDir() ? StoreTexts::tr("ファイルがありません。")
                                                   : StoreTexts::tr("フォルダがありません。"));
    }
    if (info.isDir())
        refuseOpen(path, StoreTexts::tr("ファイルではなくフォルダです。"));

    d->notices.clear();
    d->readOnlyReason.clear();
    d->damaged = false;
    const bool folderWritable = canWrite(info.absolutePath());
    // The log is judged before SQLite sees it: SQLite would replay it on the first read.
    bool foreignLogKept = false;
    if (log_owner::judgeLog(path) == log_owner::Verdict::Foreign) {
        if (folderWritable)
            d->notices.append(movedAsideNotice(path, log_owner::moveLogAside(path)));
        else
            foreignLogKept = true;
    }

    std::unique_ptr<sqlite::Database> db;
    if (canWrite(path) && folderWritable && !foreignLogKept)
        db = openForWriting(path, checkBeside, std::move(checkEnded));
    if (!db) {
        const bool damaged = !d->readOnlyReason.isEmpty();
        db = openForReading(path, foreignLogKept);
        if (foreignLogKept)
            d->notices.append(
                path + QStringLiteral(": ") +
                StoreTexts::tr("このテーブルのものではない古い変更記録（%1）があります。"
                               "フォルダに書き込めないため、そのままにして無視しました。")
                    .arg(QFileInfo(log_owner::logPath(path)).fileName()));
        if (!damaged) {
            d->readOnlyReason = StoreTexts::tr("ファイルまたはフォルダが読み取り専用です。");
            d->notices.append(path + QStringLiteral(": ") +
                              StoreTexts::tr("書き込めないファイルです。"
                                             "記録は表示しますが、変更は保存できません。"));
        }
    }
    // A table that cannot be used stops its check and leaves nothing behind.
    auto dropCheck = qScopeGuard([this] {
        d->check.reset();
        d->checkCompanions.reset();
    });
    use(std::move(db));
    dropCheck.dismiss();
}

void MeasurementTable::use(std::unique_ptr<sqlite::Database> db) {
    auto statements = std::make_unique<Statements>(*db);
    d->sql.reset();
    d->db = std::move(db);
    d->sql = std::move(statements);
    d->mode = Impl::Mode::Browse;
    d->tableChanged();
    if (d->damaged) {
        d->salvage = std::make_unique<SalvageStatements>(*d->db);
        d->notices.append(d->path() + QStringLiteral(": ") +
                          StoreTexts::tr("ファイルが壊れています。このファイルには何も"
                                         "書き込んでいません。読める%1件の記録だけを表示します。"
                                         "変更は保存できません。")
                              .arg(d->readableCount()));
    }
    try {
        first();
    } catch (const StoreError&) {
        // The first record of a damaged table may sit on a page that cannot be read.
        if (!d->damaged)
            throw;
        d->moveTo(std::nullopt);
    }
}

std::unique_ptr<sqlite::Database>
MeasurementTable::openForWriting(const QString& path, bool checkBeside,
                                 std::function<void()> checkEnded) {
    makeIndexWritable(path);
    const bool unknownLog = log_owner::judgeLog(path) == log_owner::Verdict::Unknown;
    // READWRITE without CREATE: a missing file is an error, never a new empty table. Until
    // the checks pass, closing must not copy the log into the file.
    auto companions = std::make_unique<LeftByCheck>(path);
    auto db = std::make_unique<sqlite::Database>(path, SQLITE_OPEN_READWRITE);
    db->setCheckpointOnClose(false);
    verifySchema(*db);
    if (checkBeside) {
        if (db->isReadOnly())
            return nullptr;
        d->checkCompanions = std::move(companions);
        d->checkUnknownLog = unknownLog;
        d->check = std::make_unique<BackgroundCheck>(path, std::move(checkEnded));
        return db;
    }
    if (!isHealthy(*db)) {
        db.reset();
        companions->remove();
        return afterDamage(path, unknownLog);
    }
    if (db->isReadOnly())
        return nullptr;
    makeWritable(*db);
    companions->keep();
    return db;
}

std::unique_ptr<sqlite::Database> MeasurementTable::afterDamage(const QString& path,
                                                                bool unknownLog) {
    if (unknownLog && fileAloneIsHealthy(path)) {
        // The file alone is sound; it was the log that did not fit it.
        d->notices.append(movedAsideNotice(path, log_owner::moveLogAside(path)));
        return openForWriting(path, false, {});
    }
    d->readOnlyReason = StoreTexts::tr("ファイルが壊れています。");
    d->damaged = true;
    return nullptr;
}

void MeasurementTable::makeWritable(sqlite::Database& db) {
    db.exec("PRAGMA journal_mode = WAL", cannotOpen());
    // Every post reaches the disk before it returns: a reading is never lost.
    db.exec(d->bulkWork ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL",
            cannotOpen());
    d->ownedLog = db.path();
    sqlite3_wal_hook(db.handle(), checkpointWhenLogIsLong, d.get());
    log_owner::recordSettled(db.handle(), db.path(), 0);
    d->recordedSalts = log_owner::logSalts(db.handle());
    db.setCheckpointOnClose(true);
}

void MeasurementTable::startCheck() {
    if (d->check)
        d->check->start();
}

bool MeasurementTable::isChecking() const {
    return d->check != nullptr;
}

void MeasurementTable::waitForCheck() {
    if (!d->check)
        return;
    const QString verdict = d->check->verdict();
    d->check.reset();
    const std::unique_ptr<LeftByCheck> companions = std::move(d->checkCompanions);
    // Whatever goes wrong from here leaves the table closed, never half writable.
    auto closeOnFailure = qScopeGuard([this] { close(); });
    if (verdict == QLatin1String("ok")) {
        makeWritable(*d->db);
        companions->keep();
    } else {
        const QString path = d->db->path();
        d->salvage.reset();
        d->sql.reset();
        d->db.reset();
        companions->remove();
        auto db = afterDamage(path, d->checkUnknownLog);
        use(db ? std::move(db) : openForReading(path, false));
    }
    closeOnFailure.dismiss();
}

bool MeasurementTable::fileAloneIsHealthy(const QString& path) {
    try {
        return isHealthy(*openForReading(path, true));
    } catch (const StoreError&) {
        return false;
    }
}

std::unique_ptr<sqlite::Database> MeasurementTable::openForReading(const QString& path,
                                                                   bool ignoreLog) {
    d->privateCopy.reset();
    const bool liveLog = !ignoreLog && QFileInfo(log_owner::logPath(path)).size() > 0 &&
                         log_owner::judgeLog(path) != log_owner::Verdict::NoLog;
    std::unique_ptr<sqlite::Database> db;
    if (!liveLog) {
        // Nothing is locked, created or written beside a file opened as immutable.
        db = std::make_unique<sqlite::Database>(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                                immutableUri(path));
    } else {
        // The log holds readings, and reading it in place would need files beside the
        // table that cannot be written, or would leave them read-only; a private copy of
        // the pair is read instead.
        auto copy = std::make_unique<QTemporaryDir>();
        const QString copyPath = copy->filePath(QStringLiteral("table.db"));
        // Copied by plain reads only while no connection of this process holds the file.
        if (!copy->isValid() || sqlite::isOpenInThisProcess(path) || !QFile::copy(path, copyPath) ||
            !QFile::copy(log_owner::logPath(path), log_owner::logPath(copyPath)))
            refuseOpen(path, StoreTexts::tr("読み取り用の写しを作れません。"));
        for (const QString& file : {copyPath, log_owner::logPath(copyPath)})
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db = std::make_unique<sqlite::Database>(path, SQLITE_OPEN_READWRITE, copyPath);
        d->privateCopy = std::move(copy);
    }
    db->setCheckpointOnClose(false);
    verifySchema(*db);
    return db;
}

void MeasurementTable::close() {
    d->check.reset();
    const QString owned = std::exchange(d->ownedLog, QString());
    if (d->db && !owned.isEmpty()) {
        // Closing the last connection copies the log into the table file.
        try {
            log_owner::recordCheckpointing(d->db->handle(), owned);
        } catch (const StoreError& e) {
            qWarning("%s", e.what());
            d->db->setCheckpointOnClose(false);
        }
    }
    d->salvage.reset();
    d->sql.reset();
    d->db.reset();
    d->privateCopy.reset();
    d->checkCompanions.reset();
    if (!owned.isEmpty()) {
        try {
            if (QFileInfo::exists(log_owner::logPath(owned)))
                log_owner::recordSettledAfterClose(owned);
            else
                log_owner::forget(owned);
        } catch (const StoreError& e) {
            qWarning("%s", e.what());
        }
    }
    d->readOnlyReason.clear();
    d->damaged = false;
    d->recordedSalts.clear();
    d->bulkWork = false;
    d->framesBeforeCheckpoint = kFramesBeforeCheckpoint;
    d->current.reset();
    d->pending = Row{};
    d->mode = Impl::Mode::Browse;
    d->eof = d->bof = true;
    d->tableChanged();
}

bool MeasurementTable::isReadOnly() const {
    return isOpen() && !d->readOnlyReason.isEmpty();
}

bool MeasurementTable::isDamaged() const {
    return isOpen() && d->damaged;
}

sqlite3* MeasurementTable::connectionForBackup() const {
    return d->db ? d->db->handle() : nullptr;
}

void MeasurementTable::contentsReplaced() {
    d->requireBrowsing();
    d->tableChanged();
    first();
}

QStringList MeasurementTable::openNotices() const {
    return d->notices;
}

bool MeasurementTable::isOpen() const {
    return d->db != nullptr;
}

void MeasurementTable::first() {
    d->requireBrowsing();
    d->moveTo(fetchOne(d->sql->first));
    d->bof = true;
}

void MeasurementTable::last() {
    d->requireBrowsing();
    d->moveTo(fetchOne(d->sql->last));
    d->eof = true;
}

void MeasurementTable::next() {
    d->requireBrowsing();
    if (!d->current) {
        first();
        d->bof = false;
        return;
    }
    if (d->step(true))
        d->bof = d->eof = false;
    else
        d->eof = true;
}

void MeasurementTable::prior() {
    d->requireBrowsing();
    if (!d->current) {
        last();
        d->eof = false;
        return;
    }
    if (d->step(false))
        d->bof = d->eof = false;
    else
        d->bof = true;
}

bool MeasurementTable::eof() const {
    return d->eof;
}
bool MeasurementTable::bof() const {
    return d->bof;
}
bool MeasurementTable::hasCurrentRecord() const {
    return d->current.has_value();
}

qint64 MeasurementTable::recordCount() const {
    d->requireOpen();
    if (d->damaged) {
        if (!d->count)
            d->count = d->readableCount();
        return *d->count;
    }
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
        d->countVersion = version;
        sqlite::Statement& s = d->sql->count;
        sqlite::StatementScope scope(s);
        s.step();
        d->count = s.columnInt64(0);
    }
    return *d->count;
}

QString MeasurementTable::fieldText(const QString& fieldName) const {
    const Field f = d->fieldNamed(fieldName);
    const Row* row = d->visibleRow();
    if (row == nullptr)
        return {};
    const Value& v = at(*row, f);
    if (const auto* number = std::get_if<int>(&v))
        return QString::number(*number);
    if (const auto* text = std::get_if<QString>(&v))
        return kindOf(f) == Kind::Day ? shownDayText(*text) : *text;
    return {};
}

int MeasurementTable::fieldInt(const QString& fieldName) const {
    const Field f = d->fieldNamed(fieldName);
    const Row* row = d->visibleRow();
    if (row == nullptr)
        return 0;
    const Value& v = at(*row, f);
    if (const auto* number = std::get_if<int>(&v))
        return *number;
    const auto* text = std::get_if<QString>(&v);
    if (text == nullptr || text->isEmpty())
        return 0;
    bool ok = false;
    const int value = text->toInt(&ok);
    if (!ok || kindOf(f) == Kind::Day)
        d->fail(StoreTexts::tr("項目「%1」の値「%2」は整数ではありません。").arg(fieldName, *text));
    return value;
}

void MeasurementTable::setField(const QString& fieldName, const QString& text) {
    Value& v = d->pendingField(fieldName);
    const Field f = *fieldFor(fieldName);
    switch (kindOf(f)) {
    case Kind::Text:
        v = text;
        return;
    case Kind::Day: {
        if (text.isEmpty()) {
            v = std::monostate{};
            return;
        }
        const QDate date = QDate::fromString(text, kDateFormat);
        if (!date.isValid())
            d->refuseValue(StoreTexts::tr("「%1」は日付ではありません。").arg(text));
        setField(fieldName, date);
        return;
    }
    case Kind::Integer: {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            v = std::monostate{};
            return;
        }
        bool ok = false;
        const int value = trimmed.toInt(&ok);
        if (!ok)
            d->refuseValue(
                StoreTexts::tr("項目「%1」に「%2」は入りません。整数ではないか、大きすぎます。")
                    .arg(fieldName, text));
        v = value;
        return;
    }
    }
}

void MeasurementTable::setField(const QString& fieldName, const QDate& date) {
    Value& v = d->pendingField(fieldName);
    const Field f = *fieldFor(fieldName);
    if (!date.isValid()) {
        v = std::monostate{};
        return;
    }
    if (date.year() < 1 || date.year() > 9999)
        d->refuseValue(
            StoreTexts::tr("日付「%1」は扱える範囲の外です。").arg(date.toString(kDateFormat)));
    switch (kindOf(f)) {
    case Kind::Day:
        v = isoText(date);
        return;
    case Kind::Text:
        v = date.toString(kDateFormat);
        return;
    case Kind::Integer:
        d->fail(StoreTexts::tr("項目「%1」に日付は入りません。").arg(fieldName));
    }
}

void MeasurementTable::setField(const QString& fieldName, int value) {
    Value& v = d->pendingField(fieldName);
    switch (kindOf(*fieldFor(fieldName))) {
    case Kind::Integer:
        v = value;
        return;
    case Kind::Text:
        v = QString::number(value);
        return;
    case Kind::Day:
        d->fail(StoreTexts::tr("項目「%1」に整数は入りません。").arg(fieldName));
    }
}

void MeasurementTable::append() {
    d->requireBrowsing();
    d->pending = Row{};
    d->mode = Impl::Mode::Append;
}

void MeasurementTable::edit() {
    d->requireOpen();
    if (d->mode != Impl::Mode::Browse)
        return;
    if (!d->current)
        d->fail(StoreTexts::tr("修正する記録がありません。"));
    d->pending = *d->current;
    d->originalKey = *d->current;
    d->mode = Impl::Mode::Edit;
}

void MeasurementTable::post() {
    d->requireOpen();
    if (d->mode == Impl::Mode::Browse)
        d->fail(StoreTexts::tr("保存する記録がありません。"));
    d->requireWritable();
    Statements& sql = *d->sql;
    sqlite::Statement& s = d->mode == Impl::Mode::Append ? sql.insert : sql.update;
    for (int i = 0; i < kFieldCount; ++i)
        bindValue(s, i + 1, d->pending[static_cast<std::size_t>(i)]);
    if (d->mode == Impl::Mode::Edit)
        bindKey(s, kFieldCount + 1, d->originalKey);
    const int changed = change(*d->db, s);
    d->tableChanged();
    if (changed == 0)
        d->fail(StoreTexts::tr("修正する記録が見つかりません。"));
    d->mode = Impl::Mode::Browse;
    d->moveTo(std::move(d->pending));
    d->pending = Row{};
}

void MeasurementTable::cancel() {
    d->mode = Impl::Mode::Browse;
    d->pending = Row{};
}

void MeasurementTable::remove() {
    d->requireBrowsing();
    if (!d->current)
        d->fail(StoreTexts::tr("削除する記録がありません。"));
    d->requireWritable();
    const Row removed = *d->current;
    bindKey(d->sql->remove, 1, removed);
    const int changed = change(*d->db, d->sql->remove);
    d->tableChanged();
    if (changed == 0)
        d->fail(StoreTexts::tr("削除する記録が見つかりません。"));
    // The cursor moves on to the record after the removed one, or back when it was last.
    auto row = d->neighbour(removed, true);
    if (!row)
        row = d->neighbour(removed, false);
    d->moveTo(std::move(row));
}

bool MeasurementTable::isPending() const {
    return d->mode != Impl::Mode::Browse;
}

bool MeasurementTable::locate(const QString& name, const QDate& date, int code) {
    d->requireBrowsing();
    if (!date.isValid())
        return false;
    sqlite::Statement& s = d->sql->locate;
    s.bind(1, name);
    s.bind(2, isoText(date));
    s.bind(3, code);
    auto row = fetchOne(s);
    if (!row)
        return false;
    d->moveTo(std::move(row));
    return true;
}

QStringList MeasurementTable::distinctNames() const {
    d->requireOpen();
    // One indexed step per person instead of a pass over every reading.
    QStringList names;
    bool damageMet = false;
    auto nameFrom = [&](sqlite::Statement& s) -> std::optional<QString> {
        sqlite::StatementScope scope(s);
        if (!d->stepPast(s, damageMet))
            return std::nullopt;
        return s.columnText(0);
    };
    for (auto name = nameFrom(d->sql->firstName); name; name = nameFrom(d->sql->nextName)) {
        names.append(*name);
        d->sql->nextName.bind(1, *name);
    }
    if (!damageMet)
        return names;
    // The names past the damage, found from the last one back.
    QStringList fromTheEnd;
    damageMet = false;
    for (auto name = nameFrom(d->salvage->lastName);
         name && (names.isEmpty() || names.last().toUtf8() < name->toUtf8());
         name = nameFrom(d->salvage->priorName)) {
        fromTheEnd.prepend(*name);
        d->salvage->priorName.bind(1, *name);
    }
    return names + fromTheEnd;
}

std::vector<Measurement> MeasurementTable::readingsNewestFirst(const QString& name) const {
    std::vector<Measurement> readings;
    forEachReadingNewestFirst(name, [&readings](const Measurement& m) { readings.push_back(m); });
    return readings;
}

void MeasurementTable::forEachReadingNewestFirst(
    const QString& name, const std::function<void(const Measurement&)>& take) const {
    d->requireOpen();
    TextsByBytes<QString> comments(kCommentsKept);
    sqlite::Statement& s = d->sql->readings;
    sqlite::StatementScope scope(s);
    s.bind(1, name);
    // A person's readings fill the grid and the chart at once, so each row is read straight
    // into a Measurement: the name is the one asked for (the table compares it byte for
    // byte), the day is read from its digits. Empty fields read as toMeasurement reads them:
    // SQLite reads an empty number as 0 and an empty text as no bytes.
    Measurement m;
    m.name = name;
    const auto readRow = [&m, &comments](const sqlite::Statement& row) {
        const QByteArrayView day = row.columnUtf8(0);
        m.date = day.isEmpty() ? QDate() : dayOfIsoBytes(day);
        m.code = row.columnInt(1);
        m.systolic = row.columnInt(2);
        m.diastolic = row.columnInt(3);
        m.pulse = row.columnInt(4);
        const QByteArrayView comment = row.columnUtf8(5);
        m.comment =
            comment.isEmpty() ? QString() : comments.valueOf(comment, [](QByteArrayView bytes) {
                return QString::fromUtf8(bytes);
            });
    };
    bool damageMet = false;
    std::optional<StoredKey> oldestRead;
    while (d->stepPast(s, damageMet)) {
        readRow(s);
        if (d->damaged)
            oldestRead = StoredKey{{}, s.columnUtf8(0).toByteArray(), m.code};
        take(m);
    }
    if (!damageMet)
        return;
    // The older readings past the damage, read from the oldest on.
    std::vector<Measurement> older;
    sqlite::Statement& fromOldest = d->salvage->readingsOldestFirst;
    sqlite::StatementScope olderScope(fromOldest);
    fromOldest.bind(1, name);
    damageMet = false;
    while (d->stepPast(fromOldest, damageMet)) {
        if (oldestRead &&
            !(StoredKey{{}, fromOldest.columnUtf8(0).toByteArray(), fromOldest.columnInt(1)} <
              *oldestRead))
            break;
        readRow(fromOldest);
        older.push_back(m);
    }
    for (auto it = older.rbegin(); it != older.rend(); ++it)
        take(*it);
}

std::optional<Measurement> MeasurementTable::currentRecord() const {
    if (!d->current)
        return std::nullopt;
    return toMeasurement(*d->current);
}

void MeasurementTable::setBulkWork(bool on) {
    d->requireOpen();
    if (d->bulkWork == on)
        return;
    d->db->exec(on ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL",
                StoreTexts::tr("テーブルの設定を変えられません。"));
    d->bulkWork = on;
    d->framesBeforeCheckpoint = on ? kFramesBeforeCheckpointInBulk : kFramesBeforeCheckpoint;
}

bool MeasurementTable::isBulkWork() const {
    return d->bulkWork;
}

void MeasurementTable::flushToDisk() {
    d->requireOpen();
    if (d->ownedLog.isEmpty())
        return; // opened for reading only: nothing was written
    // Syncs the log before copying it, and the file after.
    const int rc = d->checkpoint(d->db->handle(), "main");
    if (rc != SQLITE_OK)
        d->db->fail(rc, StoreTexts::tr("変更をディスクに書き込めません。"));
}

void MeasurementTable::beginTransaction() {
    d->requireOpen();
    d->requireWritable();
    runOnce(d->sql->begin);
}

void MeasurementTable::commit() {
    d->requireOpen();
    runOnce(d->sql->commit);
    d->tableChanged();
}

void MeasurementTable::rollback() {
    d->requireOpen();
    d->tableChanged();
    runOnce(d->sql->rollback);
}

void MeasurementTable::insert(const Measurement& reading) {
    d->requireBrowsing();
    d->requireWritable();
    if (!reading.date.isValid())
        d->refuseValue(StoreTexts::tr("日付がありません。"));
    if (reading.date.year() < 1 || reading.date.year() > 9999)
        d->refuseValue(StoreTexts::tr("日付「%1」は扱える範囲の外です。")
                           .arg(reading.date.toString(kDateFormat)));
    // Readings of one person come in runs, so the name's bytes are made once per run.
    if (reading.name != d->insertedName) {
        d->insertedName = reading.name;
        d->insertedNameUtf8 = reading.name.toUtf8();
    }
    const std::array<char, 10> day = isoBytes(reading.date);
    const QByteArray comment = reading.comment.toUtf8();
    sqlite::Statement& s = d->sql->insert;
    {
        sqlite::StatementScope scope(s);
        s.bindUtf8(1, d->insertedNameUtf8);
        s.bindUtf8(2, QByteArrayView(day.data(), qsizetype(day.size())));
        s.bind(3, reading.code);
        s.bind(4, reading.systolic);
        s.bind(5, reading.diastolic);
        s.bind(6, reading.pulse);
        s.bindUtf8(7, comment);
        s.step();
    }
    d->tableChanged();
}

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
    bool damageMet = false;
    std::optional<StoredKey> lastVisited;
    while (d->stepPast(s, damageMet)) {
        if (d->damaged)
            lastVisited = storedKeyAt(s, 0);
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
    if (damageMet)
        d->recordsPastDamage(lastVisited, visit);
}

QString shownDayText(const QString& storedDay) {
    const QDate date = QDate::fromString(storedDay, Qt::ISODate);
    return date.isValid() ? date.toString(kDateFormat) : storedDay;
}

BulkWork::BulkWork(MeasurementTable& table)
    : table_(table)
    , wasOn_(table.isBulkWork()) {
    table_.setBulkWork(true);
}

BulkWork::~BulkWork() {
    try {
        table_.setBulkWork(wasOn_);
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

void BulkWork::makeDurable() {
    table_.flushToDisk();
}

TableTransaction::TableTransaction(MeasurementTable& table)
    : table_(table) {
    table_.beginTransaction();
}

TableTransaction::~TableTransaction() {
    if (done_)
        return;
    try {
        table_.rollback();
    } catch (const std::exception& e) {
        // A destructor may not throw; the failed rollback still must not pass unseen.
        qWarning("%s", e.what());
    }
}

void TableTransaction::commit() {
    table_.commit();
    done_ = true;
}

} // namespace tolvi
