// Writes, into the folder named by the argument, what tests/tools/make_spreadsheet_fixtures
// hands to other tools: the hard table as a table file (hard.db), its spreadsheet export
// (hard-spreadsheet.csv) and its exchange file (hard-export.csv).
#include "exchange/csv_export.h"
#include "exchange_fixture.h"
#include "store/table_files.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const QDir out(QString::fromLocal8Bit(argv[1]));
        const QString tableName = QStringLiteral("hard.db");
        QFile::remove(out.filePath(tableName));
        tolvi::createEmptyTable(out.filePath(tableName));
        tolvi::MeasurementTable table;
        table.setDatabaseName(out.path());
        table.setTableName(tableName);
        table.open();
        tolvi::test::addHardReadings(table);
        tolvi::exportTableForSpreadsheets(table,
                                          out.filePath(QStringLiteral("hard-spreadsheet.csv")));
        tolvi::exportTable(table, out.filePath(QStringLiteral("hard-export.csv")));
        table.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
