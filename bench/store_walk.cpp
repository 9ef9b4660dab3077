// Times the measurement table's reads, and its open with the file check, on a table of 1,000,000
// readings (50 persons with 20,000 readings each, a morning and an evening a day), built in a
// temporary folder.
#include "store/measurement.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QDate>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <exception>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work> void timed(const char* what, Work work) {
    const auto start = Clock::now();
    const QString result = work();
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    std::printf("%-44s %10.1f ms   %s\n", what, elapsed.count(), qPrintable(result));
}

QString personName(int i) {
    return QStringLiteral("測定者%1").arg(i, 2, 10, QLatin1Char('0'));
}

constexpr int kPersons = 50;
constexpr int kDaysPerPerson = 10'000;

void fill(tolvi::MeasurementTable& table) {
    using namespace tolvi;
    const QDate firstDay(1990, 1, 1);
    TableTransaction transaction(table);
    for (int p = 0; p < kPersons; ++p) {
        const QString name = personName(p);
        for (int d = 0; d < kDaysPerPerson; ++d) {
            for (const int code : {kMorning, kEvening}) {
                table.append();
                table.setField(field::name, name);
                table.setField(field::date, firstDay.addDays(d));
                table.setField(field::code, code);
                table.setField(field::systolic, 110 + (d + p) % 40);
                table.setField(field::diastolic, 70 + d % 20);
                table.setField(field::pulse, 60 + d % 30);
                table.setField(field::comment, QString());
                table.post();
            }
        }
    }
    transaction.commit();
}

int run() {
    using namespace tolvi;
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
            found += table.locate(personName(i % kPersons),
                                  QDate(1990, 1, 1).addDays(i * 7 % kDaysPerPerson),
                                  i % 2 == 0 ? kMorning : kEvening)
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
        table.setField(field::name, personName(1));
        table.setField(field::date, QDate(2100, 1, 1));
        table.setField(field::code, kMorning);
        table.post();
        return QString();
    });
    // Opening runs PRAGMA quick_check over the whole file before the first reading shows.
    table.close();
    timed("open after a clean close (quick_check included)", [&] {
        table.open();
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
