#include "log_owner.h"

#include "saved_file.h"
#include "sqlite_db.h"
#include "store_error.h"
#include "store_texts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvi::log_owner {
namespace {

constexpr qint64 kWalHeaderSize = 32;
constexpr qint64 kWalFrameHeaderSize = 24;
const QByteArray kFirstLine = QByteArrayLiteral("tolvi log owner 2");

// SQLite's locks on POSIX: every connection holds a read lock on the shared range of the
// table file, and on the index's "DMS" byte while it has the index mapped.
constexpr off_t kSharedLockFirst = 0x40000000 + 2;
constexpr off_t kSharedLockSize = 510;
constexpr off_t kIndexDmsByte = 128;
// The index's header, as the index keeps it: two copies of 48 bytes, then the checkpoint
// record whose first field is how many frames have been copied into the table file.
constexpr int kIndexHeaderSize = 48;
constexpr int kIndexSaltsAt = 32;
constexpr int kIndexIsInitAt = 12;
constexpr int kIndexBackfillAt = 96;
constexpr int kIndexBytesNeeded = 100;
constexpr int kIndexRegionSize = 32768;

quint32 bigEndian32(const char* bytes) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<quint8>(bytes[i]);
    return value;
}

// The salts of a log whose first 32 bytes are `header` and whose size is `size`, as hex;
// empty when the log holds no frame that could be replayed.
QByteArray saltsOfHeader(const QByteArray& header, qint64 size) {
    if (header.size() < kWalHeaderSize)
        return {};
    const quint32 magic = bigEndian32(header.constData());
    if (magic != 0x377f0682 && magic != 0x377f0683)
        return {};
    const qint64 pageSize = bigEndian32(header.constData() + 8);
    if (size < kWalHeaderSize + kWalFrameHeaderSize + pageSize)
        return {};
    return header.mid(16, 8).toHex();
}

// How many frames of the log with these salts the index says are in the table file; 0
// when the index does not describe that log.
qint64 backfillOfIndex(const char* index, const QByteArray& salts) {
    if (std::memcmp(index, index + kIndexHeaderSize, kIndexHeaderSize) != 0 ||
        index[kIndexIsInitAt] != 1)
        return 0;
    // The index keeps the salts as native numbers, the log as big-endian bytes.
    std::array<quint32, 2> numbers{};
    std::memcpy(numbers.data(), index + kIndexSaltsAt, sizeof numbers);
    QByteArray bytes;
    for (const quint32 n : numbers) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(static_cast<char>((n >> shift) & 0xff));
    }
    if (bytes.toHex() != salts)
        return 0;
    quint32 backfill = 0;
    std::memcpy(&backfill, index + kIndexBackfillAt, sizeof backfill);
    return backfill;
}

// Plain reads, only while no connection of this process has the table open.
QByteArray readHead(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(size);
}

QByteArray logSaltsOfFile(const QString& tablePath) {
    const QString path = logPath(tablePath);
    return saltsOfHeader(readHead(path, kWalHeaderSize), QFileInfo(path).size());
}

qint64 backfillOfIndexFile(const QString& tablePath, const QByteArray& salts) {
    const QByteArray index = readHead(indexPath(tablePath), kIndexBytesNeeded);
    return index.size() < kIndexBytesNeeded ? 0 : backfillOfIndex(index.constData(), salts);
}

// Through the connection: the log's file and the mapped index, as SQLite has them open.
sqlite3_file* logFileOf(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr)
        return nullptr;
    return file;
}

qint64 backfillThrough(sqlite3* db, const QByteArray& salts) {
    sqlite3_file* table = nullptr;
    if (salts.isEmpty() ||
        sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &table) != SQLITE_OK ||
        table == nullptr || table->pMethods == nullptr || table->pMethods->iVersion < 2 ||
        table->pMethods->xShmMap == nullptr)
        return 0;
    volatile void* region = nullptr;
    if (table->pMethods->xShmMap(table, 0, kIndexRegionSize, 0, &region) != SQLITE_OK ||
        region == nullptr)
        return 0;
    std::array<char, kIndexBytesNeeded> copy{};
    std::memcpy(copy.data(), const_cast<void*>(region), copy.size());
    return backfillOfIndex(copy.data(), salts);
}

struct Identity {
    qint64 device = -1;
    qint64 inode = -1;
    qint64 size = -1;
    QByteArray modified;
    bool operator==(const Identity&) const = default;
};

QByteArray timeText(const timespec& time) {
    return QByteArray::number(static_cast<qint64>(time.tv_sec)) + '.' +
           QByteArray::number(static_cast<qint64>(time.tv_nsec));
}

Identity tableIdentity(const QString& tablePath) {
    struct stat info {};
    if (::stat(QFile::encodeName(tablePath).constData(), &info) != 0)
        return {};
    return Identity{static_cast<qint64>(info.st_dev), static_cast<qint64>(info.st_ino),
                    static_cast<qint64>(info.st_size), timeText(info.st_mtim)};
}

struct Owner {
    bool checkpointing = false;
    QByteArray salts;
    qint64 backfilled = 0;
    Identity table;
};

std::optional<Owner> readOwner(const QString& tablePath) {
    const QList<QByteArray> lines = readHead(ownerPath(tablePath), 4096).split('\n');
    if (lines.isEmpty() || lines.first() != kFirstLine)
        return std::nullopt;
    Owner owner;
    bool hasState = false;
    bool numbersRead = true;
    const auto number = [&numbersRead](const QByteArray& text) {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        numbersRead = numbersRead && ok;
        return value;
    };
    for (const QByteArray& line : lines) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = line.left(space);
        const QByteArray value = line.mid(space + 1);
        if (key == "state") {
            hasState = value == "settled" || value == "checkpointing";
            owner.checkpointing = value == "checkpointing";
        } else if (key == "salts") {
            owner.salts = value;
        } else if (key == "backfilled") {
            owner.backfilled = number(value);
        } else if (key == "device") {
            owner.table.device = number(value);
        } else if (key == "inode") {
            owner.table.inode = number(value);
        } else if (key == "size") {
            owner.table.size = number(value);
        } else if (key == "modified") {
            owner.table.modified = value;
        }
    }
    // A torn file (a crash while it was written) says nothing.
    if (!hasState || !numbersRead || owner.table.size < 0 || owner.table.modified.isEmpty())
        return std::nullopt;
    return owner;
}

void writeOwner(const QString& tablePath, bool checkpointing, const QByteArray& salts,
                qint64 backfilled) {
    const Identity table = tableIdentity(tablePath);
    QByteArray text = kFirstLine + '\n';
    text += QByteArrayLiteral("state ") + (checkpointing ? "checkpointing" : "settled") + '\n';
    text += QByteArrayLiteral("salts ") + salts + '\n';
    text += QByteArrayLiteral("backfilled ") + QByteArray::number(backfilled) + '\n';
    text += QByteArrayLiteral("device ") + QByteArray::number(table.device) + '\n';
    text += QByteArrayLiteral("inode ") + QByteArray::number(table.inode) + '\n';
    text += QByteArrayLiteral("size ") + QByteArray::number(table.size) + '\n';
    text += QByteArrayLiteral("modified ") + table.modified + '\n';
    const QString path = ownerPath(tablePath);
    QSaveFile file(path);
    QString why;
    if (!file.open(QIODevice::WriteOnly))
        why = file.errorString();
    else if (file.write(text) != text.size())
        why = file.errorString();
    if (why.isEmpty())
        why = commitWhenOnDisk(file);
    if (!why.isEmpty())
        throw StoreError(
            (path + QStringLiteral(": ") + sentences(StoreTexts::tr("書き込めません。"), why))
                .toStdString());
}

bool isLocked(const QString& path, off_t first, off_t length) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = first;
    lock.l_len = length;
    const bool locked = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

} // namespace

QString logPath(const QString& tablePath) {
    return tablePath + QStringLiteral("-wal");
}

QString ownerPath(const QString& tablePath) {
    return tablePath + QStringLiteral("-wal.owner");
}

QString indexPath(const QString& tablePath) {
    return tablePath + QStringLiteral("-shm");
}

bool otherProcessHasTableOpen(const QString& tablePath) {
    // Asking needs descriptors of our own on the table and its index; while a connection of
    // this process holds them that would drop its locks, so the answer is then "maybe".
    if (sqlite::isOpenInThisProcess(tablePath))
        return true;
    return isLocked(tablePath, kSharedLockFirst, kSharedLockSize) ||
           isLocked(indexPath(tablePath), kIndexDmsByte, 1);
}

Verdict judgeLog(const QString& tablePath) {
    if (sqlite::isOpenInThisProcess(tablePath))
        return Verdict::InUse;
    const QByteArray salts = logSaltsOfFile(tablePath);
    if (salts.isEmpty())
        return Verdict::NoLog;
    if (otherProcessHasTableOpen(tablePath))
        return Verdict::InUse;
    const std::optional<Owner> owner = readOwner(tablePath);
    // Another log than the one recorded was started by a program that keeps no record.
    if (!owner || owner->salts != salts)
        return Verdict::Unknown;
    // A checkpoint cut short leaves a half-written table whose only repair is this log.
    if (owner->checkpointing || owner->table == tableIdentity(tablePath))
        return Verdict::Belongs;
    // The file changed under this very log: a checkpoint by another program (the index
    // then counts more frames copied than recorded), or another file put in its place.
    if (backfillOfIndexFile(tablePath, salts) > owner->backfilled)
        return Verdict::Belongs;
    return Verdict::Foreign;
}

QString moveLogAside(const QString& tablePath) {
    const QString log = logPath(tablePath);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = log + QStringLiteral(".stale-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = log + QStringLiteral(".stale-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(log, aside))
        throw StoreError((log + QStringLiteral(": ") +
                          StoreTexts::tr("テーブルのものではない変更記録ですが、"
                                         "移すことができません。"))
                             .toStdString());
    // The shared-memory index describes the old log; SQLite rebuilds it for the new one.
    QFile::remove(indexPath(tablePath));
    QFile::remove(ownerPath(tablePath));
    return aside;
}

QByteArray logSalts(sqlite3* db) {
    sqlite3_file* log = logFileOf(db);
    if (log == nullptr)
        return {};
    sqlite3_int64 size = 0;
    if (log->pMethods->xFileSize(log, &size) != SQLITE_OK || size < kWalHeaderSize)
        return {};
    QByteArray header(kWalHeaderSize, '\0');
    if (log->pMethods->xRead(log, header.data(), kWalHeaderSize, 0) != SQLITE_OK)
        return {};
    return saltsOfHeader(header, size);
}

void recordSettled(sqlite3* db, const QString& tablePath, qint64 backfilled) {
    const QByteArray salts = logSalts(db);
    writeOwner(tablePath, false, salts, std::max(backfilled, backfillThrough(db, salts)));
}

void recordCheckpointing(sqlite3* db, const QString& tablePath) {
    const QByteArray salts = logSalts(db);
    writeOwner(tablePath, true, salts, backfillThrough(db, salts));
}

void recordSettledAfterClose(const QString& tablePath) {
    if (sqlite::isOpenInThisProcess(tablePath))
        return; // the connection still open records for itself
    const QByteArray salts = logSaltsOfFile(tablePath);
    writeOwner(tablePath, false, salts, backfillOfIndexFile(tablePath, salts));
}

void forget(const QString& tablePath) {
    QFile::remove(ownerPath(tablePath));
}

} // namespace tolvi::log_owner
