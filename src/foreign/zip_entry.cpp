/*
 * Reads one entry of a zip archive through libzip as a sequential Qt device. The constructor opens
 * the archive, finds the entry, takes its unpacked size where the archive gives one, and opens the
 * device; later reads arrive in readData(). The object owns both libzip handles, while contains()
 * does the same lookup with a short-lived archive handle of its own.
 */
#include "zip_entry.h"

#include "foreign_texts.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <zip.h>

namespace tolvi::foreign {
namespace {

zip* openArchive(const QString& archive) {
    int error = 0;
    return zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
}

// Entries are tried in archive order and the first match wins. For "export.xml", both "export.xml"
// and "data/export.xml" match, but "myexport.xml" does not, because the slash is part of the
// suffix.
std::optional<zip_uint64_t> entryNamed(zip* archive, const QString& name) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    const QByteArray wanted = name.toUtf8();
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(archive, zip_uint64_t(i), 0);
        if (!entry)
            continue;
        const QByteArray entryName(entry);
        if (entryName == wanted || entryName.endsWith('/' + wanted))
            return zip_uint64_t(i);
    }
    return std::nullopt;
}

} // namespace

ZipEntry::ZipEntry(const QString& archive, const QString& name) {
    // The destructor does not run for a constructor that throws, so the archive is released here.
    // The reason arrives as a QString, copied before the discard frees libzip's own text.
    const auto fail = [&](const QString& why) {
        if (archive_)
            zip_discard(archive_);
        archive_ = nullptr;
        return std::runtime_error(ForeignTexts::tr("zip ファイル「%1」を読めません。\n%2")
                                      .arg(QDir::toNativeSeparators(archive), why)
                                      .toStdString());
    };
    archive_ = openArchive(archive);
    if (!archive_)
        throw fail(ForeignTexts::tr("zip ファイルではないか、壊れています。"));
    const auto index = entryNamed(archive_, name);
    if (!index)
        throw fail(ForeignTexts::tr("%1 が入っていません。").arg(name));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, *index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
        size_ = qint64(stat.size);
    file_ = zip_fopen_index(archive_, *index, 0);
    if (!file_)
        throw fail(QString::fromUtf8(zip_strerror(archive_)));
    open(QIODevice::ReadOnly);
}

ZipEntry::~ZipEntry() {
    // The entry is closed before the archive it was opened from.
    if (file_)
        zip_fclose(file_);
    if (archive_)
        zip_discard(archive_);
}

bool ZipEntry::contains(const QString& archive, const QString& name) {
    zip* opened = openArchive(archive);
    if (!opened)
        return false;
    const bool found = entryNamed(opened, name).has_value();
    zip_discard(opened);
    return found;
}

qint64 ZipEntry::readData(char* data, qint64 maxSize) {
    const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(maxSize));
    if (n < 0) {
        setErrorString(QString::fromUtf8(zip_file_strerror(file_)));
        return -1;
    }
    read_ += n;
    return n;
}

} // namespace tolvi::foreign
