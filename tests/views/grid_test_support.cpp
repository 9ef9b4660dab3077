#include "grid_test_support.h"

#include "store/table_files.h"
#include "views/grid_cell_store.h"

#include <QDate>
#include <stdexcept>

namespace tolvi::test {

ReadingsTable::ReadingsTable() {
    ensureTableFiles(folder.path(), kDefaultTableName);
    table.setDatabaseName(folder.path());
    table.setTableName(kDefaultTableName);
    table.open();
}

void ReadingsTable::add(const QStringList& lines) {
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.size() != 7)
            throw std::invalid_argument("reading needs seven fields: " + line.toStdString());
        table.append();
        table.setField(field::name, f[0]);
        table.setField(field::date, QDate::fromString(f[1], kDateFormat));
        table.setField(field::code, f[2].toInt());
        table.setField(field::systolic, f[3].toInt());
        table.setField(field::diastolic, f[4].toInt());
        table.setField(field::pulse, f[5].toInt());
        table.setField(field::comment, f[6]);
        table.post();
    }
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

QStringList shownRows(const GridCellStore& cells) {
    return gridRows(cells, 1, cells.rowCount() - 1);
}

QStringList nonEmptyDataRows(const GridCellStore& cells, int first, int last) {
    QStringList rows;
    for (int row = first; row <= last; ++row) {
        QStringList texts;
        bool any = false;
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
