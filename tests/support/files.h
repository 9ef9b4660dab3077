#pragma once

#include <QByteArray>
#include <QString>

namespace tolvi::test {

// The file's bytes, or "(cannot read PATH)" so that a comparison shows what went wrong.
QByteArray fileBytes(const QString& path);
// Writes the bytes as the whole file; throws when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace tolvi::test
