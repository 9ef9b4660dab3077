// Each command the program runs on readings, over a real table file and without any window:
// made, undone and redone through the one history, the table as the sqlite3 shell reads it
// from its own process compared after each; the refusals that record nothing; an undo
// refused when another process changed a slot since.
#include "backup/automatic_backups.h"
#include "commands/change_notifier.h"
#include "commands/import_commands.h"
#include "commands/reading_commands.h"
#include "commands/restore_command.h"
#include "commands/table_commands.h"
#include "commands_table.h"
#include "data_folder.h"
#include "exchange/csv_format.h"
#include "exchange/exchange_error.h"
#include "files.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "undo/step_texts.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using tolvi::ChangeNotifier;
using tolvi::Measurement;
using tolvi::NullableMeasurement;
using tolvi::TableChange;
using tolvi::TableCommands;
using tolvi::TimeOfDay;

namespace {

const QStringList kFamily = {
    u"母|2024/03/04|1|131|84|70|"_s,         u"母|2024/03/05|1|128|82|68|散歩のあと"_s,
    u"母|2024/03/05|9|122|78|66|"_s,         u"山田　太郎|2024/03/05|1|140|90|75|"_s,
    u"山田　太郎|2024/03/06|9|138|88|74|"_s, u"山田 太郎|2024/03/06|9|150|95|80|測り直し"_s,
    u"山田 太郎|2024/03/07|1|145|92|78|"_s,
};

Measurement reading(const QString& name, int day, TimeOfDay timeOfDay, int systolic,
                    const QString& comment = {}) {
    return {name, QDate(2024, 3, day), timeOfDay, systolic, 80, 70, comment};
}

// A table in a data folder, holding the family, with its history and notifier.
struct Table : tolvi::test::CommandsTable {
    Table()
        : CommandsTable(kFamily) {}
};

TableChange told(const QSignalSpy& spy, qsizetype i) {
    return spy.at(i).at(0).value<TableChange>();
}

QString csvFile(Table& t, const QByteArray& lines) {
    const QString path = t.folder.file(u"import.csv"_s);
    tolvi::test::writeFile(path, tolvi::CsvFormat::headerLine() + lines);
    return path;
}

tolvi::AfterRefusal countOnly(const tolvi::CsvRefusal&) {
    return tolvi::AfterRefusal::CountOnly;
}

using RunCommand = std::function<void(Table&)>;

} // namespace

Q_DECLARE_METATYPE(RunCommand)

class TestReadingCommands final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachCommandUndoesAndRedoes_data();
    void eachCommandUndoesAndRedoes();
    void stepsUndoInOrder();
    void undoOfASlotChangedElsewhereIsRefused();
    void addingToATakenSlotIsRefusedAndNotRecorded();
    void correctingAVanishedReadingShowsTheTableAfresh();
    void deletingAVanishedReadingRecordsNothing();
    void importStoppedByAFailureKeepsItsStepOfWhatItStored();
    void monitorImportIsAllOrNothing();
    void mergeListsTheSlotsBothHold();
    void restoreStartsTheHistoryAfresh();
    void deletingALastReadingLeavesTheOneShown();
};

// Each row runs one command the way the window starts it. Undo brings back the table
// before, redo the table after, as another process reads the file; the step's text, its
// size and what the notifier says come with it.
void TestReadingCommands::eachCommandUndoesAndRedoes_data() {
    QTest::addColumn<RunCommand>("run");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("slots");
    QTest::addColumn<QStringList>("persons");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("shownAfterUndo");
    const QStringList mother{u"母"_s};
    QTest::newRow("add") << RunCommand([](Table& t) {
        tolvi::addReading(t.commands, reading(u"母"_s, 6, TimeOfDay::Morning, 120));
    }) << u"母 2024/03/06 朝 の追加"_s
                         << qsizetype(1) << mother << u"母"_s << u"母"_s;
    QTest::newRow("add a new person") << RunCommand([](Table& t) {
        tolvi::addReading(t.commands, reading(u"父"_s, 6, TimeOfDay::Evening, 120));
    }) << u"父 2024/03/06 夜 の追加"_s << qsizetype(1)
                                      << QStringList{u"父"_s} << u"父"_s << QString();
    QTest::newRow("correct, the comment too") << RunCommand([](Table& t) {
        tolvi::correctReading(t.commands,
                              reading(u"母"_s, 5, TimeOfDay::Morning, 126, u"再測定"_s));
    }) << u"母 2024/03/05 朝 の修正"_s << qsizetype(1)
                                              << mother << u"母"_s << u"母"_s;
    QTest::newRow("delete") << RunCommand([](Table& t) {
        tolvi::deleteReading(t.commands, {u"母"_s, QDate(2024, 3, 4), TimeOfDay::Morning});
    }) << u"母 2024/03/04 朝 の削除"_s
                            << qsizetype(1) << mother << u"母"_s << u"母"_s;
    QTest::newRow("rename onto a new name") << RunCommand([](Table& t) {
        t.commands.run(
            tolvi::renameCommand(t.table, u"母"_s, u"山田 花子"_s, tolvi::MergeKeeps::Target));
    }) << u"「母」から「山田 花子」への名前の変更"_s
                                            << qsizetype(6) << QStringList{u"母"_s, u"山田 花子"_s}
                                            << u"山田 花子"_s << u"母"_s;
    const QStringList both{u"山田　太郎"_s, u"山田 太郎"_s};
    QTest::newRow("merge, the target's reading kept") << RunCommand([](Table& t) {
        t.commands.run(tolvi::renameCommand(t.table, u"山田　太郎"_s, u"山田 太郎"_s,
                                            tolvi::MergeKeeps::Target));
    }) << u"「山田　太郎」から「山田 太郎」への名前の変更"_s
                                                      << qsizetype(3) << both << u"山田 太郎"_s
                                                      << u"山田　太郎"_s;
    QTest::newRow("merge, the renamed reading kept") << RunCommand([](Table& t) {
        t.commands.run(tolvi::renameCommand(t.table, u"山田　太郎"_s, u"山田 太郎"_s,
                                            tolvi::MergeKeeps::Renamed));
    }) << u"「山田　太郎」から「山田 太郎」への名前の変更"_s
                                                     << qsizetype(4) << both << u"山田 太郎"_s
                                                     << u"山田　太郎"_s;
    QTest::newRow("delete a person") << RunCommand([](Table& t) {
        t.commands.run(tolvi::personDeletionCommand(t.table, u"母"_s));
    }) << u"母 さんのデータの削除 (3件)"_s
                                     << qsizetype(3) << mother << QString() << u"母"_s;
    QTest::newRow("import of 10,000 lines") << RunCommand([](Table& t) {
        QByteArray bytes;
        for (int i = 0; i < 10'000; ++i)
            bytes += "P" + QByteArray::number(i % 4) + "," +
                     QDate(1990, 1, 1).addDays(i / 4).toString(u"yyyy/MM/dd"_s).toLatin1() +
                     ",1,120,80,60,\r\n";
        // One line of the family's is refused as already stored and stays out of the step.
        bytes += "母,2024/03/04,1,131,84,70,\r\n";
        const tolvi::ImportCounts counts =
            tolvi::importReadings(t.commands, csvFile(t, bytes), countOnly);
        QCOMPARE(counts.stored, 10'000);
    }) << u"インポート (10,000件)"_s << qsizetype(10'000)
                                            << QStringList{u"P0"_s, u"P1"_s, u"P2"_s, u"P3"_s}
                                            << QString() << QString();
    QTest::newRow("monitor import: a free slot and a taken one") << RunCommand([](Table& t) {
        const tolvi::MonitorImported imported = tolvi::importOccasions(
            t.commands, {reading(u"母"_s, 6, TimeOfDay::Morning, 119),
                         reading(u"母"_s, 5, TimeOfDay::Evening, 124, u"2回平均"_s)});
        QCOMPARE(imported.added, 1);
        QCOMPARE(imported.replaced, 1);
    }) << u"血圧計からの取り込み (2件)"_s << qsizetype(2) << mother
                                                                 << QString() << QString();
}

void TestReadingCommands::eachCommandUndoesAndRedoes() {
    QFETCH(RunCommand, run);
    QFETCH(QString, text);
    QFETCH(qsizetype, slots);
    QFETCH(QStringList, persons);
    QFETCH(QString, shown);
    QFETCH(QString, shownAfterUndo);
    Table t;
    QSignalSpy spy(&t.notifier, &ChangeNotifier::tableChanged);
    const QString before = t.dump();
    run(t);
    const QString after = t.dump();
    QVERIFY(after != before);
    QCOMPARE(t.commands.stack().undoText(), text);
    QCOMPARE(t.commands.undoSize(), slots);

    t.commands.undo();
    QCOMPARE(t.dump(), before);
    QCOMPARE(t.commands.redoSize(), slots);
    t.commands.redo();
    QCOMPARE(t.dump(), after);
    t.commands.undo();
    QCOMPARE(t.dump(), before);

    QCOMPARE(spy.count(), 4);
    for (qsizetype i = 0; i < spy.count(); ++i) {
        QCOMPARE(told(spy, i).persons, persons);
        QVERIFY(!told(spy, i).everything);
    }
    QCOMPARE(told(spy, 0).shown, shown);
    QCOMPARE(told(spy, 1).shown, shownAfterUndo);
    QCOMPARE(told(spy, 2).shown, shown);
}

// A person's last reading deleted, and the deletion redone, leaves the person shown as it
// was, the deleted one gone from the list; undone, it shows them again.
void TestReadingCommands::deletingALastReadingLeavesTheOneShown() {
    Table t;
    tolvi::deleteReading(t.commands, {u"山田　太郎"_s, QDate(2024, 3, 5), TimeOfDay::Morning});
    QSignalSpy spy(&t.notifier, &ChangeNotifier::tableChanged);
    tolvi::deleteReading(t.commands, {u"山田　太郎"_s, QDate(2024, 3, 6), TimeOfDay::Evening});
    t.commands.undo();
    t.commands.redo();
    QCOMPARE(spy.count(), 3);
    QCOMPARE(told(spy, 0).shown, QString());
    QCOMPARE(told(spy, 1).shown, u"山田　太郎"_s);
    QCOMPARE(told(spy, 2).shown, QString());
}

// Steps undo last first and redo first first; a new step drops what was undone.
void TestReadingCommands::stepsUndoInOrder() {
    Table t;
    QStringList dumps{t.dump()};
    tolvi::addReading(t.commands, reading(u"母"_s, 10, TimeOfDay::Morning, 120));
    dumps.append(t.dump());
    tolvi::correctReading(t.commands, reading(u"母"_s, 10, TimeOfDay::Morning, 125));
    dumps.append(t.dump());
    tolvi::deleteReading(t.commands, {u"母"_s, QDate(2024, 3, 10), TimeOfDay::Morning});
    dumps.append(t.dump());
    for (int i = 2; i >= 0; --i) {
        t.commands.undo();
        QCOMPARE(t.dump(), dumps[i]);
    }
    QVERIFY(!t.commands.stack().canUndo());
    t.commands.redo();
    t.commands.redo();
    QCOMPARE(t.dump(), dumps[2]);
    t.commands.undo();
    tolvi::addReading(t.commands, reading(u"母"_s, 11, TimeOfDay::Evening, 118));
    QVERIFY(!t.commands.stack().canRedo());
}

// A second process corrects a reading after a step changed it: undoing the step would throw
// that correction away, so it is refused and nothing changes, neither the table nor the
// history; the views are told to show what the table holds. The step's other slots are not
// half undone.
void TestReadingCommands::undoOfASlotChangedElsewhereIsRefused() {
    Table t;
    auto changes = tolvi::personDeletionChanges(t.table, u"母"_s);
    changes.push_back(tolvi::readingChange(
        std::nullopt, tolvi::nullableReading(reading(u"父"_s, 1, TimeOfDay::Morning, 133))));
    t.commands.run(std::make_unique<tolvi::ReadingsCommand>(u"step"_s, changes));
    t.shell(u"UPDATE 血圧表 SET 最高血圧 = 135 WHERE 氏名 = '父'"_s);
    const QString changedElsewhere = t.dump();

    QSignalSpy spy(&t.notifier, &ChangeNotifier::tableChanged);
    try {
        t.commands.undo();
        QFAIL("the undo was not refused");
    } catch (const tolvi::ChangedElsewhereError& e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(u"父"_s) && message.contains(u"2024/03/01 朝"_s),
                 qPrintable(message));
    }
    QCOMPARE(t.dump(), changedElsewhere);
    QCOMPARE(t.commands.stack().index(), 1);
    QVERIFY(t.commands.stack().canUndo());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(told(spy, 0).persons, (QStringList{u"母"_s, u"父"_s}));

    // Once the other change is taken back, the undo goes through.
    t.shell(u"UPDATE 血圧表 SET 最高血圧 = 133 WHERE 氏名 = '父'"_s);
    t.commands.undo();
    QVERIFY(t.dump().contains(u"母|2024-03-04|1|131|84|70|"_s));
    QVERIFY(!t.dump().contains(u"父"_s));
}

// The entry dialog opens again on this error with what was typed: it must be the table's own
// refusal, with the table and the history as they were.
void TestReadingCommands::addingToATakenSlotIsRefusedAndNotRecorded() {
    Table t;
    const QString before = t.dump();
    QSignalSpy spy(&t.notifier, &ChangeNotifier::tableChanged);
    QVERIFY_THROWS_EXCEPTION(
        tolvi::DuplicateKeyError,
        tolvi::addReading(t.commands, reading(u"母"_s, 4, TimeOfDay::Morning, 150)));
    QCOMPARE(t.dump(), before);
    QVERIFY(!t.commands.stack().canUndo());
    QCOMPARE(spy.count(), 0);
    // A day the table cannot hold is refused inside the transaction, also unrecorded.
    QVERIFY_THROWS_EXCEPTION(
        tolvi::RecordRefusedError,
        tolvi::addReading(t.commands,
                          {u"母"_s, QDate(10000, 1, 1), TimeOfDay::Morning, 120, 80, 70, {}}));
    QCOMPARE(t.dump(), before);
    QVERIFY(!t.commands.stack().canUndo());
}

void TestReadingCommands::correctingAVanishedReadingShowsTheTableAfresh() {
    Table t;
    t.shell(u"DELETE FROM 血圧表 WHERE 氏名 = '母' AND 年月日 = '2024-03-04'"_s);
    const QString before = t.dump();
    QSignalSpy spy(&t.notifier, &ChangeNotifier::tableChanged);
    QVERIFY_THROWS_EXCEPTION(
        tolvi::ReadingMissingError,
        tolvi::correctReading(t.commands, reading(u"母"_s, 4, TimeOfDay::Morning, 150)));
    QCOMPARE(t.dump(), before);
    QVERIFY(!t.commands.stack().canUndo());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(told(spy, 0).persons, QStringList{u"母"_s});
}

void TestReadingCommands::deletingAVanishedReadingRecordsNothing() {
    Table t;
    t.shell(u"DELETE FROM 血圧表 WHERE 氏名 = '母' AND 年月日 = '2024-03-04'"_s);
    QSignalSpy spy(&t.notifier, &ChangeNotifier::tableChanged);
    tolvi::deleteReading(t.commands, {u"母"_s, QDate(2024, 3, 4), TimeOfDay::Morning});
    QVERIFY(!t.commands.stack().canUndo());
    QCOMPARE(spy.count(), 1);
}

// A running import fails: the lines before stay stored, and are one step that undoes like
// any other.
void TestReadingCommands::importStoppedByAFailureKeepsItsStepOfWhatItStored() {
    Table t;
    const QString before = t.dump();
    const QString path = csvFile(
        t, "P,2024/03/01,1,120,80,60,\r\nP,2024/03/02,1,121,80,60,\r\nP,no day,1,1,1,1,\r\n");
    QSignalSpy spy(&t.notifier, &ChangeNotifier::tableChanged);
    QVERIFY_THROWS_EXCEPTION(tolvi::ExchangeError,
                             tolvi::importReadings(t.commands, path, [](const tolvi::CsvRefusal&) {
                                 throw tolvi::ExchangeError("the file cannot be read");
                                 return tolvi::AfterRefusal::CountOnly;
                             }));
    QVERIFY(t.dump().contains(u"P|2024-03-02|1|121|80|60|"_s));
    QCOMPARE(t.commands.stack().undoText(), tolvi::importStepText(2));
    QCOMPARE(spy.count(), 1);
    t.commands.undo();
    QCOMPARE(t.dump(), before);
}

// The last occasion's day is one the table cannot hold: the new reading before it and the
// replacement are taken back with it; two occasions for one slot are refused before the
// table is touched.
void TestReadingCommands::monitorImportIsAllOrNothing() {
    Table t;
    const QString before = t.dump();
    QVERIFY_THROWS_EXCEPTION(
        tolvi::RecordRefusedError,
        tolvi::importOccasions(
            t.commands, {reading(u"母"_s, 6, TimeOfDay::Morning, 119),
                         reading(u"母"_s, 5, TimeOfDay::Evening, 124),
                         {u"母"_s, QDate(10000, 1, 1), TimeOfDay::Morning, 124, 80, 64, {}}}));
    QCOMPARE(t.dump(), before);
    try {
        tolvi::importOccasions(t.commands, {reading(u"父"_s, 1, TimeOfDay::Evening, 128),
                                            reading(u"父"_s, 1, TimeOfDay::Evening, 126)});
        QFAIL("stored two readings for one slot");
    } catch (const tolvi::RecordRefusedError& e) {
        QCOMPARE(QString::fromStdString(e.what()),
                 u"父 の 2024/03/01 夜 に取り込む記録が二つあります。"
                 "一つの時間帯には一つの記録しか保存できません。"_s);
    }
    QCOMPARE(t.dump(), before);
    QVERIFY(!t.commands.stack().canUndo());
}

void TestReadingCommands::mergeListsTheSlotsBothHold() {
    Table t;
    const auto shared = tolvi::sharedSlots(t.table, u"山田　太郎"_s, u"山田 太郎"_s);
    QCOMPARE(shared.size(), size_t(1));
    QCOMPARE(shared[0], (tolvi::ReadingKey{u"山田 太郎"_s, QDate(2024, 3, 6), TimeOfDay::Evening}));
    QVERIFY(tolvi::sharedSlots(t.table, u"母"_s, u"山田 太郎"_s).empty());
    QCOMPARE(tolvi::renameCommand(t.table, u"母"_s, u"母"_s, tolvi::MergeKeeps::Target)->size(), 0);
}

// The steps before a restore describe the table it replaced: none is left to undo, and the
// views are told that everything changed. A failed restore keeps the history.
void TestReadingCommands::restoreStartsTheHistoryAfresh() {
    Table t;
    const QString copy = t.folder.file(u"copy.DB"_s);
    t.shell(u"VACUUM INTO '%1'"_s.arg(copy));
    const QString family = t.dump();
    tolvi::addReading(t.commands, reading(u"母"_s, 6, TimeOfDay::Morning, 120));
    tolvi::AutomaticBackups backups(tolvi::BackupFolder(t.folder.file(u"backups"_s), u"血圧表"_s),
                                    false);
    QSignalSpy spy(&t.notifier, &ChangeNotifier::tableChanged);

    QVERIFY_THROWS_EXCEPTION(
        tolvi::StoreError,
        tolvi::restoreFromCopy(t.commands, t.folder.file(u"none.DB"_s), backups));
    QVERIFY(t.commands.stack().canUndo());
    QCOMPARE(spy.count(), 1);

    const tolvi::Restored restored = tolvi::restoreFromCopy(t.commands, copy, backups);
    QCOMPARE(restored.readings, kFamily.size());
    QCOMPARE(t.dump(), family);
    QVERIFY(!t.commands.stack().canUndo());
    QCOMPARE(spy.count(), 2);
    QVERIFY(told(spy, 1).everything);
}

QTEST_GUILESS_MAIN(TestReadingCommands)
#include "test_reading_commands.moc"
