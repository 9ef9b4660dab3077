// Times refreshing the grid for one person in a table of 1,000,000 readings of 50 persons:
// the cells filled from the person's readings with their averages, the same through the
// grid widget, the person list's names, and for comparison one backward walk over every
// record. Run with QT_QPA_PLATFORM=offscreen.
#include "store/measurement_table.h"
#include "store/reading_fields.h"
#include "store/table_files.h"
#include "timing.h"
#include "views/grid_cell_store.h"
#include "views/grid_fill.h"
#include "views/measurement_grid.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using tolvi::bench::Clock;
using tolvi::bench::millisecondsSince;
constexpr int kPersons = 50;
// An even number, since addReading puts two readings on a day: 20,000 readings cover 10,000 days,
// and 50 persons make 1,000,000 readings.
constexpr int kReadingsPerPerson = 20'000;
// Odd, so the median is a single run: element 11 / 2 = 5 of the sorted times.
constexpr int kRuns = 11;

// `work` returns the milliseconds its measured part took.
template <typename Work> void timedPart(const char* what, Work work) {
    // Unlike timed, this leaves the clock to the work, so a run can prepare its starting state
    // without that counting.
    tolvi::bench::printMedian(what, kRuns, work);
}

QString personName(int person) {
    return QStringLiteral("測定者%1").arg(person, 2, 10, QLatin1Char('0'));
}

// The index fixes day and time together: 0 and 1 are the morning and evening of 1990-01-01, 2 is
// the next morning. Indexes must not repeat for one name, or two readings would share the same
// occasion.
void addReading(tolvi::MeasurementTable& table, const QString& name, int index) {
    table.append();
    tolvi::setReadingFields(table,
                            {name, QDate(1990, 1, 1).addDays(index / 2),
                             index % 2 == 0 ? tolvi::TimeOfDay::Morning : tolvi::TimeOfDay::Evening,
                             110 + index % 45, 65 + index % 25, 58 + index % 30,
                             index % 7 == 0 ? QStringLiteral("散歩のあと") : QString()});
    table.post();
}

template <typename Work> void timed(const char* what, Work work) {
    tolvi::bench::timeRuns(what, kRuns, work);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString tablePath = folder.filePath(tolvi::kDefaultTableName);
    tolvi::createEmptyTable(tablePath);

    tolvi::MeasurementTable table;
    table.setDatabaseName(folder.path());
    table.setTableName(tolvi::kDefaultTableName);
    table.open();
    {
        const auto start = Clock::now();
        // The block limits the transaction's life to the large fill; the object is gone before the
        // twelve readings below are added.
        tolvi::TableTransaction transaction(table);
        for (int person = 0; person < kPersons; ++person)
            for (int i = 0; i < kReadingsPerPerson; ++i)
                addReading(table, personName(person), i);
        transaction.commit();
        std::printf("table of %lld readings written in %.0f ms\n",
                    static_cast<long long>(table.recordCount()), millisecondsSince(start));
    }
    // One person with a handful of readings, to show that a refresh costs what is shown.
    for (int i = 0; i < 12; ++i)
        addReading(table, QStringLiteral("少ない人"), i);

    // Person 25 of 0 to 49, from the middle of the name order, so neither the first nor the last
    // of the filled persons.
    const QString busy = personName(kPersons / 2);
    const QString few = QStringLiteral("少ない人");

    // One store serves all the cell timings below, so each refresh starts from whatever the one
    // before it left there.
    tolvi::GridCellStore cells;
    timed("cells for a person with 20,000 readings, both times", [&](int) {
        tolvi::refreshGridCells(cells, table, busy, tolvi::TimeOfDayFilter::Both, 5);
    });
    timed("cells for a person with 20,000 readings, morning only", [&](int) {
        tolvi::refreshGridCells(cells, table, busy, tolvi::TimeOfDayFilter::MorningOnly, 5);
    });
    timedPart("cells for a person with 12 readings, after 20,000 shown", [&](int) {
        // Puts the 20,000 rows back before the clock starts. Without it only the first run would
        // measure going from a large grid to a small one; the later runs would start from 12 rows.
        tolvi::refreshGridCells(cells, table, busy, tolvi::TimeOfDayFilter::Both, 5);
        const auto start = Clock::now();
        tolvi::refreshGridCells(cells, table, few, tolvi::TimeOfDayFilter::Both, 5);
        return millisecondsSince(start);
    });
    // Here each run, the first included, starts from the 12 rows the run before it left, so
    // comparing it with the step above shows what replacing a large content adds.
    timed("cells for a person with 12 readings", [&](int) {
        tolvi::refreshGridCells(cells, table, few, tolvi::TimeOfDayFilter::Both, 5);
    });

    tolvi::MeasurementGrid grid;
    grid.resize(900, 400);
    grid.show();
    QApplication::processEvents();
    timed("grid widget refilled for 20,000 readings and painted", [&](int run) {
        grid.updateCells([&](tolvi::GridCellStore& c) {
            // Odd runs show person 25 and even runs person 3, both with 20,000 readings, so each
            // run changes the person while the amount of work stays equal.
            tolvi::refreshGridCells(c, table, run % 2 ? busy : personName(3),
                                    tolvi::TimeOfDayFilter::Both, 5);
        });
        // Paints at once, within the timed part; update() would only queue the painting for the
        // event loop, which does not run here.
        grid.repaint();
    });

    // The list is built and dropped; the cast marks the unused result as intended.
    timed("names of the person list", [&](int) { (void)table.distinctNames(); });

    const auto start = Clock::now();
    long long matches = 0;
    table.last();
    while (!table.bof()) {
        // Looks at the current record before moving on, so the last record is included, and the
        // loop ends once prior() has stepped past the first. The count should come to 20,000 for
        // this person, who is found here by comparing the name in each of the 1,000,012 records.
        if (table.fieldText(tolvi::field::name) == busy)
            ++matches;
        table.prior();
    }
    std::printf("%-58s once     %9.2f ms   (%lld readings of the person)\n",
                "for comparison: one backward walk over every record", millisecondsSince(start),
                matches);
    return 0;
}
