#pragma once

#include "data_folder.h"
#include "store/measurement_table.h"

#include <QString>
#include <QStringList>

namespace tolvi {
class GridCellStore;
}

namespace tolvi::test {

// A data folder provisioned from the templates with its table open.
struct ReadingsTable {
    ReadingsTable();
    // Each line "name|yyyy/MM/dd|code|systolic|diastolic|pulse|comment" becomes a posted
    // reading.
    void add(const QStringList& lines);

    DataFolder folder;
    MeasurementTable table;
};

// Rows first..last of the store, each as its ten cells joined by "|".
QStringList gridRows(const GridCellStore& cells, int first, int last);
// The rows shown (1 to rowCount() - 1).
QStringList shownRows(const GridCellStore& cells);
// The rows from `first` to `last` that hold text in columns 1 to 9, as "row: cells".
QStringList nonEmptyDataRows(const GridCellStore& cells, int first, int last);

} // namespace tolvi::test
