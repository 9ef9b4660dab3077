// The import and export commands' own work, without their windows, for scripts/bench:
//   bench_exchange import FOLDER FILE   stores every line of FILE in FOLDER's table
//   bench_exchange export FOLDER FILE   writes FOLDER's table to FILE
// The table is FOLDER/血圧表.DB, opened as the program opens it. Prints the count; a
// refused line or a failure ends with exit code 1, so a fast wrong answer is no timing.
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "store/measurement_table.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4 || (std::strcmp(argv[1], "import") != 0 && std::strcmp(argv[1], "export") != 0)) {
        std::fprintf(stderr, "usage: bench_exchange import|export FOLDER FILE\n");
        return 2;
    }
    try {
        tolvi::MeasurementTable table;
        table.setDatabaseName(QString::fromLocal8Bit(argv[2]));
        table.setTableName(QStringLiteral("血圧表.DB"));
        table.open();
        const QString file = QString::fromLocal8Bit(argv[3]);
        if (std::strcmp(argv[1], "export") == 0) {
            std::printf("%lld\n", static_cast<long long>(tolvi::exportTable(table, file)));
            return 0;
        }
        const tolvi::ImportCounts counts = tolvi::importFile(
            table, file, [](const tolvi::CsvRefusal&) { return tolvi::AfterRefusal::CountOnly; });
        std::printf("%lld\n", static_cast<long long>(counts.stored));
        return counts.refused == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_exchange: %s\n", e.what());
        return 1;
    }
}
