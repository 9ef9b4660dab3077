// Times the measurement table's reads, and its open with the file check, on a table of 1,000,000
// readings (50 persons with 20,000 readings each, a morning and an evening a day), built in a
// temporary folder.
#include "store/measurement.h"
#include "store/measurement_table.h"
#include "store/reading_fields.h"
#include "store/table_files.h"
#include "timing.h"

#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

namespace {

// The work must return a QString, which timeOnce prints beside the time. Each step runs a single
// time, and later steps rely on the table the earlier ones left.
template <typename Work> void timed(const char* what, Work work) {
    tolvi::bench::timeOnce(what, work);
}

// Padded to two digits, so names sort in number order (02 before 10). The fill and the lookups
// both build names here, which is what makes the lookups match.
QString personName(int i) {
    return QStringLiteral("測定者%1").arg(i, 2, 10, QLatin1Char('0'));
}

constexpr int kPersons = 50;
// 50 persons x 10,000 days x 2 readings a day = 1,000,000. The printed labels spell that total
// out, so they must change along with these constants.
constexpr int kDaysPerPerson = 10'000;

void fill(tolvi::MeasurementTable& table) {
    using namespace tolvi;
    const QDate firstDay(1990, 1, 1);
    // Opened before the first append and committed after the last post, so the whole fill is one
    // transaction, in contrast to the single reading posted near the end.
    TableTransaction transaction(table);
    for (int p = 0; p < kPersons; ++p) {
        const QString name = personName(p);
        for (int d = 0; d < kDaysPerPerson; ++d) {
            for (const TimeOfDay code : {TimeOfDay::Morning, TimeOfDay::Evening}) {
                table.append();
                setReadingFields(table, {name, firstDay.addDays(d), code, 110 + (d + p) % 40,
                                         70 + d % 20, 60 + d % 30, QString()});
                table.post();
            }
        }
    }
    transaction.commit();
}

int run() {
    using namespace tolvi;
    // Declared before the table, so it is destroyed after it: the table object is gone before the
    // folder and its files are removed, also when an exception leaves this function.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    createEmptyTable(folder.filePath(kDefaultTableName));
    MeasurementTable table;
    table.setDatabaseName(folder.path());
    table.setTableName(kDefaultTableName);
    table.open();

    timed("append+post 1,000,000 in one transaction", [&] {
        fill(table);
        // Returns no count on purpose of the next step: calling recordCount here would take away
        // its first, uncached call.
        return QString();
    });
    timed("recordCount (first, uncached)", [&] { return QString::number(table.recordCount()); });
    timed("recordCount (cached)", [&] { return QString::number(table.recordCount()); });
    timed("distinctNames", [&] { return QString::number(table.distinctNames().size()); });
    timed("readingsNewestFirst (one person)",
          [&] { return QString::number(table.readingsNewestFirst(personName(25)).size()); });
    timed("forward walk, all records", [&] {
        qint64 n = 0;
        qint64 sum = 0;
        for (table.first(); !table.eof(); table.next()) {
            // Reads a field of each record, so this walk includes fetching a value, while the
            // backward walk below only moves and counts.
            sum += table.fieldInt(field::systolic);
            ++n;
        }
        return QString::number(n);
    });
    timed("backward walk, all records", [&] {
        qint64 n = 0;
        for (table.last(); !table.bof(); table.prior())
            ++n;
        return QString::number(n);
    });
    timed("locate x 10,000 (hits)", [&] {
        int found = 0;
        for (int i = 0; i < 10'000; ++i) {
            // Each search has a stored reading: i = 1 looks for person 1, day 7, evening. The
            // remainder keeps the day within 0 to 9,999, and the fill wrote both times for each of
            // those days, so 10,000 is the expected count.
            found += table.locate(personName(i % kPersons),
                                  QDate(1990, 1, 1).addDays(i * 7 % kDaysPerPerson),
                                  storedCode(i % 2 == 0 ? TimeOfDay::Morning : TimeOfDay::Evening))
                         ? 1
                         : 0;
        }
        return QString::number(found);
    });
    timed("locate x 10,000 (misses)", [&] {
        int found = 0;
        for (int i = 0; i < 10'000; ++i)
            found +=
                table.locate(personName(i % kPersons), QDate(1990, 1, 1).addDays(i), 5) ? 1 : 0;
        return QString::number(found);
    });
    timed("append+post one reading (own transaction)", [&] {
        table.append();
        // The fill's days end in May 2017, so a day in 2100 cannot collide with a stored reading.
        // The step comes after the walks and searches, which therefore see exactly the filled
        // table.
        setReadingFields(
            table, {personName(1), QDate(2100, 1, 1), TimeOfDay::Morning, 0, 0, 0, QString()});
        table.post();
        return QString();
    });
    // Opening runs PRAGMA quick_check over the whole file before the first reading shows.
    table.close();
    timed("open after a clean close (quick_check included)", [&] {
        table.open();
        // The returned text shows in which state the table came back, so the time can be read
        // together with the outcome of the open.
        return table.isReadOnly() ? QStringLiteral("read-only") : QStringLiteral("writable");
    });
    return 0;
}

} // namespace

int main() {
    try {
        return run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "store_walk: %s\n", e.what());
        return 1;
    }
}
