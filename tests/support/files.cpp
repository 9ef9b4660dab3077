/*
 * Reads and writes whole files for tests, turning a read failure into text and a write failure
 * into an exception.
 */
#include "files.h"

#include <QFile>
#include <stdexcept>

namespace tolvi::test {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("(cannot read ") + path.toUtf8() + ')';
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // flush() is checked too, since write() may only have filled the buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace tolvi::test
