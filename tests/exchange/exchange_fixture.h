#pragma once

#include "data_folder.h"
#include "files.h"
#include "readings.h"
#include "store/measurement_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tolvi::test {

// An empty measurement table, open, in a temporary data folder of its own.
struct EmptyTable {
    EmptyTable();
    DataFolder folder{DataFolder::WithoutTemplates};
    MeasurementTable table;
};

// Every reading of the table in key order, written the same way.
QStringList allReadings(MeasurementTable& table);

// The committed fixture of this folder with that name.
QString fixturePath(const QString& name);

// The sample table of the spreadsheet fixtures: three persons, sixty days from
// 2024/04/01, morning and evening, with the comments a family writes (quotes, a comma,
// half-width kana, a wave dash, blanks, a circled digit).
QStringList sampleReadings();

// The small table of the tool fixtures (tests/exchange/fixtures/tools), written as
// allReadings() writes them, an empty measure as empty text: the texts that trip up
// encodings and CSV readers (髙, ﾊﾝｶｸ, ～ and 〜, −, ①, ㈱, a comma, quotes, a lone quote) and a
// reading without its pulse.
QStringList hardReadings();
// Stores them, the empty pulse as NULL.
void addHardReadings(MeasurementTable& table);

} // namespace tolvi::test
