#pragma once

#include "csv_format.h"
#include "store/progress.h"

#include <QString>
#include <functional>
#include <vector>

namespace tolvi {

class MeasurementTable;

// What the import does after handing over a refused line.
enum class AfterRefusal {
    HandOverNext, // hand over the next refused line too
    CountOnly,    // only count the refused lines from now on
};

// Called for each record line the import cannot store, in file order, until it answers
// CountOnly; the import goes on with the next line when it returns. Everything stored
// before the line is committed first, so a handler that waits for the user holds no
// lock on the table and a program killed meanwhile keeps those readings.
using RefusedLineHandler = std::function<AfterRefusal(const CsvRefusal&)>;

struct ImportCounts {
    qint64 stored = 0;
    qint64 refused = 0;
    qint64 alreadyStored = 0; // of the refused: lines the table held with the same values
    bool cancelled = false;   // stopped by the progress handler before the file's end
    FileEncoding encoding = FileEncoding::Cp932;
};

// Stores every record line of the exchange file at `path` as a new reading. The file's
// encoding is decided from all its bytes first (see decideEncoding()); a file that is no
// text at all throws ExchangeError and stores nothing. Comment lines
// are skipped; a refused line (bad text, key exists, values the table refuses) is handed
// to `onRefused` and never undoes the lines stored before it. What is stored is committed
// at least every 10,000 readings, so an interrupted import keeps a prefix of the file's
// good lines.
//
// Throws ExchangeError naming the file when it cannot be opened or read, and when the
// table fails for a reason other than the line (disk full, I/O error, lock): the import
// stops there, keeps what was stored before, and the message says how many readings
// were stored.
//
// `progress`, when given, hears the lines read of the lines the file is estimated to hold
// (by their length so far) every few thousand lines. When it asks to stop, the import commits what
// it has stored, stops reading and returns its counts marked cancelled.
//
// `storedReadings`, when given, receives every reading stored and committed, in file order,
// also when the import ends in a failure.
ImportCounts importFile(MeasurementTable& table, const QString& path,
                        const RefusedLineHandler& onRefused, const ProgressHandler& progress = {},
                        std::vector<NullableMeasurement>* storedReadings = nullptr);

// The text shown for a refused line: its name, date text and code text, its line number
// and the reason.
QString refusedLineMessage(const CsvRefusal& refusal);

// The closing message: the count of readings stored and, when any, of lines refused and of
// those already stored alike; for a cancelled import, that it was cancelled; for a UTF-8
// file, that it was read as UTF-8.
QString importedMessage(const ImportCounts& counts);

} // namespace tolvi
