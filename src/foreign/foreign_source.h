#pragma once

#include "cell_rows.h"
#include "foreign_text.h"
#include "import_layout.h"
#include "store/progress.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace tolvi::foreign {

// What kind of file the readings come from.
enum class SourceKind { Delimited, AppleHealth, Fhir };

// A file of readings from another program, read into rows, with the layout it suggests.
struct ForeignSource {
    QString path;
    SourceKind kind = SourceKind::Delimited;
    std::unique_ptr<CellRows> rows;
    ImportLayout layout;
    // How a delimited text was read.
    TextEncoding encoding = TextEncoding::Utf8;
    QChar delimiter = u',';

    // How the program read it: 「Apple ヘルスケア」, 「FHIR」, 「CSV (UTF-8, カンマ区切り)」.
    QString description() const;
};

// Reads the file: an Apple Health export (zip or XML), FHIR JSON or NDJSON, else a
// delimited text in the encoding and with the delimiter its bytes suggest. Throws
// std::runtime_error naming the file when it cannot be read. `progress` hears a large
// health export's bytes read and may cancel it (WorkCancelled).
ForeignSource openForeignFile(const QString& path, const ProgressHandler& progress = {});

// Reads a delimited source's file again in another encoding or with another delimiter, and
// detects its layout afresh. Throws as openForeignFile() does.
void rereadDelimited(ForeignSource& source, TextEncoding encoding, QChar delimiter);

// The delimiter's name as the preview shows it (「カンマ」, 「タブ」, or the character).
QString delimiterName(QChar delimiter);

} // namespace tolvi::foreign
