// Times exporting 100,000 readings (20 persons, 5,000 each) to an exchange file and
// importing that file into an empty table, then a second import that refuses every line
// (its messages discarded). Each step runs on a fresh temporary folder; the result of a
// round trip is checked so a fast wrong answer does not pass as a timing.
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "store/measurement_table.h"
#include "store/reading_fields.h"
#include "store/table_files.h"
#include "timing.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

using tolvi::bench::Clock;
using tolvi::bench::millisecondsSince;
constexpr int kPersons = 20;
constexpr int kDaysPerPerson = 2'500; // morning and evening: 5,000 readings a person

void openEmptyTable(tolvi::MeasurementTable& table, const QString& folder) {
    tolvi::createEmptyTable(folder + QStringLiteral("/") + tolvi::kDefaultTableName);
    table.setDatabaseName(folder);
    table.setTableName(tolvi::kDefaultTableName);
    table.open();
}

void fill(tolvi::MeasurementTable& table) {
    tolvi::TableTransaction transaction(table);
    const QDate firstDay(2000, 1, 1);
    for (int person = 0; person < kPersons; ++person) {
        const QString name = QStringLiteral("測定者%1").arg(person, 2, 10, QLatin1Char('0'));
        for (int day = 0; day < kDaysPerPerson; ++day) {
            for (const tolvi::TimeOfDay code :
                 {tolvi::TimeOfDay::Morning, tolvi::TimeOfDay::Evening}) {
                table.append();
                tolvi::setReadingFields(
                    table, {name, firstDay.addDays(day), code, 110 + (day * 7 + person) % 45,
                            65 + (day * 3 + person) % 25, 58 + (day * 5 + person) % 30,
                            day % 3 == 0 ? QStringLiteral("薬を飲んだ、少し頭痛") : QString()});
                table.post();
            }
        }
    }
    transaction.commit();
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir source;
    QTemporaryDir target;
    if (!source.isValid() || !target.isValid())
        fail("cannot create temporary folders");

    tolvi::MeasurementTable table;
    openEmptyTable(table, source.path());
    fill(table);
    const qint64 readings = table.recordCount();
    const QString file = source.filePath(QStringLiteral("all.csv"));

    auto start = Clock::now();
    const qint64 written = tolvi::exportTable(table, file);
    const double exportMs = millisecondsSince(start);
    if (written != readings)
        fail("the export did not write every reading");

    tolvi::MeasurementTable copy;
    openEmptyTable(copy, target.path());
    // Refused lines are counted, not handed over one by one, as after the refusal box's
    // "show no more" button.
    const auto countOnly = [](const tolvi::CsvRefusal&) {
        return tolvi::AfterRefusal::CountOnly;
    };
    start = Clock::now();
    const tolvi::ImportCounts read = tolvi::importFile(copy, file, countOnly);
    const double importMs = millisecondsSince(start);
    if (read.stored != readings || read.refused != 0 || copy.recordCount() != readings)
        fail("the import did not store every reading");

    start = Clock::now();
    const tolvi::ImportCounts again = tolvi::importFile(copy, file, countOnly);
    const double refusedMs = millisecondsSince(start);
    if (again.stored != 0 || again.refused != readings)
        fail("the second import did not refuse every line");

    std::printf("readings: %lld, file: %lld bytes\n", static_cast<long long>(readings),
                static_cast<long long>(QFileInfo(file).size()));
    std::printf("%-44s %9.1f ms\n", "export", exportMs);
    std::printf("%-44s %9.1f ms\n", "import into an empty table", importMs);
    std::printf("%-44s %9.1f ms\n", "import again, every line refused", refusedMs);
    return 0;
}
