#include "log_owner.h"

#include "store_error.h"
#include "store_texts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace tolvi::log_owner {
namespace {

constexpr qsizetype kWalHeaderSize = 32;
constexpr qsizetype kWalFrameHeaderSize = 24;
const QByteArray kFirstLine = QByteArrayLiteral("tolvi log owner 1");

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
    quint32 value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<quint8>(bytes[at + i]);
    return value;
}

QByteArray readHead(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(size);
}

struct Identity {
    qint64 size = -1;
    QByteArray firstPageHash;
    bool operator==(const Identity&) const = default;
};

// The table file's size and a hash of its first page (its header and schema root).
Identity tableIdentity(const QString& tablePath) {
    Identity identity;
    identity.size = QFileInfo(tablePath).size();
    const QByteArray header = readHead(tablePath, 100);
    qint64 pageSize = 4096;
    if (header.size() >= 18) {
        const int stored = (static_cast<quint8>(header[16]) << 8) | static_cast<quint8>(header[17]);
        pageSize = stored == 1 ? 65536 : std::max(stored, 512);
    }
    identity.firstPageHash =
        QCryptographicHash::hash(readHead(tablePath, pageSize), QCryptographicHash::Sha256).toHex();
    return identity;
}

// The log's salts, which SQLite draws anew each time it starts the log over; empty when
// the log holds no frame that could be replayed.
QByteArray logSalts(const QString& tablePath) {
    const QString path = logPath(tablePath);
    const QByteArray header = readHead(path, kWalHeaderSize);
    if (header.size() < kWalHeaderSize)
        return {};
    const quint32 magic = bigEndian32(header, 0);
    if (magic != 0x377f0682 && magic != 0x377f0683)
        return {};
    const qint64 pageSize = bigEndian32(header, 8);
    if (QFileInfo(path).size() < kWalHeaderSize + kWalFrameHeaderSize + pageSize)
        return {};
    return header.mid(16, 8).toHex();
}

struct Owner {
    bool checkpointing = false;
    Identity table;
    QByteArray salts;
};

std::optional<Owner> readOwner(const QString& tablePath) {
    QFile file(ownerPath(tablePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != kFirstLine)
        return std::nullopt;
    Owner owner;
    bool hasState = false;
    for (const QByteArray& line : lines) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = line.left(space);
        const QByteArray value = line.mid(space + 1);
        if (key == "state") {
            hasState = value == "settled" || value == "checkpointing";
            owner.checkpointing = value == "checkpointing";
        } else if (key == "size") {
            bool ok = false;
            owner.table.size = value.toLongLong(&ok);
            if (!ok)
                return std::nullopt;
        } else if (key == "page1") {
            owner.table.firstPageHash = value;
        } else if (key == "salts") {
            owner.salts = value;
        }
    }
    if (!hasState || owner.table.size < 0 || owner.table.firstPageHash.isEmpty())
        return std::nullopt;
    return owner;
}

void writeOwner(const QString& tablePath, bool checkpointing) {
    const Identity table = tableIdentity(tablePath);
    QByteArray text = kFirstLine + '\n';
    text += QByteArrayLiteral("state ") + (checkpointing ? "checkpointing" : "settled") + '\n';
    text += QByteArrayLiteral("size ") + QByteArray::number(table.size) + '\n';
    text += QByteArrayLiteral("page1 ") + table.firstPageHash + '\n';
    text += QByteArrayLiteral("salts ") + logSalts(tablePath) + '\n';
    const QString path = ownerPath(tablePath);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw StoreError((path + QStringLiteral(": ") +
                          sentences(StoreTexts::tr("書き込めません。"), file.errorString()))
                             .toStdString());
}

} // namespace

QString logPath(const QString& tablePath) {
    return tablePath + QStringLiteral("-wal");
}

QString ownerPath(const QString& tablePath) {
    return tablePath + QStringLiteral("-wal.owner");
}

Verdict judgeLog(const QString& tablePath) {
    const QByteArray salts = logSalts(tablePath);
    if (salts.isEmpty())
        return Verdict::NoLog;
    const std::optional<Owner> owner = readOwner(tablePath);
    if (!owner)
        return Verdict::Unknown;
    if (owner->checkpointing)
        return owner->salts == salts ? Verdict::Belongs : Verdict::Foreign;
    return owner->table == tableIdentity(tablePath) ? Verdict::Belongs : Verdict::Foreign;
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
    QFile::remove(tablePath + QStringLiteral("-shm"));
    QFile::remove(ownerPath(tablePath));
    return aside;
}

void recordSettled(const QString& tablePath) {
    writeOwner(tablePath, false);
}

void recordCheckpointing(const QString& tablePath) {
    writeOwner(tablePath, true);
}

void forget(const QString& tablePath) {
    QFile::remove(ownerPath(tablePath));
}

} // namespace tolvi::log_owner
