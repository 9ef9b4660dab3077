#include "table_opening.h"

#include "log_owner.h"
#include "measurement.h"
#include "sqlite_db.h"
#include "store_error.h"
#include "store_texts.h"
#include "table_check.h"
#include "table_salvage.h"
#include "table_schema.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <sqlite3.h>
#include <unistd.h>

namespace tolvi {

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

QString schemaFault(sqlite::Database& db) {
    const QString context = StoreTexts::tr("テーブルを開けません。");
    sqlite::Statement tables(
        db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1", context);
    tables.bind(1, QString::fromUtf8(schema::kTable));
    tables.step();
    if (tables.columnInt(0) == 0)
        return StoreTexts::tr("血圧表の表がありません。");
    tables.reset();

    sqlite::Statement version(db, "PRAGMA user_version", context);
    version.step();
    if (version.columnInt(0) > schema::kVersion)
        return StoreTexts::tr("新しい版のプログラムで作られたファイルです。");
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
        return StoreTexts::tr("血圧表の項目またはキーが違います。");
    return {};
}

namespace {

// Checks, by reads only, that the file holds our table; a file that does not is left as
// it is and refused here rather than failing later.
void verifySchema(sqlite::Database& db) {
    const QString fault = schemaFault(db);
    if (!fault.isEmpty())
        refuseOpen(db.path(), fault);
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

std::unique_ptr<sqlite::Database> openForReading(OpenedTable& table, const QString& path,
                                                 bool ignoreLog);

bool fileAloneIsHealthy(const QString& path) {
    try {
        OpenedTable alone;
        return isHealthy(*openForReading(alone, path, true));
    } catch (const StoreError&) {
        return false;
    }
}

std::unique_ptr<sqlite::Database> openForWriting(OpenedTable& table, const QString& path,
                                                 bool checkBeside,
                                                 std::function<void()> checkEnded);

// What follows a failed check, once the connection and what it left are gone: the file
// alone reopened for writing when only a log of unknown origin was wrong, else nullptr
// with the table marked damaged.
std::unique_ptr<sqlite::Database> afterDamage(OpenedTable& table, const QString& path) {
    if (table.unknownLog && fileAloneIsHealthy(path)) {
        // The file alone is sound; it was the log that did not fit it.
        table.notices.append(movedAsideNotice(path, log_owner::moveLogAside(path)));
        return openForWriting(table, path, false, {});
    }
    table.readOnlyReason = StoreTexts::tr("ファイルが壊れています。");
    table.damaged = true;
    return nullptr;
}

std::unique_ptr<sqlite::Database> openForWriting(OpenedTable& table, const QString& path,
                                                 bool checkBeside,
                                                 std::function<void()> checkEnded) {
    makeIndexWritable(path);
    table.unknownLog = log_owner::judgeLog(path) == log_owner::Verdict::Unknown;
    // READWRITE without CREATE: a missing file is an error, never a new empty table. Until
    // the checks pass, closing must not copy the log into the file.
    auto companions = std::make_unique<LeftByCheck>(path);
    auto db = std::make_unique<sqlite::Database>(path, SQLITE_OPEN_READWRITE);
    db->setCheckpointOnClose(false);
    verifySchema(*db);
    if (checkBeside) {
        if (db->isReadOnly())
            return nullptr;
        table.companions = std::move(companions);
        table.check = std::make_unique<BackgroundCheck>(path, std::move(checkEnded));
        return db;
    }
    if (!isHealthy(*db)) {
        db.reset();
        companions->remove();
        return afterDamage(table, path);
    }
    if (db->isReadOnly())
        return nullptr;
    table.companions = std::move(companions);
    return db;
}

std::unique_ptr<sqlite::Database> openForReading(OpenedTable& table, const QString& path,
                                                 bool ignoreLog) {
    table.privateCopy.reset();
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
        table.privateCopy = std::move(copy);
    }
    db->setCheckpointOnClose(false);
    verifySchema(*db);
    return db;
}

// A table that could not be opened for writing, opened for reading with its notices.
void openReadOnly(OpenedTable& table, const QString& path, bool foreignLogKept) {
    const bool damaged = !table.readOnlyReason.isEmpty();
    table.db = openForReading(table, path, foreignLogKept);
    if (table.damaged) {
        SalvagedTable salvaged = salvageTable(*table.db);
        table.db.reset();
        table.privateCopy = std::move(salvaged.folder);
        table.db = std::make_unique<sqlite::Database>(path, SQLITE_OPEN_READWRITE, salvaged.file);
        table.leftOutRows = salvaged.leftOut;
    }
    if (foreignLogKept)
        table.notices.append(
            path + QStringLiteral(": ") +
            StoreTexts::tr("このテーブルのものではない古い変更記録（%1）があります。"
                           "フォルダに書き込めないため、そのままにして無視しました。")
                .arg(QFileInfo(log_owner::logPath(path)).fileName()));
    if (!damaged) {
        table.readOnlyReason = StoreTexts::tr("ファイルまたはフォルダが読み取り専用です。");
        table.notices.append(path + QStringLiteral(": ") +
                             StoreTexts::tr("書き込めないファイルです。"
                                            "記録は表示しますが、変更は保存できません。"));
    }
}

} // namespace

OpenedTable::OpenedTable() = default;
OpenedTable::~OpenedTable() {
    close();
}
OpenedTable::OpenedTable(OpenedTable&&) noexcept = default;
OpenedTable& OpenedTable::operator=(OpenedTable&& other) noexcept {
    if (this == &other)
        return *this;
    close();
    privateCopy = std::move(other.privateCopy);
    companions = std::move(other.companions);
    db = std::move(other.db);
    notices = std::move(other.notices);
    readOnlyReason = std::move(other.readOnlyReason);
    damaged = other.damaged;
    leftOutRows = other.leftOutRows;
    unknownLog = other.unknownLog;
    check = std::move(other.check);
    return *this;
}

void OpenedTable::close() {
    // The check stops first; what the open left beside the file goes once the connection
    // is closed, and the copy it was opened on after that.
    check.reset();
    db.reset();
    companions.reset();
    privateCopy.reset();
}

void OpenedTable::settle() {
    if (companions)
        companions->keep();
    companions.reset();
}

void refuseOpen(const QString& path, const QString& reason) {
    throw StoreError(
        (path + QStringLiteral(": ") + sentences(StoreTexts::tr("テーブルを開けません。"), reason))
            .toStdString());
}

OpenedTable openTableFile(const QString& path, const QString& folder, bool checkBeside,
                          std::function<void()> checkEnded) {
    const QFileInfo info(path);
    if (!info.exists()) {
        const QFileInfo shownFolder(folder.isEmpty() ? QStringLiteral(".") : folder);
        refuseOpen(path, shownFolder.isDir() ? StoreTexts::tr("ファイルがありません。")
                         : shownFolder.exists()
                             ? StoreTexts::tr("データのフォルダが、フォルダではなくファイルです。")
                             : StoreTexts::tr("フォルダがありません。"));
    }
    if (info.isDir())
        refuseOpen(path, StoreTexts::tr("ファイルではなくフォルダです。"));
    // A pipe or a device would stop the program on its first read.
    if (!info.isFile())
        refuseOpen(path, notARegularFile());

    OpenedTable table;
    const bool folderWritable = canWrite(info.absolutePath());
    // The log is judged before SQLite sees it: SQLite would replay it on the first read.
    bool foreignLogKept = false;
    if (log_owner::judgeLog(path) == log_owner::Verdict::Foreign) {
        if (folderWritable)
            table.notices.append(movedAsideNotice(path, log_owner::moveLogAside(path)));
        else
            foreignLogKept = true;
    }
    if (canWrite(path) && folderWritable && !foreignLogKept)
        table.db = openForWriting(table, path, checkBeside, std::move(checkEnded));
    if (!table.db)
        openReadOnly(table, path, foreignLogKept);
    return table;
}

void takeCheckVerdict(OpenedTable& table, const QString& verdict) {
    table.check.reset();
    if (verdict == QLatin1String("ok"))
        return;
    const QString path = table.db->path();
    table.db.reset();
    if (table.companions)
        table.companions->remove();
    table.companions.reset();
    table.db = afterDamage(table, path);
    if (!table.db)
        openReadOnly(table, path, false);
}

} // namespace tolvi
