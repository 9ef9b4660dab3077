/*
 * Keeps a table's copies as plain files whose names carry all that is known about them. No list is
 * held in memory: each question reads the folder again and parses the names, so files with foreign
 * names are neither listed nor thinned out. Writing a copy clears leftovers, picks a free name
 * from the clock, runs the caller's writer and only then lets old copies go.
 */
#include "backup_folder.h"

#include "backup_texts.h"
#include "copy_names.h"
#include "keeping_rule.h"
#include "store/store_error.h"
#include "store/store_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>

namespace tolvi {
namespace {

// A half-written copy this old was left by a program that ended mid-copy, whoever wrote it.
constexpr qint64 kLeftoverAfterSeconds = 24 * 60 * 60;

// Whether the process that writes the half-written copy of this name has ended: its number
// follows the name's mark, and no process has that number any more.
bool writerHasEnded(const QString& fileName) {
    // The last mark is taken, as the table's own name could contain the same text. A name ending
    // in ".unfinished-4711" gives 4711.
    const QString mark = QStringLiteral(".unfinished-");
    const QString rest = fileName.mid(fileName.lastIndexOf(mark) + mark.size());
    bool ok = false;
    const qint64 pid = rest.section(u'-', 0, 0).toLongLong(&ok);
    // Signal 0 sends nothing and only tests whether the process exists. ESRCH alone means it is
    // gone; a refusal for lack of permission means it still runs. Zero and negative numbers are
    // kept out because kill() would address process groups with them.
    return ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

BackupFolder::BackupFolder(QString folder, QString tableBaseName, Clock clock)
    : folder_(std::move(folder))
    , tableBaseName_(std::move(tableBaseName))
    , clock_(std::move(clock)) {}

std::vector<BackupFolder::Copy> BackupFolder::copies() const {
    std::vector<Copy> found;
    const QDir dir(folder_);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (const auto name = parseCopyName(tableBaseName_, entry.fileName()))
            found.push_back(Copy{entry.filePath(), name->time, name->beforeRestore, name->number});
    }
    // Within one minute the higher number comes first, as it was written later.
    std::stable_sort(found.begin(), found.end(), [](const Copy& a, const Copy& b) {
        return std::tie(a.time, a.number) > std::tie(b.time, b.number);
    });
    return found;
}

bool BackupFolder::hasCopyOfToday() const {
    const QDate today = now().date();
    for (const Copy& copy : copies())
        if (!copy.beforeRestore && copy.time.date() == today)
            return true;
    return false;
}

BackupFolder::Written BackupFolder::backUp(const CopyWriter& write, bool beforeRestore) {
    if (QFileInfo(folder_).exists() && !QFileInfo(folder_).isDir())
        throw StoreError((folder_ + QStringLiteral(": ") +
                          sentences(BackupTexts::tr("バックアップを保存できません。"),
                                    BackupTexts::tr("フォルダではなくファイルです。")))
                             .toStdString());
    if (!QDir().mkpath(folder_))
        throw StoreError((folder_ + QStringLiteral(": ") +
                          sentences(BackupTexts::tr("バックアップを保存できません。"),
                                    BackupTexts::tr("フォルダを作れません。")))
                             .toStdString());
    removeLeftovers();
    const QDateTime time = now();
    // Seconds are dropped because names hold only minutes: 09:30:45 becomes 09:30:00, which can
    // equal the time parsed from an earlier copy's name.
    CopyName name{QDateTime(time.date(), QTime(time.time().hour(), time.time().minute())),
                  beforeRestore, 1};
    // A later copy of the same minute takes a higher number, also when older ones are gone.
    for (const Copy& copy : copies())
        if (copy.time == name.time && copy.beforeRestore == beforeRestore)
            name.number = std::max(name.number, copy.number + 1);
    QString path;
    // With copies 1 and 3 in this minute the search starts at 4, though 2 is free. The loop steps
    // past names the listing leaves out, such as a directory's.
    do {
        path = QDir(folder_).filePath(copyFileName(tableBaseName_, name));
        ++name.number;
    } while (QFileInfo::exists(path));
    Written written{path, write(path)};
    if (!beforeRestore)
        letOldCopiesGo();
    return written;
}

void BackupFolder::letOldCopiesGo() const {
    std::vector<DatedCopy> dated;
    // The number is added as milliseconds, so copies of one minute differ for the rule: number 2
    // of 09:30 counts as 09:30:00.002, newer than number 1.
    for (const Copy& copy : copies())
        if (!copy.beforeRestore)
            dated.push_back({copy.path, copy.time.addMSecs(copy.number)});
    QStringList notRemoved;
    for (const QString& path : copiesLetGo(dated))
        if (!QFile::remove(path))
            notRemoved.append(QFileInfo(path).fileName());
    if (!notRemoved.isEmpty())
        throw StoreError((folder_ + QStringLiteral(": ") +
                          BackupTexts::tr("バックアップは保存しましたが、古いバックアップ（%1）を"
                                          "削除できません。")
                              .arg(notRemoved.join(QStringLiteral("、"))))
                             .toStdString());
}

void BackupFolder::removeLeftovers() const {
    const QDir dir(folder_);
    // The system's time, not clock_, because it is compared with modification times set by the
    // file system.
    const QDateTime now = QDateTime::currentDateTime();
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        // The age limit also catches a leftover whose process number now belongs to another
        // program. At exactly 86400 seconds the file stays; one second later it goes.
        if (isUnfinishedCopyName(entry.fileName()) &&
            (writerHasEnded(entry.fileName()) ||
             entry.lastModified().secsTo(now) > kLeftoverAfterSeconds))
            QFile::remove(entry.filePath());
    }
}

} // namespace tolvi
