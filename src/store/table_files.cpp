#include "table_files.h"

#include "schema_steps.h"
#include "sqlite_db.h"
#include "store_error.h"
#include "store_texts.h"
#include "table_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <array>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tolvi {
namespace {

const std::array<QString, 4> kFamilyExtensions = {QStringLiteral(".FAM"), QStringLiteral(".PX"),
                                                  QStringLiteral(".TV"), QStringLiteral(".DB")};

QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The path of `name` in `folder` as it is spelled on disk, or as given when absent.
QString resolvedPath(const QString& folder, const QString& name) {
    return findFileIgnoringCase(folder, name).value_or(joinPath(folder, name));
}

[[noreturn]] void fail(const QString& path, const QString& what) {
    throw StoreError((path + QStringLiteral(": ") + what).toStdString());
}

// Writes an empty measurement table into the (new or empty) file at `path`.
void writeEmptyTable(const QString& path) {
    sqlite::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const QString context = StoreTexts::tr("テーブルを作れません。");
    // A rollback journal keeps the new file self-contained: no -wal file beside it.
    db.exec("PRAGMA journal_mode = DELETE", context);
    db.exec("BEGIN", context);
    db.exec(schema::kCreate, context);
    addSchemaSteps(db, 1, context);
    db.exec("COMMIT", context);
}

// An empty file in `folder` reserved for building a table before it gets its real name.
void openScratchFile(QTemporaryFile& scratch, const QString& folder, const QString& name) {
    scratch.setFileTemplate(joinPath(folder, name + QStringLiteral(".XXXXXX")));
    if (!scratch.open())
        fail(joinPath(folder, name),
             sentences(StoreTexts::tr("テーブルを作れません。"), scratch.errorString()));
    scratch.close();
    // A temporary file is private to its owner; the table gets a new file's usual rights.
    scratch.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
}

} // namespace

std::optional<QString> findFileIgnoringCase(const QString& folder, const QString& name) {
    if (name.isEmpty())
        return std::nullopt;
    const QString exact = joinPath(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    if (name.contains(QLatin1Char('/')))
        return std::nullopt;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(folder, entry);
    }
    return std::nullopt;
}

void ensureTableFiles(const QString& folder, const QString& tableName,
                      const QStringList& templateFolders) {
    // Asked without opening the file, which may be open in SQLite already.
    const QString table = resolvedPath(folder, tableName);
    if (QFileInfo(table).isFile() && ::access(QFile::encodeName(table).constData(), R_OK) == 0)
        return;
    // The outcome of each copy is not checked: a missing template is skipped, and a table
    // that is still missing afterwards is reported when it fails to open. A file that is
    // already there is never replaced: a table file that exists but could not be read (or
    // the default table beside a differently named one) holds readings that an empty
    // template must not overwrite.
    for (const QString& extension : kFamilyExtensions) {
        const QString name = kTemplatePrefix + kTableBaseName + extension;
        auto source = findFileIgnoringCase(folder, name);
        for (qsizetype i = 0; !source && i < templateFolders.size(); ++i)
            source = findFileIgnoringCase(templateFolders[i], name);
        if (!source)
            continue;
        const QString target = resolvedPath(folder, kTableBaseName + extension);
        std::error_code ignored;
        std::filesystem::copy_file(nativePath(*source), nativePath(target),
                                   std::filesystem::copy_options::skip_existing, ignored);
    }
}

bool isTableOrCompanion(const QString& tablePath, const QString& path) {
    const QFileInfo chosen(path);
    struct stat chosenInfo {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &chosenInfo) == 0;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                  QStringLiteral("-wal.owner"), QStringLiteral("-journal")}) {
        const QString file = tablePath + suffix;
        if (QFileInfo(file).absoluteFilePath() == chosen.absoluteFilePath())
            return true;
        struct stat info {};
        if (exists && ::stat(QFile::encodeName(file).constData(), &info) == 0 &&
            info.st_dev == chosenInfo.st_dev && info.st_ino == chosenInfo.st_ino)
            return true;
    }
    return false;
}

void createEmptyTable(const QString& path) {
    if (QFileInfo::exists(path))
        fail(path, StoreTexts::tr("テーブルを作れません。ファイルが既にあります。"));
    const QFileInfo info(path);
    QTemporaryFile scratch;
    openScratchFile(scratch, info.path(), info.fileName());
    writeEmptyTable(scratch.fileName());
    // QFile::rename never replaces an existing file.
    if (!QFile::rename(scratch.fileName(), path))
        fail(path, StoreTexts::tr("テーブルを作れません。ファイルが既にあるか、書き込めません。"));
    scratch.setAutoRemove(false);
}

void writeTemplateFamily(const QString& folder) {
    if (!QDir().mkpath(folder))
        fail(folder, StoreTexts::tr("フォルダを作れません。"));
    for (const QString& extension : kFamilyExtensions) {
        const QString name = kTemplatePrefix + kTableBaseName + extension;
        const QString path = joinPath(folder, name);
        if (extension == QLatin1String(".DB")) {
            QTemporaryFile scratch;
            openScratchFile(scratch, folder, name);
            writeEmptyTable(scratch.fileName());
            std::error_code error;
            std::filesystem::rename(nativePath(scratch.fileName()), nativePath(path), error);
            if (error)
                fail(path, sentences(StoreTexts::tr("テンプレートを書けません。"),
                                     QString::fromStdString(error.message())));
            scratch.setAutoRemove(false);
            continue;
        }
        // The companions hold nothing SQLite needs; they keep the family complete.
        QFile companion(path);
        if (!companion.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(path,
                 sentences(StoreTexts::tr("テンプレートを書けません。"), companion.errorString()));
    }
}

} // namespace tolvi
