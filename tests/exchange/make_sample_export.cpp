// Writes the program's export of the sample table to the file named by the argument;
// tests/tools/make_spreadsheet_fixtures hands it to a spreadsheet.
#include "exchange/csv_export.h"
#include "exchange_fixture.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.csv\n", argv[0]);
        return 2;
    }
    try {
        tolvi::test::EmptyTable sample;
        tolvi::test::addReadings(sample.table, tolvi::test::sampleReadings());
        tolvi::exportTable(sample.table, QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
