// A program that imports an exchange file into the table of a data folder, for tests that
// kill an import part way. Usage: import_child FOLDER FILE hold|go
//   hold: at the first refused line, says "refused LINE" and waits there, as the program
//         waits while its refusal box is open, until it is killed;
//   go:   goes on after every refused line.
// It says "started" once the table is open and "done COUNT" at the end.
#include "exchange/csv_import.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[3] != u"hold" && args[3] != u"go")) {
        std::fprintf(stderr, "usage: import_child FOLDER FILE hold|go\n");
        return 2;
    }
    const bool hold = args[3] == u"hold";
    try {
        tolvi::MeasurementTable table;
        table.setDatabaseName(args[1]);
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
        std::printf("started\n");
        std::fflush(stdout);
        const tolvi::ImportCounts counts =
            tolvi::importFile(table, args[2], [hold](const tolvi::CsvRefusal& refusal) {
                if (hold) {
                    std::printf("refused %lld\n", static_cast<long long>(refusal.lineNumber));
                    std::fflush(stdout);
                    for (;;)
                        pause();
                }
                return tolvi::AfterRefusal::HandOverNext;
            });
        std::printf("done %lld\n", static_cast<long long>(counts.stored));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
