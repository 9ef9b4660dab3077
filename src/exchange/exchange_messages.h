#pragma once

#include <QString>

namespace tolvi {

// Texts of the exchange file's failures; each names the file and the system's reason.
QString cannotOpenMessage(const QString& fileName, const QString& reason);
QString cannotReadMessage(const QString& fileName, const QString& reason);
QString cannotWriteMessage(const QString& fileName, const QString& reason);

} // namespace tolvi
