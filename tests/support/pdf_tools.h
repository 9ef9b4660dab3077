#pragma once

#include <QString>

namespace tolvi::test {

// What poppler's pdfinfo says of the file, or "(pdfinfo failed: ...)".
QString pdfInfo(const QString& pdf);
// The file's text as poppler's pdftotext reads it (UTF-8), or "(pdftotext failed: ...)".
QString pdfText(const QString& pdf);

} // namespace tolvi::test
