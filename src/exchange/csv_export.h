#pragma once

#include "store/progress.h"

#include <QString>
#include <QStringList>

class QIODevice;

namespace tolvi {

class MeasurementTable;

// Writes every reading of every person, in key order, to the exchange file at `path` and
// returns how many. A regular file is replaced only once every byte is written (a
// temporary file beside it is renamed over it), so a failed export leaves an existing file
// as it was. Throws ExchangeError naming the file and the reason on any failure, and
// naming the reading when one could not be read back from the file (see CsvUnwritable).
// `progress`, when given, hears the readings written of the table's count every few
// thousand readings; when it asks to stop, the export throws WorkCancelled and an existing
// file is left as it was. On a damaged table (see MeasurementTable::isDamaged) a reading
// that cannot be written is left out instead, and named in `unwritten` when given, so that
// every other reading is saved.
qint64 exportTable(MeasurementTable& table, const QString& path,
                   const ProgressHandler& progress = {}, QStringList* unwritten = nullptr);

// The same onto an open device; fileName names it in error messages.
qint64 writeExchangeFile(MeasurementTable& table, QIODevice& out, const QString& fileName,
                         const ProgressHandler& progress = {}, QStringList* unwritten = nullptr);

// Writes every reading like exportTable(), for spreadsheets and other tools of today: the
// same header and lines as UTF-8 with a byte-order mark, CR LF line ends, and RFC 4180
// quoting of a name or comment that holds a comma or a double quote or begins with "#" or
// a blank. Any stored character can be written; a reading with a line break in a text, or
// with a text the table holds as broken UTF-8, is refused as exportTable() refuses one.
qint64 exportTableForSpreadsheets(MeasurementTable& table, const QString& path,
                                  const ProgressHandler& progress = {},
                                  QStringList* unwritten = nullptr);

// The same onto an open device; fileName names it in error messages.
qint64 writeSpreadsheetFile(MeasurementTable& table, QIODevice& out, const QString& fileName,
                            const ProgressHandler& progress = {}, QStringList* unwritten = nullptr);

// "<count>件のデータを書き込みました。": the export's result.
QString exportedMessage(qint64 count);
// The same, followed by the count of the readings a damaged table's export left out and
// the first of them.
QString exportedMessage(qint64 count, const QStringList& unwritten);

} // namespace tolvi
