#pragma once

#include <QString>

class QIODevice;

namespace tolvi {

class MeasurementTable;

// Writes every reading of every person, in key order, to the exchange file at `path` and
// returns how many. A regular file is replaced only once every byte is written (a
// temporary file beside it is renamed over it), so a failed export leaves an existing file
// as it was. Throws ExchangeError naming the file and the reason on any failure, and
// naming the reading when one could not be read back from the file (see CsvUnwritable).
qint64 exportTable(MeasurementTable& table, const QString& path);

// The same onto an open device; fileName names it in error messages.
qint64 writeExchangeFile(MeasurementTable& table, QIODevice& out, const QString& fileName);

// "<count>件のデータを書き込みました。": the export's result.
QString exportedMessage(qint64 count);

} // namespace tolvi
