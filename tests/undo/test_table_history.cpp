// The history of changes over a real table file: each kind of step made, undone and redone,
// the table as the sqlite3 shell reads it from its own process compared after each, and an
// undo refused when another process changed a slot since.
#include "data_folder.h"
#include "exchange/csv_format.h"
#include "exchange/csv_import.h"
#include "files.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "undo/person_changes.h"
#include "undo/step_texts.h"
#include "undo/table_history.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using tolvi::ChangeDirection;
using tolvi::MeasurementTable;
using tolvi::NullableMeasurement;
using tolvi::ReadingChange;
using tolvi::TableHistory;
using tolvi::TableStepRecord;
using tolvi::test::DataFolder;

namespace {

// Fields are name, date, time-of-day code (1 morning, 9 evening), systolic, diastolic, pulse and
// comment. The two names with a space differ just in that space, full-width or half-width, and so
// are two persons. Both hold a reading on the evening of 2024/03/06, the one slot where a merge
// has to choose. The slot counts below depend on these lines.
const QStringList kFamily = {
    u"母|2024/03/04|1|131|84|70|"_s,         u"母|2024/03/05|1|128|82|68|散歩のあと"_s,
    u"母|2024/03/05|9|122|78|66|"_s,         u"山田　太郎|2024/03/05|1|140|90|75|"_s,
    u"山田　太郎|2024/03/06|9|138|88|74|"_s, u"山田 太郎|2024/03/06|9|150|95|80|測り直し"_s,
    u"山田 太郎|2024/03/07|1|145|92|78|"_s,
};

// Diastolic 80 and pulse 70 are fixed, so a correction built with this also moves those two: the
// "correct" row goes from 82 and 68 to 80 and 70.
NullableMeasurement reading(const QString& name, int day, tolvi::TimeOfDay timeOfDay,
                            std::optional<int> systolic, const QString& comment = {}) {
    return {name, QDate(2024, 3, day), timeOfDay, systolic, 80, 70, comment};
}

// A table in a data folder, holding the family.
struct Table {
    // Declared before the table so that it is destroyed after it; the table's file lies in this
    // folder.
    DataFolder folder;
    MeasurementTable table;
    Table() {
        // The files have to exist before open(), and folder and table name are set while the table
        // is still closed.
        tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
        table.setDatabaseName(folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
        tolvi::test::addReadings(table, kFamily);
    }
    QString dump() const { return tolvi::test::shellDump(table.filePath()); }
};

using MakeStep = std::function<TableStepRecord(Table&)>;

} // namespace

// Qt's meta-type system has to know the type for addColumn and QFETCH. The macro must stand at
// global scope, hence after the namespace closes.
Q_DECLARE_METATYPE(MakeStep)

class TestTableHistory final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachStepUndoesAndRedoes_data();
    void eachStepUndoesAndRedoes();
    void stepsUndoInOrder();
    void undoOfASlotChangedElsewhereIsRefused();
    void mergeListsTheSlotsBothHold();
};

// Each row makes one step the way its command does: the changes applied in one transaction,
// then recorded. Undo brings back the table before, redo the table after, as another
// process reads the file.
void TestTableHistory::eachStepUndoesAndRedoes_data() {
    using tolvi::TimeOfDay;
    QTest::addColumn<MakeStep>("make");
    // The size expected from undoSize(), which counts slots touched and not readings: a reading
    // that moves to another name touches two.
    QTest::addColumn<qsizetype>("slots");
    // The inner lambda captures copies, since the parameters are gone by the time a row runs. It
    // applies the changes and hands the same list on to be recorded.
    const auto applied = [](QString text, std::vector<ReadingChange> changes) {
        return [text, changes](Table& t) {
            tolvi::applyChanges(t.table, changes, ChangeDirection::Forward);
            return TableStepRecord{text, changes, {}, {}};
        };
    };
    QTest::newRow("add") << MakeStep(applied(
                                u"add"_s,
                                {tolvi::readingChange(
                                    std::nullopt, reading(u"母"_s, 6, TimeOfDay::Morning, 120))}))
                         << qsizetype(1);
    // The before side repeats the stored reading in full, comment included, because undo has to
    // restore exactly that. Name, date and time of day stay the same, so this is one slot.
    QTest::newRow("correct, an empty measure and the comment")
        << MakeStep(
               applied(u"correct"_s,
                       {tolvi::readingChange(
                           NullableMeasurement{u"母"_s, QDate(2024, 3, 5), TimeOfDay::Morning, 128,
                                               82, 68, u"散歩のあと"_s},
                           reading(u"母"_s, 5, TimeOfDay::Morning, std::nullopt, u"再測定"_s))}))
        << qsizetype(1);
    QTest::newRow("delete")
        << MakeStep(
               applied(u"delete"_s,
                       {tolvi::readingChange(
                           NullableMeasurement{
                               u"母"_s, QDate(2024, 3, 4), TimeOfDay::Morning, 131, 84, 70, {}},
                           std::nullopt)}))
        << qsizetype(1);
    // Three readings move, and each one empties its old slot and fills a new one: 3 * 2 = 6.
    QTest::newRow("rename onto a new name") << MakeStep([](Table& t) {
        // Computed from the table as it stands, so it must come before applyChanges; afterwards
        // the old name has no readings left to find.
        auto changes =
            tolvi::renameChanges(t.table, u"母"_s, u"山田 花子"_s, tolvi::MergeKeeps::Target);
        tolvi::applyChanges(t.table, changes, ChangeDirection::Forward);
        return TableStepRecord{u"rename"_s, changes, {}, {}};
    }) << qsizetype(6);
    // The reading of 03/05 leaves one slot and fills another. The one of 03/06 is just removed, as
    // the target's own stays: 2 + 1 = 3 slots.
    QTest::newRow("merge, the target's reading kept") << MakeStep([](Table& t) {
        auto changes = tolvi::renameChanges(t.table, u"山田　太郎"_s, u"山田 太郎"_s,
                                            tolvi::MergeKeeps::Target);
        tolvi::applyChanges(t.table, changes, ChangeDirection::Forward);
        return TableStepRecord{u"merge"_s, changes, {}, {}};
    }) << qsizetype(3);
    // As above, but the target's slot of 03/06 is overwritten as well, which makes 4.
    QTest::newRow("merge, the renamed reading kept") << MakeStep([](Table& t) {
        auto changes = tolvi::renameChanges(t.table, u"山田　太郎"_s, u"山田 太郎"_s,
                                            tolvi::MergeKeeps::Renamed);
        tolvi::applyChanges(t.table, changes, ChangeDirection::Forward);
        return TableStepRecord{u"merge"_s, changes, {}, {}};
    }) << qsizetype(4);
    QTest::newRow("delete a person") << MakeStep([](Table& t) {
        auto changes = tolvi::personDeletionChanges(t.table, u"母"_s);
        tolvi::applyChanges(t.table, changes, ChangeDirection::Forward);
        return TableStepRecord{u"delete person"_s, changes, {}, {}};
    }) << qsizetype(3);
    QTest::newRow("import of 10,000 lines") << MakeStep([](Table& t) {
        QByteArray bytes = tolvi::CsvFormat::headerLine();
        for (int i = 0; i < 10'000; ++i)
            bytes += "P" + QByteArray::number(i % 4) + "," +
                     QDate(1990, 1, 1).addDays(i / 4).toString(u"yyyy/MM/dd"_s).toLatin1() +
                     ",1,120,80,60,\r\n";
        // One line of the family's is refused as already stored and stays out of the step.
        bytes += "母,2024/03/04,1,131,84,70,\r\n";
        const QString path = t.folder.file(u"many.csv"_s);
        tolvi::test::writeFile(path, bytes);
        std::vector<NullableMeasurement> stored;
        tolvi::importFile(
            t.table, path, [](const tolvi::CsvRefusal&) { return tolvi::AfterRefusal::CountOnly; },
            {}, &stored);
        // The import has already written these readings, so the step is built from what it reports
        // as stored and not applied again. Each before side is empty, so undo removes the reading.
        std::vector<ReadingChange> changes;
        for (NullableMeasurement& r : stored)
            changes.push_back(tolvi::readingChange(std::nullopt, std::move(r)));
        return TableStepRecord{tolvi::importStepText(10'000), changes, {}, {}};
    }) << qsizetype(10'000);
}

void TestTableHistory::eachStepUndoesAndRedoes() {
    QFETCH(MakeStep, make);
    QFETCH(qsizetype, slots);
    Table t;
    TableHistory history(t.table);
    const QString before = t.dump();
    // make() has already changed the table when record() is called; recording must not apply the
    // step a second time.
    history.record(make(t));
    const QString after = t.dump();
    // Without this a step that changed nothing would pass all the comparisons below.
    QVERIFY(after != before);
    QCOMPARE(history.undoSize(), slots);

    history.undo();
    QCOMPARE(t.dump(), before);
    QCOMPARE(history.redoSize(), slots);
    history.redo();
    QCOMPARE(t.dump(), after);
    // A second undo shows that redo left the step fit to be undone again.
    history.undo();
    QCOMPARE(t.dump(), before);
}

// Steps undo last first and redo first first; a new step drops what was undone.
void TestTableHistory::stepsUndoInOrder() {
    using tolvi::TimeOfDay;
    Table t;
    TableHistory history(t.table);
    QSignalSpy applied(&history, &TableHistory::stepApplied);
    // dumps[0] is the table before any step and dumps[n] the table after step n.
    QStringList dumps{t.dump()};
    // Add, correct and delete on one slot. Each before side equals the preceding after side, so
    // the steps fit together in this order alone.
    const std::vector<std::vector<ReadingChange>> steps = {
        {tolvi::readingChange(std::nullopt, reading(u"母"_s, 10, TimeOfDay::Morning, 120))},
        {tolvi::readingChange(reading(u"母"_s, 10, TimeOfDay::Morning, 120),
                              reading(u"母"_s, 10, TimeOfDay::Morning, 125))},
        {tolvi::readingChange(reading(u"母"_s, 10, TimeOfDay::Morning, 125), std::nullopt)},
    };
    for (const auto& changes : steps) {
        tolvi::applyChanges(t.table, changes, ChangeDirection::Forward);
        history.record({u"step"_s, changes, u"母"_s, u"母"_s});
        dumps.append(t.dump());
    }
    // Undoing step i + 1 must give dumps[i]: first the table after two steps, last the untouched
    // one.
    for (int i = 2; i >= 0; --i) {
        history.undo();
        QCOMPARE(t.dump(), dumps[i]);
    }
    QVERIFY(!history.stack().canUndo());
    history.redo();
    history.redo();
    QCOMPARE(t.dump(), dumps[2]);
    // Three undos and two redos; the three calls of record() emit nothing.
    QCOMPARE(applied.size(), 5);
    QCOMPARE(applied.last().at(0).toString(), u"母"_s);
    // One step is now done and two are undone, so there is something to redo until the next
    // record() drops it.
    history.undo();
    const std::vector<ReadingChange> other = {
        tolvi::readingChange(std::nullopt, reading(u"母"_s, 11, TimeOfDay::Evening, 118))};
    tolvi::applyChanges(t.table, other, ChangeDirection::Forward);
    history.record({u"other"_s, other, {}, {}});
    QVERIFY(!history.stack().canRedo());
}

// A second process corrects a reading after a step changed it: undoing the step would throw
// that correction away, so it is refused and nothing changes, neither the table nor the
// history. The step's other slots are not half undone.
void TestTableHistory::undoOfASlotChangedElsewhereIsRefused() {
    Table t;
    TableHistory history(t.table);
    auto changes = tolvi::personDeletionChanges(t.table, u"母"_s);
    // The step now spans four slots: three deletions and one addition. Just the added one is
    // changed by the shell below.
    changes.push_back(
        tolvi::readingChange(std::nullopt, reading(u"父"_s, 1, tolvi::TimeOfDay::Morning, 133)));
    tolvi::applyChanges(t.table, changes, ChangeDirection::Forward);
    history.record({u"step"_s, changes, {}, {}});
    // The step left 133 in this slot. Setting it back to 133 later lets the same undo through, so
    // the slot's present values decide, not the fact that another process wrote.
    tolvi::test::sqliteShell(t.table.filePath(),
                             u"UPDATE 血圧表 SET 最高血圧 = 135 WHERE 氏名 = '父'"_s);
    const QString changedElsewhere = t.dump();

    try {
        history.undo();
        QFAIL("the undo was not refused");
    } catch (const tolvi::ChangedElsewhereError& e) {
        // The message has to name the slot by person, date and time of day.
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(u"父"_s) && message.contains(u"2024/03/01 朝"_s),
                 qPrintable(message));
    }
    QCOMPARE(t.dump(), changedElsewhere);
    // The refused step still counts as done, so it can be tried again.
    QCOMPARE(history.stack().index(), 1);
    QVERIFY(history.stack().canUndo());

    // Once the other change is taken back, the undo goes through.
    tolvi::test::sqliteShell(t.table.filePath(),
                             u"UPDATE 血圧表 SET 最高血圧 = 133 WHERE 氏名 = '父'"_s);
    history.undo();
    QVERIFY(t.dump().contains(u"母|2024-03-04|1|131|84|70|"_s));
    QVERIFY(!t.dump().contains(u"父"_s));
}

void TestTableHistory::mergeListsTheSlotsBothHold() {
    Table t;
    // The key returned carries the target's name, the second argument, not the name being renamed.
    const auto shared = tolvi::sharedSlots(t.table, u"山田　太郎"_s, u"山田 太郎"_s);
    QCOMPARE(shared.size(), size_t(1));
    QCOMPARE(shared[0],
             (tolvi::ReadingKey{u"山田 太郎"_s, QDate(2024, 3, 6), tolvi::TimeOfDay::Evening}));
    QVERIFY(tolvi::sharedSlots(t.table, u"母"_s, u"山田 太郎"_s).empty());
    // Renaming a person to the same name yields no changes, where a merge with oneself could
    // otherwise drop readings.
    QVERIFY(tolvi::renameChanges(t.table, u"母"_s, u"母"_s, tolvi::MergeKeeps::Target).empty());
}

QTEST_GUILESS_MAIN(TestTableHistory)
#include "test_table_history.moc"
