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

// The new name of a file is kept by its folder; without this a power cut can undo it.
void syncFolderOf(const QString& path) {
    const int folder =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

} // namespace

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
    syncFolderOf(file.fileName());
    return {};
}

} // namespace tolvi
