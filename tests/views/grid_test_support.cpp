/*
 * Opens a real measurement table in a data folder for the view tests and turns rows of a grid cell
 * store into joined text, so that a test can compare whole rows as strings.
 */
#include "grid_test_support.h"

#include "readings.h"
#include "store/table_files.h"
#include "views/grid_cell_store.h"

#include <QDate>
#include <stdexcept>

namespace tolvi::test {

ReadingsTable::ReadingsTable() {
    // The files have to exist before the table is opened on them.
    ensureTableFiles(folder.path(), kDefaultTableName);
    table.setDatabaseName(folder.path());
    table.setTableName(kDefaultTableName);
    table.open();
}

void ReadingsTable::add(const QStringList& lines) {
    addReadings(table, lines);
}

QStringList gridRows(const GridCellStore& cells, int first, int last) {
    QStringList rows;
    for (int row = first; row <= last; ++row) {
        QStringList texts;
        for (int column = 0; column < GridCellStore::kColumnCount; ++column)
            texts.append(cells.cell(column, row));
        rows.append(texts.join(QLatin1Char('|')));
    }
    return rows;
}

// Row 0 is left out; with a rowCount() of 1 the range runs from 1 to 0 and the list is empty.
QStringList shownRows(const GridCellStore& cells) {
    return gridRows(cells, 1, cells.rowCount() - 1);
}

QStringList nonEmptyDataRows(const GridCellStore& cells, int first, int last) {
    QStringList rows;
    for (int row = first; row <= last; ++row) {
        QStringList texts;
        bool any = false;
        // Column 0 is neither tested nor printed, so a row with text there alone is dropped.
        for (int column = 1; column < GridCellStore::kColumnCount; ++column) {
            texts.append(cells.cell(column, row));
            any = any || !texts.back().isEmpty();
        }
        if (any)
            rows.append(QString::number(row) + QStringLiteral(": ") + texts.join(QLatin1Char('|')));
    }
    return rows;
}

} // namespace tolvi::test
