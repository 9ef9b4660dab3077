#pragma once

#include "csv_format.h"

#include <QString>
#include <functional>

namespace tolvi {

class MeasurementTable;

// Called for each record line the import cannot store, in file order; the import goes on
// with the next line when it returns.
using RefusedLineHandler = std::function<void(const CsvRefusal&)>;

// Stores every record line of the exchange file at `path` as a new reading and returns
// how many were stored. Comment lines are skipped; a refused line is handed to `onRefused`
// and never undoes the lines stored before it. Throws ExchangeError naming the file when it
// cannot be opened or read (the lines stored until then stay stored), and lets a
// StoreError other than a duplicate key through, with nothing of this import kept.
qint64 importFile(MeasurementTable& table, const QString& path,
                  const RefusedLineHandler& onRefused);

// The text shown for a refused line: its name, date text and code text.
QString refusedLineMessage(const CsvRefusal& refusal);

} // namespace tolvi
