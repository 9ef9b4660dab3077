// The import from other programs without its window, for bench/foreign_import:
//   foreign_bench import FOLDER FILE    reads FILE as the preview does (layout detected),
//                                       plans it against FOLDER's table and stores it in one
//                                       step; prints the count and each phase's time
//   foreign_bench health-xml FILE MB    writes an Apple Health export.xml of about MB
//                                       megabytes: heart rates (most of it), then blood
//                                       pressure correlations, one per 400 heart rates
//   foreign_bench health FILE           reads FILE (export.xml or export.zip) as the import
//                                       does; prints the blood pressure readings found, the
//                                       time and the peak memory
// A failure ends with exit code 1, so a fast wrong answer is no timing.
#include "commands/foreign_import_command.h"
#include "foreign/apple_health.h"
#include "foreign/foreign_source.h"
#include "foreign/import_plan.h"
#include "store/measurement_table.h"
#include "timing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sys/resource.h>

using namespace tolvi;
using tolvi::bench::Clock;
using tolvi::bench::millisecondsSince;

namespace {

// Linux gives ru_maxrss in kilobytes, so 204,800 comes back as 200. It is the high-water mark of
// the whole process and does not fall when memory is freed, so a caller gets the peak of
// everything run so far, not of its last phase.
long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Opening the table stays outside the timings; reading, planning and storing are then timed one
// after another, each from a fresh start. An exception from any phase ends in main's handler.
int import(const QString& folder, const QString& file) {
    MeasurementTable table;
    table.setDatabaseName(folder);
    table.setTableName(QStringLiteral("血圧表.DB"));
    table.open();
    Clock::time_point start = Clock::now();
    foreign::ForeignSource source = foreign::openForeignFile(file);
    const double read = millisecondsSince(start);
    start = Clock::now();
    foreign::ImportPlan plan = foreign::planImport(*source.rows, source.layout, {}, &table);
    const double planned = millisecondsSince(start);
    // One layout problem or one refused row is enough to stop here, before anything is stored. All
    // layout problems are printed, but only the first refusal.
    if (!plan.layoutProblems.isEmpty() || !plan.refusals.empty()) {
        std::fprintf(stderr, "foreign_bench: %s\n",
                     qPrintable(plan.layoutProblems.join(u' ') +
                                (plan.refusals.empty() ? QString()
                                                       : foreign::refusalText(plan.refusals[0]))));
        return 1;
    }
    start = Clock::now();
    // Counted now because the next statement moves the readings out of the plan.
    const std::size_t count = plan.readings.size();
    ForeignImportCommand(std::move(plan.readings)).apply(table, ChangeDirection::Forward, {});
    const double stored = millisecondsSince(start);
    std::printf("%zu\nread %.0f ms, planned %.0f ms, stored %.0f ms, peak %ld MB\n", count, read,
                planned, stored, peakMegabytes());
    return 0;
}

// The text gathers in chunk and goes to the file in pieces, so a large export needs little memory
// while the heart rates are written. All values derive from counters, so the same size gives the
// same text.
int writeHealthXml(const QString& path, qint64 megabytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE HealthData [\n"
               "<!ELEMENT HealthData (ExportDate,Me,(Record|Correlation)*)>\n]>\n"
               "<HealthData locale=\"ja_JP\">\n <ExportDate value=\"2026-12-20 10:00:00 +0900\"/>\n"
               " <Me HKCharacteristicTypeIdentifierDateOfBirth=\"1950-01-01\"/>\n");
    // A fixed offset of nine hours makes the literal +0900 in the formatted times true whatever
    // the machine's time zone.
    const QDateTime first(QDate(2020, 1, 1), QTime(6, 0), Qt::OffsetFromUTC, 9 * 3600);
    // Megabytes of 1,048,576 bytes. The heart rates stop once 97 percent of this is reached,
    // counting the text still waiting in chunk; with 0 the loop does not run and no correlations
    // follow.
    const qint64 target = megabytes << 20;
    qint64 heartRates = 0;
    QByteArray chunk;
    // Heart rates every 5 minutes, as a watch records them.
    while (file.pos() + chunk.size() < target * 97 / 100) {
        // The counter is also the clock: record 12 falls at 07:00 on the first day, record 288 at
        // 06:00 on the second.
        const QByteArray at =
            first.addSecs(heartRates * 300).toString(u"yyyy-MM-dd HH:mm:ss +0900"_qs).toLatin1();
        chunk += " <Record type=\"HKQuantityTypeIdentifierHeartRate\" sourceName=\"Apple Watch\" "
                 "sourceVersion=\"9.1\" device=\"&lt;&lt;HKDevice: 0x2839&gt;, name:Apple Watch, "
                 "manufacturer:Apple Inc., model:Watch, hardware:Watch6,1, software:9.1&gt;\" "
                 "unit=\"count/min\" creationDate=\"" +
                 at + "\" startDate=\"" + at + "\" endDate=\"" + at + "\" value=\"" +
                 QByteArray::number(60 + heartRates % 30) +
                 "\">\n  <MetadataEntry key=\"HKMetadataKeyHeartRateMotionContext\" value=\"0\"/>\n"
                 " </Record>\n";
        ++heartRates;
        // Writes about a mebibyte at a time instead of once per record.
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    // The correlations reuse chunk, so without this the last heart rates would be written twice.
    chunk.clear();
    // Whole division: 1,000 heart rates give 2 correlations, fewer than 400 give none.
    const qint64 pressures = heartRates / 400;
    for (qint64 i = 0; i < pressures; ++i) {
        // Steps of 400 heart rates, 120,000 seconds, spread the correlations over the same period.
        // The extra 30 seconds put each between two heart rates: i = 1 gives 15:20:30 on 2
        // January.
        const QByteArray at =
            first.addSecs(i * 400 * 300 + 30).toString(u"yyyy-MM-dd HH:mm:ss +0900"_qs).toLatin1();
        // Shared by the correlation and both records inside it, so the three carry the same source
        // and times.
        const QByteArray head = "sourceName=\"Apple Watch\" sourceVersion=\"9.1\" creationDate=\"" +
                                at + "\" startDate=\"" + at + "\" endDate=\"" + at + "\"";
        chunk += " <Correlation type=\"HKCorrelationTypeIdentifierBloodPressure\" " + head +
                 ">\n  <Record type=\"HKQuantityTypeIdentifierBloodPressureSystolic\" " + head +
                 " unit=\"mmHg\" value=\"" + QByteArray::number(120 + i % 30) +
                 "\"/>\n  <Record type=\"HKQuantityTypeIdentifierBloodPressureDiastolic\" " + head +
                 " unit=\"mmHg\" value=\"" + QByteArray::number(75 + i % 15) +
                 "\"/>\n </Correlation>\n";
    }
    // Closes the root element; the correlations are still in chunk and go out with it in one
    // write.
    chunk += "</HealthData>\n";
    file.write(chunk);
    std::printf("%lld heart rates, %lld blood pressure correlations, %lld MB\n",
                static_cast<long long>(heartRates), static_cast<long long>(pressures),
                static_cast<long long>(file.pos() >> 20));
    return 0;
}

// Only the call that reads the rows is timed; counting the pulses comes after the clock has
// stopped.
int readHealth(const QString& path) {
    const Clock::time_point start = Clock::now();
    const QList<QStringList> rows = foreign::appleHealthRows(path);
    const double elapsed = millisecondsSince(start);
    qsizetype withPulse = 0;
    for (const QStringList& row : rows)
        withPulse += !row.value(3).isEmpty();
    // Both counts leave out one heading row, whose fourth column is filled too: 6 rows of which 3
    // have text there print as 5 readings, 2 with a pulse.
    std::printf("%lld readings (%lld with a pulse) in %.0f ms, peak %ld MB\n",
                static_cast<long long>(rows.size() - 1), static_cast<long long>(withPulse - 1),
                elapsed, peakMegabytes());
    return 0;
}

} // namespace

// Each mode checks argc before it touches argv, so a short command line falls through to the usage
// text.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        if (argc == 4 && std::strcmp(argv[1], "import") == 0)
            return import(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        if (argc == 4 && std::strcmp(argv[1], "health-xml") == 0)
            return writeHealthXml(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]));
        if (argc == 3 && std::strcmp(argv[1], "health") == 0)
            return readHealth(QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "foreign_bench: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: foreign_bench import FOLDER FILE | health-xml FILE MB | "
                         "health FILE\n");
    // Distinguishes a wrong call from a run that failed, which returns 1.
    return 2;
}
