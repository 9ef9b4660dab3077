#pragma once

#include "store/progress.h"

#include <QString>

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
// file is left as it was.
qint64 exportTable(MeasurementTable& table, const QString& path,
                   const ProgressHandler& progress = {});

// The same onto an open device; fileName names it in error messages.
qint64 writeExchangeFile(MeasurementTable& table, QIODevice& out, const QString& fileName,
                         const ProgressHandler& progress = {});

// "<count>件のデータを書き込みました。": the export's result.
QString exportedMessage(qint64 count);

} // namespace tolvi
