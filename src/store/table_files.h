#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tolvi {

// Base names of the table's file family and of its templates.
inline const QString kTableBaseName = QStringLiteral("血圧表");
inline const QString kTemplatePrefix = QStringLiteral("0");
inline const QString kDefaultTableName = QStringLiteral("血圧表.db");

// The entry of `folder` whose name equals `name` without regard to letter case; an exact
// match wins over others.
// The result is the entry's path: `folder` + "/" + the name as spelled on disk.
std::optional<QString> findFileIgnoringCase(const QString& folder, const QString& name);

// When the table file cannot be opened for reading, copies the template family
// ("0血圧表.FAM", ".PX", ".TV", ".DB") to the working names in that order, each copy a
// plain file copy. Each template is taken from `folder` itself, else from the first of
// `templateFolders` that holds it (an installed program keeps its templates apart from the
// readings). A missing template is skipped; nothing is reported.
void ensureTableFiles(const QString& folder, const QString& tableName,
                      const QStringList& templateFolders = {});

// Creates an empty measurement table file at `path`; throws StoreError if it exists.
void createEmptyTable(const QString& path);

// Whether `path` is the table file at `tablePath` or one of the files SQLite keeps beside
// it (the log, its index, the log's owner file), by name or as the same file reached
// another way. Such a file is never read or written as anything else: a descriptor of
// ours closed on it would drop the program's locks, and a file put in its place would
// replace the table.
bool isTableOrCompanion(const QString& tablePath, const QString& path);

// Writes the four template files into `folder`, replacing older ones.
void writeTemplateFamily(const QString& folder);

} // namespace tolvi
