#pragma once

#include <QList>
#include <QString>

namespace tolvi::test {

// What poppler's pdfinfo says of the file, or "(pdfinfo failed: ...)".
QString pdfInfo(const QString& pdf);
// The file's text as poppler's pdftotext reads it (UTF-8), or "(pdftotext failed: ...)".
QString pdfText(const QString& pdf);

// Each word pdftotext finds, with the height of its box in points (about its type size);
// empty when pdftotext fails.
struct PdfWord {
    QString text;
    double height = 0.0;
};
QList<PdfWord> pdfWords(const QString& pdf);

} // namespace tolvi::test
