/*
 * Builds a new table file from the rows that can still be read in a damaged one. salvageTable
 * recreates the schema in a temporary folder, then reads b-tree pages straight from the file:
 * PageFile gives bytes, PageWalk finds cells and decodes them to Records, ReadingsWriter tests,
 * stores and counts them. PageWalk's passes share one map of used pages, so their order matters:
 * free list, other trees, the readings' tree, then the pages left over. Where the file's layout
 * does not allow this, SQL reads the rows from both ends of the key order.
 */
#include "table_salvage.h"

#include "measurement.h"
#include "sqlite_db.h"
#include "store_error.h"
#include "store_texts.h"
#include "table_schema.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace tolvi {
namespace {

// One value of a stored record.
struct StoredValue {
    // Tells which field below holds the value: integer, real, or bytes for both Text and Blob. The
    // others keep their defaults.
    enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
};
using Record = std::vector<StoredValue>;

// Big-endian, as SQLite stores its numbers: bytes 01 00 give 256. Neither this nor be32 checks
// bounds, so callers must know that the bytes are there.
quint32 be16(const QByteArray& b, qsizetype at) {
    return quint32(quint8(b[at])) << 8 | quint8(b[at + 1]);
}
quint32 be32(const QByteArray& b, qsizetype at) {
    return be16(b, at) << 16 | be16(b, at + 2);
}

// A varint of SQLite's file format at `at`; nullopt when it runs past `end`.
std::optional<quint64> varint(const QByteArray& b, qsizetype& at, qsizetype end) {
    // Seven bits a byte, high bit set while more follow: 81 00 gives 1 * 128 + 0 = 128. `at` moves
    // past the bytes read, also when the result is nullopt.
    quint64 value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end)
            return std::nullopt;
        const quint8 byte = quint8(b[at++]);
        // The ninth byte gives all its eight bits, which makes 8 * 7 + 8 = 64 in total, and it
        // ends the number whatever its high bit says.
        if (i == 8)
            return value << 8 | byte;
        value = value << 7 | (byte & 0x7f);
        if ((byte & 0x80) == 0)
            return value;
    }
    return value;
}

// The values of a record's payload; nullopt when its header does not fit its body.
std::optional<Record> decodeRecord(const QByteArray& payload) {
    qsizetype at = 0;
    const auto headerSize = varint(payload, at, payload.size());
    // The header's size counts its own varint, so it cannot be less than the bytes just read. An
    // empty payload already fails in varint.
    if (!headerSize || *headerSize > quint64(payload.size()) || *headerSize < quint64(at))
        return std::nullopt;
    const qsizetype headerEnd = qsizetype(*headerSize);
    // Two cursors run side by side: `at` over the types in the header, `body` over the values that
    // follow it.
    qsizetype body = headerEnd;
    Record record;
    while (at < headerEnd) {
        const auto type = varint(payload, at, headerEnd);
        // The file format reserves types 10 and 11, so a record that has one is taken as damaged.
        if (!type || *type == 10 || *type == 11)
            return std::nullopt;
        static constexpr std::array<int, 10> sizes{0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
        // From 12 on, the type carries the length: 23 is text of (23 - 12) / 2 = 5 bytes, 24 a
        // blob of 6.
        const quint64 size = *type < 12 ? quint64(sizes[*type]) : (*type - 12) / 2;
        // `body` never passes the payload's end, so the subtraction cannot go below zero, and the
        // reads below stay inside the payload.
        if (size > quint64(payload.size() - body))
            return std::nullopt;
        StoredValue value;
        if (*type == 0) {
            value.kind = StoredValue::Kind::Null;
        } else if (*type <= 6 || *type == 8 || *type == 9) {
            value.kind = StoredValue::Kind::Integer;
            // Types 8 and 9 are the integers 0 and 1 themselves and take no bytes of the body.
            if (*type == 9)
                value.integer = 1;
            else if (*type != 8) {
                // The first byte carries the sign and the rest are added unsigned: FF FE gives -1
                // * 256 + 254 = -2.
                qint64 n = qint8(payload[body]);
                for (quint64 i = 1; i < size; ++i)
                    n = n * 256 + quint8(payload[body + qsizetype(i)]);
                value.integer = n;
            }
        } else if (*type == 7) {
            value.kind = StoredValue::Kind::Real;
            // The bits are put together from the highest byte down and then copied into the
            // double, so the result does not depend on the machine's byte order.
            quint64 bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = bits << 8 | quint8(payload[body + i]);
            std::memcpy(&value.real, &bits, sizeof bits);
        } else {
            value.kind = *type % 2 == 0 ? StoredValue::Kind::Blob : StoredValue::Kind::Text;
            value.bytes = payload.mid(body, qsizetype(size));
        }
        body += qsizetype(size);
        record.push_back(std::move(value));
    }
    return record;
}

// ReadingsWriter narrows integers to int when it binds them; a value outside that range must be
// refused here or it would be stored changed.
bool isInt(const StoredValue& v) {
    return v.kind == StoredValue::Kind::Integer && v.integer >= std::numeric_limits<int>::min() &&
           v.integer <= std::numeric_limits<int>::max();
}

// Whether a row's seven fields (name, day, code, three measures, comment) are a reading.
bool isReading(const std::array<const StoredValue*, 7>& f) {
    using Kind = StoredValue::Kind;
    if (f[0]->kind != Kind::Text || !QByteArrayView(f[0]->bytes).isValidUtf8())
        return false;
    // The length is tested before the dashes, since a shorter text has no byte at 4 or 7.
    const QByteArray& day = f[1]->bytes;
    if (f[1]->kind != Kind::Text || day.size() != 10 || day[4] != '-' || day[7] != '-')
        return false;
    // The date is written out again and compared, so a day passes only in the exact spelling the
    // table stores, not in another one that QDate would also accept.
    const QDate date = QDate::fromString(QString::fromLatin1(day), Qt::ISODate);
    if (!date.isValid() || date.year() < 1 ||
        QByteArray(day) != date.toString(Qt::ISODate).toLatin1())
        return false;
    if (!isInt(*f[2]))
        return false;
    // A measure may be missing, but one that is there must be a whole number; text or a real makes
    // the row no reading.
    for (int i = 3; i < 6; ++i)
        if (f[i]->kind != Kind::Null && !isInt(*f[i]))
            return false;
    return f[6]->kind == Kind::Null || f[6]->kind == Kind::Text;
}

// The pages of a table file read through the connection's own file, never a descriptor of
// ours (closing one would drop the locks SQLite holds on the file).
class PageFile {
public:
    // Any early return leaves valid_ false, and the caller then goes by SQL. The file pointer
    // belongs to the connection, so this object must not outlive it or close the file.
    explicit PageFile(sqlite3* db) {
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file_) != SQLITE_OK ||
            file_ == nullptr || file_->pMethods == nullptr) {
            file_ = nullptr;
            return;
        }
        const QByteArray header = read(0, 100);
        if (header.size() != 100 || !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
            return;
        // A size of 65536 does not fit the header's two bytes, so the format writes it as 1.
        pageSize_ = be16(header, 16) == 1 ? 65536 : be16(header, 16);
        const quint32 reserved = quint8(header[20]);
        const quint32 encoding = be32(header, 56);
        sqlite3_int64 size = 0;
        // Page sizes are powers of two from 512 up, and n & (n - 1) is zero only for a power of
        // two or zero. Encodings other than UTF-8 are refused because the text bytes are bound
        // later as UTF-8.
        if (pageSize_ < 512 || (pageSize_ & (pageSize_ - 1)) != 0 || reserved >= pageSize_ / 2 ||
            (encoding != 0 && encoding != SQLITE_UTF8) ||
            file_->pMethods->xFileSize(file_, &size) != SQLITE_OK)
            return;
        // Each page may keep some bytes at its end for extensions; cells and overflow data stop
        // before them. With 4096 and 32 reserved, 4064 are usable.
        usable_ = pageSize_ - reserved;
        // Counted from the file's real size, not from the header; a part of a page at the end is
        // dropped, so 10000 bytes at 4096 make 2 pages.
        pageCount_ = quint32(size / pageSize_);
        freelistTrunk_ = be32(header, 32);
        valid_ = true;
    }

    bool isValid() const { return valid_; }
    quint32 pageCount() const { return pageCount_; }
    quint32 usable() const { return usable_; }
    quint32 freelistTrunk() const { return freelistTrunk_; }
    // Pages are numbered from 1. Zero, which ends a chain of pages in the format, therefore never
    // exists, and loops that test this stop there.
    bool exists(quint64 page) const { return page >= 1 && page <= pageCount_; }

    // The page's bytes up to its usable size; empty when it cannot be read.
    QByteArray page(quint64 number) const {
        if (!exists(number))
            return {};
        // Page 3 of a file with 4096-byte pages starts at 2 * 4096 = 8192.
        QByteArray bytes = read(sqlite3_int64(number - 1) * pageSize_, int(pageSize_));
        bytes.truncate(usable_);
        return bytes;
    }

private:
    // Goes past SQLite's page cache and its log, so it sees only what is in the main file. A short
    // read is not SQLITE_OK and gives an empty array too.
    QByteArray read(sqlite3_int64 offset, int size) const {
        QByteArray bytes(size, '\0');
        if (file_->pMethods->xRead(file_, bytes.data(), size, offset) != SQLITE_OK)
            return {};
        return bytes;
    }

    sqlite3_file* file_ = nullptr;
    bool valid_ = false;
    quint32 pageSize_ = 0;
    quint32 usable_ = 0;
    quint32 pageCount_ = 0;
    quint32 freelistTrunk_ = 0;
};

// The flag byte that opens a b-tree page's header. Interior pages have a 12-byte header, ending in
// the number of the rightmost child; leaves have 8 bytes.
constexpr quint8 kInteriorIndex = 0x02;
constexpr quint8 kInteriorTable = 0x05;
constexpr quint8 kLeafIndex = 0x0a;
constexpr quint8 kLeafTable = 0x0d;

// The b-tree pages of the file: which belong where, and the records on a page of an index
// tree (the kind a table without rowid is stored as).
class PageWalk {
public:
    // One slot more than there are pages, so a page number is its own index and slot 0 stays idle.
    // The PageFile is held by reference and must outlive the walk.
    explicit PageWalk(const PageFile& file)
        : file_(file)
        , used_(file.pageCount() + 1, false) {}

    // A page that does not exist counts as used: callers stop at it just as at one seen before,
    // and used_ is not indexed outside its range.
    bool isUsed(quint64 page) const { return !file_.exists(page) || used_[page]; }

    // Free pages can still hold deleted records. Unless they are marked before the pages left over
    // are searched, those records would come back as readings.
    void markFreelist() {
        quint64 trunk = file_.freelistTrunk();
        // The used mark also ends a damaged list that leads back into itself.
        while (file_.exists(trunk) && !used_[trunk]) {
            used_[trunk] = true;
            const QByteArray page = file_.page(trunk);
            if (page.size() < 8)
                return;
            const quint32 leaves = be32(page, 4);
            // A trunk page holds the next trunk's number, a count and then the leaves' numbers
            // from byte 8. The count may be damaged, so the page's end bounds it: 4096 usable
            // bytes give at most 1022 leaves.
            for (quint32 i = 0; i < leaves && 8 + 4 * qsizetype(i) + 4 <= page.size(); ++i) {
                const quint32 leaf = be32(page, 8 + 4 * qsizetype(i));
                if (file_.exists(leaf))
                    used_[leaf] = true;
            }
            trunk = be32(page, 0);
        }
    }

    // Marks every page a tree reaches from `root`; with `take`, hands each record of an
    // index tree's cells to it (nullopt for a cell that cannot be read).
    void walkTree(quint64 root,
                  const std::function<void(const std::optional<Record>&)>& take = {}) {
        // A stack of its own instead of recursion, so a damaged, very deep tree cannot exhaust the
        // call stack. Records do not come out in key order.
        std::vector<quint64> pending{root};
        while (!pending.empty()) {
            const quint64 number = pending.back();
            pending.pop_back();
            if (isUsed(number))
                continue;
            const QByteArray page = file_.page(number);
            // The first page starts with the file's 100-byte header and its b-tree header follows;
            // cell offsets still count from the start of the page.
            const qsizetype h = number == 1 ? 100 : 0;
            if (page.size() < h + 12)
                continue;
            const quint8 type = quint8(page[h]);
            if (type != kInteriorIndex && type != kInteriorTable && type != kLeafIndex &&
                type != kLeafTable)
                continue; // damaged: what it held is looked for among the pages left over
            used_[number] = true;
            const bool interior = type == kInteriorIndex || type == kInteriorTable;
            // The rightmost child stands in the page header, not in a cell, and would be missed by
            // the loop over the cells.
            if (interior)
                pending.push_back(be32(page, h + 8));
            forEachCell(page, h, [&](qsizetype cell, qsizetype end) {
                // An interior cell starts with its left child's number. For a cell that could not
                // be found, `cell` equals `end`, so no child is pushed.
                if (interior && cell + 4 <= end)
                    pending.push_back(be32(page, cell));
                // In an index tree the interior cells hold records of their own, not just copies
                // of keys, so reading the leaves alone would lose rows.
                if (take && (type == kInteriorIndex || type == kLeafIndex))
                    take(cellRecord(page, cell + (interior ? 4 : 0), end));
            });
        }
    }

    // Hands the records of every page no tree and no free list holds that is a page of an
    // index tree: the pages damage cut off from their tree.
    void forEachRecordLeftOver(const std::function<void(const std::optional<Record>&)>& take) {
        // Must run after the free list and the trees are marked. It starts at 2 because page 1
        // belongs to the schema. Children need no following: an interior page's children that are
        // still unmarked come up in this loop themselves.
        for (quint64 number = 2; number <= file_.pageCount(); ++number) {
            if (used_[number])
                continue;
            const QByteArray page = file_.page(number);
            if (page.size() < 12)
                continue;
            const quint8 type = quint8(page[0]);
            if (type != kInteriorIndex && type != kLeafIndex)
                continue;
            // Marked before its cells are read, so that a damaged overflow chain cannot lead back
            // into this page.
            used_[number] = true;
            forEachCell(page, 0, [&](qsizetype cell, qsizetype end) {
                take(cellRecord(page, cell + (type == kInteriorIndex ? 4 : 0), end));
            });
        }
    }

private:
    // Calls `visit` with each cell's offset and the end of the page's usable bytes.
    void forEachCell(const QByteArray& page, qsizetype h,
                     const std::function<void(qsizetype, qsizetype)>& visit) const {
        const quint8 type = quint8(page[h]);
        const bool interior = type == kInteriorIndex || type == kInteriorTable;
        // The array of two-byte cell offsets follows the header. On a leaf with 3 cells and h = 0
        // it takes bytes 8 to 13, and no cell can start before 14.
        const qsizetype pointers = h + (interior ? 12 : 8);
        const quint32 cells = be16(page, h + 3);
        const qsizetype end = page.size();
        for (quint32 i = 0; i < cells; ++i) {
            const qsizetype at = pointers + 2 * qsizetype(i);
            // The cell count runs past the page, so the remaining entries are not cells at all and
            // are not counted.
            if (at + 2 > end)
                return;
            const qsizetype cell = be16(page, at);
            if (cell < pointers + 2 * qsizetype(cells) || cell >= end) {
                visit(end, end); // a cell that cannot be found: counted, not read
                continue;
            }
            visit(cell, end);
        }
    }

    // The record of an index-tree cell whose payload size starts at `at`, its overflow pages
    // followed (and marked).
    std::optional<Record> cellRecord(const QByteArray& page, qsizetype at, qsizetype end) {
        const auto size = varint(page, at, end);
        // A size above the limit is taken as damage, before anything is gathered for it.
        if (!size || *size > 1'000'000'000)
            return std::nullopt;
        const qint64 u = file_.usable();
        // How much of a payload stays on the page, by the format's rule. With u = 4096, maxLocal
        // is 1002 and minLocal 489. A total of 5000 gives k = 489 + 4511 % 4092 = 908, which fits,
        // and the other 4092 bytes fill one overflow page. A total of 2000 gives k = 2000, too
        // much, so 489 stay.
        const qint64 maxLocal = (u - 12) * 64 / 255 - 23;
        const qint64 minLocal = (u - 12) * 32 / 255 - 23;
        const qint64 total = qint64(*size);
        qint64 local = total;
        if (total > maxLocal) {
            const qint64 k = minLocal + (total - minLocal) % (u - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        // When part of the payload lies elsewhere, four bytes with the first overflow page's
        // number follow the local part and must fit as well.
        if (at + local + (local < total ? 4 : 0) > end)
            return std::nullopt;
        QByteArray payload = page.mid(at, qsizetype(local));
        if (local < total) {
            quint64 next = be32(page, at + local);
            // The known total ends the loop, not the zero that closes a chain. A chain that ends
            // early, loops or enters a page already claimed meets isUsed, and the record is given
            // up.
            while (payload.size() < total) {
                if (isUsed(next))
                    return std::nullopt;
                used_[next] = true;
                const QByteArray overflow = file_.page(next);
                if (overflow.size() < 8)
                    return std::nullopt;
                // An overflow page has four bytes for the next page's number and then data; the
                // last one is taken only as far as the payload still needs.
                payload +=
                    overflow.mid(4, qsizetype(std::min<qint64>(u - 4, total - payload.size())));
                next = be32(overflow, 0);
            }
        }
        return decodeRecord(payload);
    }

    const PageFile& file_;
    std::vector<bool> used_;
};

// Where each of the seven fields lies in the table's stored records: a table without rowid
// stores its key's columns first, in the key's order, then the others as declared.
struct RecordLayout {
    std::array<int, 7> at{};
    int columns = 0;
};

// A table declared a, b, c with the key (c, a) is stored as c, a, b. The result is nullopt when
// one of the seven columns is missing.
std::optional<RecordLayout> layoutOf(sqlite::Database& db) {
    const QString context = StoreTexts::tr("テーブルを読めません。");
    sqlite::Statement info(db, "SELECT name, pk FROM pragma_table_info(?1) ORDER BY cid", context);
    info.bind(1, QString::fromUtf8(schema::kTable));
    QStringList keyed;
    QStringList others;
    std::vector<std::pair<int, QString>> key;
    while (info.step()) {
        // pk is the column's place within the key, counted from 1, and 0 for a column outside it.
        // Sorting the pairs by it puts the key's columns into key order.
        const int pk = info.columnInt(1);
        if (pk > 0)
            key.emplace_back(pk, info.columnText(0));
        else
            others.append(info.columnText(0));
    }
    info.reset();
    std::sort(key.begin(), key.end());
    for (const auto& k : key)
        keyed.append(k.second);
    const QStringList stored = keyed + others;
    RecordLayout layout;
    layout.columns = int(stored.size());
    const std::array<const QString*, 7> fields{&field::name,     &field::date,      &field::code,
                                               &field::systolic, &field::diastolic, &field::pulse,
                                               &field::comment};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        layout.at[i] = int(stored.indexOf(*fields[i]));
        if (layout.at[i] < 0)
            return std::nullopt;
    }
    return layout;
}

// A quote inside the name is doubled, so a"b becomes "a""b" and any table name stays a single
// identifier in the SQL.
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Runs one statement of the damaged file's own schema in the new file: only a CREATE of a
// table or an index, only its first statement.
void createLike(sqlite::Database& target, const QString& sql) {
    // Virtual tables are listed in the schema as tables too, but their text starts with CREATE
    // VIRTUAL TABLE, so they are passed over here.
    const QString start = sql.trimmed().left(40).toUpper();
    if (!start.startsWith(QLatin1String("CREATE TABLE")) &&
        !start.startsWith(QLatin1String("CREATE INDEX")) &&
        !start.startsWith(QLatin1String("CREATE UNIQUE INDEX")))
        return;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // Failure is not reported: an object whose text is damaged is simply absent from the new file,
    // and the others are still made.
    if (sqlite3_prepare_v2(target.handle(), utf8.constData(), int(utf8.size()), &statement,
                           nullptr) == SQLITE_OK)
        sqlite3_step(statement);
    sqlite3_finalize(statement);
}

// Copies a table other than the readings' as far as SQL can read it.
void copyTableRows(sqlite::Database& source, sqlite::Database& target, const QString& table) {
    const QByteArray select = (QStringLiteral("SELECT * FROM ") + quoted(table)).toUtf8();
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    if (sqlite3_prepare_v2(source.handle(), select.constData(), -1, &read, nullptr) == SQLITE_OK) {
        const int columns = sqlite3_column_count(read);
        QStringList marks;
        for (int i = 1; i <= columns; ++i)
            marks.append(QStringLiteral("?%1").arg(i));
        // For a table t of two columns this is INSERT OR IGNORE INTO "t" VALUES (?1,?2). It cannot
        // be prepared when createLike did not make the table, and then nothing is copied.
        const QByteArray insert =
            (QStringLiteral("INSERT OR IGNORE INTO ") + quoted(table) +
             QStringLiteral(" VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'))
                .toUtf8();
        if (sqlite3_prepare_v2(target.handle(), insert.constData(), -1, &write, nullptr) ==
            SQLITE_OK) {
            // An error ends the loop just as the last row does, so the rows before the damage are
            // kept.
            while (sqlite3_step(read) == SQLITE_ROW) {
                for (int i = 0; i < columns; ++i)
                    sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
                sqlite3_step(write);
                sqlite3_reset(write);
            }
        }
    }
    sqlite3_finalize(write);
    sqlite3_finalize(read);
}

// Stores the rows that are readings into the new file's table, counting the others.
class ReadingsWriter {
public:
    // The statement is prepared here, so the readings' table must already exist in the target,
    // which has to outlive the writer.
    ReadingsWriter(sqlite::Database& target, const RecordLayout& layout)
        : layout_(layout)
        , insert_(target,
                  "INSERT OR IGNORE INTO 血圧表 (氏名, 年月日, 回数, 最高血圧, 最低血圧, 脈拍, "
                  "コメント) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                  StoreTexts::tr("読める記録を写せません。"))
        , target_(target) {}

    // `ofTheTable`: the record comes from the readings' own tree, so even a record that cannot
    // be read was a row; a record on a page left over counts only when it has the table's
    // shape.
    void take(const std::optional<Record>& record, bool ofTheTable) {
        if (!record || int(record->size()) > layout_.columns) {
            if (ofTheTable)
                ++leftOut;
            return;
        }
        const StoredValue null;
        std::array<const StoredValue*, 7> fields{};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int at = layout_.at[i];
            // SQLite leaves older rows short when a column is added to a table later; the columns
            // missing at the end are read as NULL.
            fields[i] = at < int(record->size()) ? &(*record)[std::size_t(at)] : &null;
        }
        // Index pages of other tables can be left over as well. Without their tree to tell them
        // apart, the exact number of columns is the first test.
        if (!ofTheTable && int(record->size()) != layout_.columns)
            return;
        if (!isReading(fields)) {
            ++leftOut;
            return;
        }
        sqlite::StatementScope scope(insert_);
        for (int i = 0; i < 7; ++i) {
            const StoredValue& v = *fields[std::size_t(i)];
            // isReading has let only NULL, integers within int and text through, so the cast loses
            // nothing and the last branch gets text.
            if (v.kind == StoredValue::Kind::Null)
                insert_.bindNull(i + 1);
            else if (v.kind == StoredValue::Kind::Integer)
                insert_.bind(i + 1, int(v.integer));
            else
                insert_.bindUtf8(i + 1, v.bytes);
        }
        insert_.step();
        // A key already stored makes the insert change 0 rows, so a record met twice counts
        // neither as kept nor as left out.
        kept += sqlite3_changes(target_.handle());
    }

    qint64 kept = 0;
    qint64 leftOut = 0;

private:
    RecordLayout layout_;
    sqlite::Statement insert_;
    sqlite::Database& target_;
};

// Brings a column read by SQL into the same form as one decoded from a page, so that one test
// serves both ways. NULL falls to the default branch and keeps the initial kind.
StoredValue valueOf(sqlite3_stmt* s, int column) {
    StoredValue v;
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER:
        v.kind = StoredValue::Kind::Integer;
        v.integer = sqlite3_column_int64(s, column);
        break;
    case SQLITE_FLOAT:
        v.kind = StoredValue::Kind::Real;
        v.real = sqlite3_column_double(s, column);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        v.kind = sqlite3_column_type(s, column) == SQLITE_TEXT ? StoredValue::Kind::Text
                                                               : StoredValue::Kind::Blob;
        // The pointer is asked for before the length, the order SQLite advises. An empty blob
        // gives a null pointer and 0, which makes an empty array.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(s, column));
        v.bytes = QByteArray(data, sqlite3_column_bytes(s, column));
        break;
    }
    default:
        break;
    }
    return v;
}

// When the pages cannot be read one by one: the rows SQL reads from each end of the key
// order up to the damage.
void salvageBySql(sqlite::Database& source, ReadingsWriter& writer) {
    // If of ten rows the sixth cannot be read, the first pass gives 1 to 5 and the second 10 down
    // to 7.
    for (const char* order : {"ASC", "DESC"}) {
        const QByteArray sql = QByteArray("SELECT 氏名, 年月日, 回数, 最高血圧, 最低血圧, 脈拍, "
                                          "コメント FROM 血圧表 ORDER BY 氏名 ") +
                               order + ", 年月日 " + order + ", 回数 " + order;
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(source.handle(), sql.constData(), -1, &read, nullptr) == SQLITE_OK) {
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
                Record record;
                for (int i = 0; i < 7; ++i)
                    record.push_back(valueOf(read, i));
                writer.take(record, true);
            }
            // Only a pass that reached the end returns here; one stopped by an error, or never
            // prepared, goes on to the other direction.
            if (rc == SQLITE_DONE) {
                sqlite3_finalize(read);
                return; // read to the end: nothing is left for the other end
            }
        }
        sqlite3_finalize(read);
    }
}

} // namespace

// The result owns the temporary folder, and the new file is deleted with it, so the caller must
// keep the result for as long as it uses the file. Throws StoreError when there is no folder or
// the table lacks an expected column.
SalvagedTable salvageTable(sqlite::Database& damaged) {
    const QString context = StoreTexts::tr("読める記録を写せません。");
    SalvagedTable salvaged;
    salvaged.folder = std::make_unique<QTemporaryDir>();
    if (!salvaged.folder->isValid())
        throw StoreError((damaged.path() + QStringLiteral(": ") +
                          sentences(context, salvaged.folder->errorString()))
                             .toStdString());
    salvaged.file = salvaged.folder->filePath(QStringLiteral("salvaged.db"));
    // A file of a log-mode table with a log holds its newest pages only once they are
    // copied in; only a private copy is ever opened so that it can be.
    if (!damaged.isReadOnly()) {
        // A failed checkpoint does not end the salvage: the pages already in the main file are
        // still worth reading.
        try {
            damaged.exec("PRAGMA wal_checkpoint(TRUNCATE)", context);
        } catch (const StoreError&) {
        }
    }

    struct Tree {
        QString name;
        QString sql;
        qint64 root = 0;
        bool isTable = false;
    };
    std::vector<Tree> trees;
    int version = 0;
    {
        // In descending order 'table' comes before 'index', so each table is created before the
        // indexes that refer to it.
        sqlite::Statement schema(damaged,
                                 "SELECT name, sql, rootpage, type = 'table' FROM sqlite_master"
                                 " WHERE type IN ('table', 'index') ORDER BY type DESC",
                                 context);
        while (schema.step())
            trees.push_back(Tree{schema.columnText(0), schema.columnText(1), schema.columnInt64(2),
                                 schema.columnInt(3) != 0});
        schema.reset();
        sqlite::Statement userVersion(damaged, "PRAGMA user_version", context);
        userVersion.step();
        version = userVersion.columnInt(0);
    }
    const std::optional<RecordLayout> layout = layoutOf(damaged);
    if (!layout)
        throw StoreError((damaged.path() + QStringLiteral(": ") +
                          sentences(context, StoreTexts::tr("血圧表の項目またはキーが違います。")))
                             .toStdString());

    sqlite::Database target(damaged.path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            salvaged.file);
    // Names starting with sqlite_ are reserved: SQLite makes those objects itself and refuses a
    // CREATE for them. Automatic indexes also have no SQL text.
    for (const Tree& tree : trees)
        if (!tree.sql.isEmpty() && !tree.name.startsWith(QLatin1String("sqlite_")))
            createLike(target, tree.sql);
    target.exec(QByteArray("PRAGMA user_version = " + QByteArray::number(version)).constData(),
                context);
    // All rows go in under one transaction, which spares a sync to disk for each insert and leaves
    // no half-filled tables if an error is thrown on the way.
    target.exec("BEGIN", context);
    ReadingsWriter writer(target, *layout);
    const QString readings = QString::fromUtf8(schema::kTable);
    // Stays 0 when the schema has no such entry; page 0 does not exist, so the SQL way is then
    // taken.
    qint64 readingsRoot = 0;
    for (const Tree& tree : trees)
        if (tree.name == readings)
            readingsRoot = tree.root;

    // Made after the checkpoint, because the page count is fixed here from the file's size at this
    // moment.
    PageFile file(damaged.handle());
    if (file.isValid() && file.exists(quint64(readingsRoot))) {
        PageWalk walk(file);
        walk.markFreelist();
        walk.walkTree(1);
        // These trees are walked only to mark their pages; otherwise the index pages of other
        // tables would be searched as left over. Entries with root 0, such as virtual tables, have
        // no pages.
        for (const Tree& tree : trees)
            if (tree.name != readings && tree.root > 0)
                walk.walkTree(quint64(tree.root));
        walk.walkTree(quint64(readingsRoot),
                      [&writer](const std::optional<Record>& r) { writer.take(r, true); });
        walk.forEachRecordLeftOver(
            [&writer](const std::optional<Record>& r) { writer.take(r, false); });
    } else {
        // Reached when the header does not pass PageFile's tests or the readings' root lies
        // outside the file.
        salvageBySql(damaged, writer);
    }
    for (const Tree& tree : trees)
        if (tree.isTable && tree.name != readings &&
            !tree.name.startsWith(QLatin1String("sqlite_")))
            copyTableRows(damaged, target, tree.name);
    target.exec("COMMIT", context);
    // The counts are handed over even when no row was kept; judging whether the result is of use
    // is left to the caller.
    salvaged.kept = writer.kept;
    salvaged.leftOut = writer.leftOut;
    return salvaged;
}

} // namespace tolvi
