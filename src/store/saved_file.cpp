#include "saved_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tolvi {
namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// The new name of a file is kept by its folder; without this a power cut can undo it.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString commitWhenOnDisk(QSaveFile& file) {
    // A buffered write that failed (a full disk) shows only in the file's error or in the
    // flush; Qt would commit the short file all the same.
    QString why;
    if (file.error() != QFileDevice::NoError)
        why = file.errorString();
    else if (!file.flush())
        why = file.errorString();
    else if (::fsync(file.handle()) != 0)
        why = systemError();
    if (!why.isEmpty()) {
        file.cancelWriting();
        file.commit();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    syncFolder(QFileInfo(file.fileName()).absolutePath());
    return {};
}

} // namespace tolvi
