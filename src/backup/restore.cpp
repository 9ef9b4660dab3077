#include "restore.h"

#include "backup_folder.h"
#include "backup_texts.h"
#include "copy_names.h"
#include "store/log_owner.h"
#include "store/measurement_table.h"
#include "store/saved_file.h"
#include "store/store_error.h"
#include "store/store_texts.h"
#include "store/table_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <cstdio>

namespace tolvi {
namespace {

QString cannotRestore() {
    return BackupTexts::tr("復元できません。");
}

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw StoreError((path + QStringLiteral(": ") + sentences(cannotRestore(), why)).toStdString());
}

QString inUseByOthers() {
    return BackupTexts::tr("ほかのプログラム（もう一つのカルナリオなど）がテーブルを開いています。"
                           "そちらを終了してからやり直してください。");
}

Restored restoreSoundTable(MeasurementTable& table, const QString& copyPath,
                           const CopyCounts& chosen, BackupFolder& backups) {
    const QString tablePath = table.filePath();
    Restored restored;
    restored.safetyCopyReadings =
        table
            .replaceContentsFrom(
                copyPath,
                [&] {
                    const BackupFolder::Written written = backups.backUp(
                        [&table](const QString& target) { return table.copyTo(target); }, true);
                    restored.safetyCopy = written.path;
                    return written.counts;
                })
            .readings;
    table.flushToDisk();
    restored.readings = table.recordCount();
    if (restored.readings != chosen.readings)
        refuse(tablePath, BackupTexts::tr("復元した記録の数（%1件）が写しの記録の数（%2件）と"
                                          "合いません。")
                              .arg(QLocale().toString(restored.readings))
                              .arg(QLocale().toString(chosen.readings)));
    return restored;
}

// The damaged table's file, and its log when it has one, copied as they are.
QString keepDamagedTable(const QString& tablePath, BackupFolder& backups) {
    if (!QDir().mkpath(backups.path()))
        refuse(backups.path(), BackupTexts::tr("フォルダを作れません。"));
    const QDateTime time = backups.now();
    CopyName name{QDateTime(time.date(), QTime(time.time().hour(), time.time().minute())), true, 1};
    QString path;
    do {
        path = QDir(backups.path()).filePath(copyFileName(backups.tableBaseName(), name));
        ++name.number;
    } while (QFileInfo::exists(path));
    // Written under a name that never counts as a copy, and named only once on the disk.
    const QString unfinished =
        QDir(backups.path())
            .filePath(
                unfinishedCopyName(QFileInfo(path).fileName(), QCoreApplication::applicationPid()));
    const QString log = log_owner::logPath(tablePath);
    const bool withLog = QFileInfo(log).size() > 0;
    const auto removeUnfinished = [&unfinished] {
        QFile::remove(unfinished);
        QFile::remove(log_owner::logPath(unfinished));
    };
    removeUnfinished();
    auto dropOnFailure = qScopeGuard(removeUnfinished);
    if (!QFile::copy(tablePath, unfinished) ||
        (withLog && !QFile::copy(log, log_owner::logPath(unfinished))))
        refuse(tablePath, BackupTexts::tr("今のテーブルの写しを保存できません。"));
    syncFile(unfinished);
    if (withLog)
        syncFile(log_owner::logPath(unfinished));
    // The log goes first: a copy named without its log would be read without its readings.
    if ((withLog && !QFile::rename(log_owner::logPath(unfinished), log_owner::logPath(path))) ||
        !QFile::rename(unfinished, path))
        refuse(tablePath, BackupTexts::tr("今のテーブルの写しを保存できません。"));
    dropOnFailure.dismiss();
    syncFolder(backups.path());
    return path;
}

Restored restoreDamagedTable(MeasurementTable& table, const QString& copyPath,
                             const CopyCounts& chosen, BackupFolder& backups) {
    const QString tablePath = table.filePath();
    const qint64 shown = table.recordCount();
    table.close();
    // The table opens again whatever happens; as it was when the restore did not happen.
    // A guard's work must not throw: a failure to reopen shows as a closed table.
    auto reopen = qScopeGuard([&table] {
        try {
            table.open();
        } catch (const std::exception& e) {
            qWarning("%s", e.what());
        }
    });
    // The damaged file is copied by plain reads, so nothing of this process may hold it,
    // and nothing of another may use it.
    if (log_owner::otherProcessHasTableOpen(tablePath))
        refuse(tablePath, inUseByOthers());
    Restored restored;
    restored.safetyCopy = keepDamagedTable(tablePath, backups);
    restored.safetyCopyReadings = shown;
    const QString replacement = QFileInfo(tablePath).dir().filePath(
        unfinishedCopyName(QFileInfo(tablePath).fileName(), QCoreApplication::applicationPid()));
    copyTableFile(copyPath, replacement);
    // The damaged file's log would be replayed into the copy put in its place.
    if (QFileInfo::exists(log_owner::logPath(tablePath)))
        log_owner::moveLogAside(tablePath);
    if (std::rename(QFile::encodeName(replacement).constData(),
                    QFile::encodeName(tablePath).constData()) != 0) {
        QFile::remove(replacement);
        refuse(tablePath, BackupTexts::tr("写しをテーブルの場所に移せません。"));
    }
    syncFolder(QFileInfo(tablePath).absolutePath());
    reopen.dismiss();
    table.open();
    restored.readings = table.recordCount();
    if (restored.readings != chosen.readings || table.isReadOnly())
        refuse(tablePath, BackupTexts::tr("復元したテーブルを確かめられません。"));
    return restored;
}

} // namespace

Restored restoreTable(MeasurementTable& table, const QString& copyPath, BackupFolder& backups) {
    const QString tablePath = table.filePath();
    if (!table.isOpen())
        refuse(tablePath, StoreTexts::tr("テーブルが開いていません。"));
    if (isTableOrCompanion(tablePath, copyPath))
        refuse(copyPath, BackupTexts::tr("テーブルそのものからは復元できません。"));
    if (table.isChecking())
        refuse(tablePath, StoreTexts::tr("テーブルを確かめている途中です。"));
    if (table.isPending())
        refuse(tablePath, StoreTexts::tr("記録の追加または修正が終わっていません。"));
    if (table.isReadOnly() && !table.isDamaged())
        refuse(tablePath, StoreTexts::tr("ファイルまたはフォルダが読み取り専用です。"));
    // The copy must be a table the program would open at its start.
    const TableFileCheck chosen = checkTableFile(copyPath);
    if (!chosen.fault.isEmpty())
        refuse(copyPath, chosen.fault);
    return table.isDamaged() ? restoreDamagedTable(table, copyPath, chosen.counts, backups)
                             : restoreSoundTable(table, copyPath, chosen.counts, backups);
}

} // namespace tolvi
