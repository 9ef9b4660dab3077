// What an import from another program's table would store and refuse, worked out against a
// real table before anything is stored, and the one step that stores it.
#include "commands/change_notifier.h"
#include "commands/foreign_import_command.h"
#include "commands/table_commands.h"
#include "data_folder.h"
#include "foreign/cell_rows.h"
#include "foreign/import_plan.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QTest>

using namespace tolvi;
using namespace tolvi::foreign;

namespace {

// Checks an import from text to stored rows. The text is cut into rows, a layout is detected and
// the rows are planned against an open table, which the planning leaves as it is. The plan sorts
// the rows into readings to store, refusals with a reason and a count of those already stored.
// ForeignImportCommand then writes the planned readings as one undoable step. It has to find the
// table as the plan saw it, so several tests change the table in between and expect
// ChangedElsewhereError with nothing half done.
struct OpenTable {
    OpenTable() {
        createEmptyTable(folder.file(kDefaultTableName));
        table.setDatabaseName(folder.path());
        table.setTableName(kDefaultTableName);
        table.open();
    }
    QString path() const { return folder.file(kDefaultTableName); }
    // Declared before the table, so the folder exists when the table opens a file in it and is
    // destroyed only after the table.
    test::DataFolder folder{test::DataFolder::WithoutTemplates};
    MeasurementTable table;
};

// An absent value becomes "-", which keeps it apart from a stored 0 in the expected texts.
QString numberText(std::optional<int> value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

// One line per reading, in the field order addReadings takes, but with an ISO date and "-" for a
// missing number. The slot is its stored code: 1 for the morning, 9 for the evening.
QString describe(const NullableMeasurement& m) {
    return QStringList{m.name,
                       m.date.toString(Qt::ISODate),
                       QString::number(storedCode(m.timeOfDay)),
                       numberText(m.systolic),
                       numberText(m.diastolic),
                       numberText(m.pulse),
                       m.comment}
        .join(u'|');
}

// Runs the whole path from text to plan. Only the person and the slot boundaries come from
// outside, as the text may not tell them. A null table means there is nothing stored to compare
// with.
ImportPlan planOf(const QString& text, const MeasurementTable* table, const QString& person = {},
                  bluetooth::SlotBoundaries boundaries = {}) {
    const DelimitedRows rows(text, guessDelimiter(text));
    ImportLayout layout = detectLayout(rows);
    // Set after detection, which makes a new layout. An empty person stays empty and counts as a
    // layout problem when the file names nobody.
    layout.person = person;
    return planImport(rows, layout, boundaries, table);
}

} // namespace

class TestImportPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void plans_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("stored"); // in the table before, addReadings' form
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QStringList>("refusals");
        // QFETCH needs exactly the column's type, hence the qint64(...) around the numbers in the
        // rows.
        QTest::addColumn<qint64>("alreadyStored");

        const QString header = u"名前,日付,朝/夜,最高,最低,脈拍,メモ\n"_qs;
        QTest::newRow("values outside the ranges, or not numbers, are refused with the reason")
            << header + u"母,2026/12/01,朝,39,30,60,\n"
                        "母,2026/12/02,朝,301,80,60,\n"
                        "母,2026/12/03,朝,130,19,60,\n"
                        "母,2026/12/04,朝,130,80,251,\n"
                        "母,2026/12/05,朝,80,80,60,\n"
                        "母,2026/12/06,朝,130,,60,\n"
                        "母,2026/12/07,朝,13O,80,60,\n"
                        "母,2026/12/08,夜,40,20,,境目\n"_qs
            << QStringList{} << QStringList{u"母|2026-12-08|9|40|20|-|境目"_qs}
            << QStringList{u"2行目 2026/12/01 朝 最高血圧 39 は 40〜300 の範囲の外です。"_qs,
                           u"3行目 2026/12/02 朝 最高血圧 301 は 40〜300 の範囲の外です。"_qs,
                           u"4行目 2026/12/03 朝 最低血圧 19 は 20〜200 の範囲の外です。"_qs,
                           u"5行目 2026/12/04 朝 脈拍 251 は 20〜250 の範囲の外です。"_qs,
                           u"6行目 2026/12/05 朝 最高血圧 80 が最低血圧 80 より高くありません。"_qs,
                           u"7行目 2026/12/06 朝 最低血圧がありません。"_qs,
                           u"8行目 2026/12/07 朝 最高血圧「13O」は数値ではありません。"_qs}
            << qint64(0);
        // There is no month 13, and 昼 is neither morning nor evening. The refusal quotes the cell
        // as written, because no date or slot could be made of it.
        QTest::newRow("unreadable day and slot")
            << header + u"母,2026/13/01,朝,130,80,60,\n母,2026/12/02,昼,130,80,60,\n"_qs
            << QStringList{} << QStringList{}
            << QStringList{u"2行目 日付「2026/13/01」が読めません。"_qs,
                           u"3行目 朝/夜「昼」がわかりません。"_qs}
            << qint64(0);
        QTest::newRow("a taken slot is refused, the same values are only counted")
            << header + u"母,2026/12/01,朝,130,80,60,\n母,2026/12/01,夜,120,70,60,\n"
                        "父,2026/12/01,朝,140,90,70,新\n"_qs
            << QStringList{u"母|2026/12/01|1|130|80|60|"_qs, u"母|2026/12/01|9|125|75|60|"_qs}
            << QStringList{u"父|2026-12-01|1|140|90|70|新"_qs}
            << QStringList{u"3行目 2026/12/01 夜 この時間帯にはすでに別のデータがあります。"_qs}
            << qint64(1);
        QTest::newRow("two rows of one slot without a time: the first is kept")
            << header + u"母,2026/12/01,1,130,80,60,\n母,2026/12/01,1,132,82,61,\n"_qs
            << QStringList{} << QStringList{u"母|2026-12-01|1|130|80|60|"_qs}
            << QStringList{u"3行目 2026/12/01 朝 同じ日の同じ時間帯のデータが 2 行目にもあります。"_qs}
            << qint64(0);
        QTest::newRow("a file out of order: slots and persons met again rows later")
            << header + u"父,2026/12/02,朝,140,90,70,\n母,2026/12/01,朝,130,80,60,\n"
                        "父,2026/12/01,朝,141,91,71,\n母,2026/12/01,朝,131,81,61,\n"_qs
            << QStringList{u"父|2026/12/01|1|141|91|71|"_qs}
            << QStringList{u"母|2026-12-01|1|130|80|60|"_qs, u"父|2026-12-02|1|140|90|70|"_qs}
            << QStringList{u"5行目 2026/12/01 朝 同じ日の同じ時間帯のデータが 3 行目にもあります。"_qs}
            << qint64(1);
        QTest::newRow("newest first: the readings still come in key order")
            << header + u"父,2026/12/02,朝,140,90,70,\n父,2026/12/01,夜,135,85,65,\n"
                        "父,2026/12/01,夜,136,86,66,\n母,2026/12/01,朝,130,80,60,\n"_qs
            << QStringList{u"母|2026/12/01|1|130|80|60|"_qs}
            << QStringList{u"父|2026-12-01|9|135|85|65|"_qs, u"父|2026-12-02|1|140|90|70|"_qs}
            << QStringList{u"4行目 2026/12/01 夜 同じ日の同じ時間帯のデータが 3 行目にもあります。"_qs}
            << qint64(1);
        // Ordered by time, 7:00 and 7:04 give the mean: (127+130)/2 = 128.5 becomes 129 and
        // (79+80)/2 = 79.5 becomes 80. The pulse 70 is the only one of the two. The 7:09 reading
        // stays out of the mean and is kept in the comment. 01:30 belongs to the evening before,
        // 11-30, and 12:00 is already evening. The file names nobody, so 母 comes from the caller.
        QTest::newRow("timed readings of one slot: one occasion, the mean of the first two")
            << u"date,time,sys,dia,pulse,note\n2026/12/01,7:04,130,80,70,\n"
               "2026/12/01,7:00,127,79,,起床後\n2026/12/01,7:09,140,90,75,\n"
               "2026/12/01,01:30,150,95,80,\n2026/12/01,12:00,120,70,60,\n"_qs
            << QStringList{}
            << QStringList{u"母|2026-11-30|9|150|95|80|"_qs,
                           u"母|2026-12-01|1|129|80|70|2回平均 127/79・130/80、3回目 140/90、起床後"_qs,
                           u"母|2026-12-01|9|120|70|60|"_qs}
            << QStringList{} << qint64(0);
        QTest::newRow("wide diary: an empty block is no reading, a bad one is refused alone")
            << u"日付,朝,,,夜,,\n,最高,最低,脈拍,最高,最低,脈拍\n2026/12/01,130,80,70,,,\n"
               "2026/12/02,131,81,71,310,80,70\n"_qs
            << QStringList{}
            << QStringList{u"母|2026-12-01|1|130|80|70|"_qs, u"母|2026-12-02|1|131|81|71|"_qs}
            << QStringList{u"4行目 2026/12/02 夜 最高血圧 310 は 40〜300 の範囲の外です。"_qs}
            << qint64(0);
    }
    void plans() {
        QFETCH(QString, text);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, readings);
        QFETCH(QStringList, refusals);
        QFETCH(qint64, alreadyStored);
        OpenTable open;
        // Stored before planning, since the plan compares with what the table holds at that
        // moment.
        test::addReadings(open.table, stored);
        // 母 is given for each row, but the results show that a name column in the file goes before
        // it: 父 stays 父.
        const ImportPlan plan = planOf(text, &open.table, u"母"_qs);
        // Checked first: with a layout problem the lists below would say nothing about the rows.
        QCOMPARE(plan.layoutProblems, QStringList());
        QStringList got;
        for (const NullableMeasurement& r : plan.readings)
            got << describe(r);
        // Comparing whole lists checks the order too, which several rows are about.
        QCOMPARE(got, readings);
        QStringList refused;
        for (const Refusal& r : plan.refusals)
            refused << refusalText(r);
        QCOMPARE(refused, refusals);
        QCOMPARE(plan.alreadyStored, alreadyStored);
    }

    void aTakenSlotShowsBothReadings() {
        OpenTable open;
        test::addReadings(open.table, {u"母|2026/12/01|1|130|80|60|前の"_qs});
        const ImportPlan plan =
            planOf(u"日付,朝/夜,最高,最低\n2026/12/01,朝,128,79\n"_qs, &open.table, u"母"_qs);
        // A failed QCOMPARE leaves the function, so the index 0 below is reached only when there
        // is a refusal.
        QCOMPARE(plan.refusals.size(), std::size_t(1));
        QCOMPARE(describe(*plan.refusals[0].stored), u"母|2026-12-01|1|130|80|60|前の"_qs);
        // The file has no pulse column, so its side shows "-" where the stored one has 60.
        QCOMPARE(describe(*plan.refusals[0].fromFile), u"母|2026-12-01|1|128|79|-|"_qs);
        QCOMPARE(plan.shown[0].slots, u"2026/12/01 朝"_qs);
        QVERIFY(!plan.shown[0].problem.isEmpty());
    }

    void slotBoundariesComeFromTheSettings() {
        const QString text =
            u"日時,最高,最低\n2026-12-01 10:30,130,80\n2026-12-01 02:30,128,79\n"_qs;
        // With the morning from 3:00 to 10:00, 10:30 is evening. 02:30 lies before the morning and
        // goes to the evening of 11-30, which puts it first although it is second in the file.
        const ImportPlan plan = planOf(text, nullptr, u"母"_qs, {QTime(3, 0), QTime(10, 0)});
        QStringList got;
        for (const NullableMeasurement& r : plan.readings)
            got << describe(r);
        QCOMPARE(got,
                 (QStringList{u"母|2026-11-30|9|128|79|-|"_qs, u"母|2026-12-01|9|130|80|-|"_qs}));
    }

    void aLayoutWithoutWhatReadingsNeedStoresNothing() {
        // Neither a person nor anything to tell the slot by. Both problems are reported together,
        // not just the first one found.
        const ImportPlan plan = planOf(u"日付,最高,最低\n2026/12/01,130,80\n"_qs, nullptr);
        QCOMPARE(plan.layoutProblems,
                 (QStringList{u"朝か夜かがわかる列(時刻、または朝/夜)を選んでください。"_qs,
                              u"誰のデータかを選んでください。"_qs}));
        QVERIFY(!plan.canImport());
    }

    // The import is one step of the history: undone whole, refused when the table changed.
    void theImportIsOneStep() {
        OpenTable open;
        // A bystander: it has to come through the import, the undo and the redo unchanged.
        test::addReadings(open.table, {u"父|2026/12/01|1|120|70|60|"_qs});
        const ImportPlan plan =
            planOf(u"日付,朝/夜,最高,最低\n2026/12/01,朝,130,80\n2026/12/01,夜,128,79\n"_qs,
                   &open.table, u"母"_qs);
        ChangeNotifier notifier;
        TableCommands commands(open.table, notifier);
        commands.run(std::make_unique<ForeignImportCommand>(plan.readings));
        // The dump is taken from the file's path and not through the open table. The pulse the
        // file lacks shows as an empty field, not as 0.
        QCOMPARE(
            test::shellDump(open.path()),
            u"母|2026-12-01|1|130|80||\n母|2026-12-01|9|128|79||\n父|2026-12-01|1|120|70|60|\n"_qs);
        // Two readings, one entry: a single undo takes both away.
        QCOMPARE(commands.stack().count(), 1);
        commands.undo();
        QCOMPARE(test::shellDump(open.path()), u"父|2026-12-01|1|120|70|60|\n"_qs);
        commands.redo();
        QCOMPARE(open.table.recordCount(), qint64(3));

        // A reading changed since: undo refuses and changes nothing.
        open.table.update({u"母"_qs, QDate(2026, 12, 1), TimeOfDay::Evening},
                          {u"母"_qs, QDate(2026, 12, 1), TimeOfDay::Evening, 100, 60, 50, {}});
        QVERIFY_THROWS_EXCEPTION(ChangedElsewhereError, commands.undo());
        QCOMPARE(open.table.recordCount(), qint64(3));
    }

    void aSlotFilledSincePreviewStoresNothing() {
        OpenTable open;
        // Enough readings for several of the table's statements of many readings.
        QString text = u"日付,朝/夜,最高,最低\n"_qs;
        // Two slots a day: i / 2 is the day and the parity the slot, so 100 rows fill 50 days with
        // no slot twice.
        for (int i = 0; i < 100; ++i)
            text += QDate(2026, 1, 1).addDays(i / 2).toString(u"yyyy/MM/dd"_qs) +
                    (i % 2 == 0 ? u",朝,130,80\n"_qs : u",夜,128,79\n"_qs);
        const ImportPlan plan = planOf(text, &open.table, u"母"_qs);
        QCOMPARE(plan.readings.size(), std::size_t(100));
        // The slot of i = 41: day 20 after 1 January, evening. It comes after 41 free slots in key
        // order, so the clash is not met at the very start.
        test::addReadings(open.table, {u"母|2026/01/21|9|120|70|60|"_qs});
        ForeignImportCommand command(plan.readings);
        try {
            command.apply(open.table, ChangeDirection::Forward, {});
            // Reached only if apply did not throw.
            QFAIL("the import went on over a taken slot");
        } catch (const ChangedElsewhereError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(u"母 さんの 2026/01/21 夜"_qs), e.what());
        }
        // Just the reading added after the plan is left. Nothing stored ahead of the clash may
        // stay behind.
        QCOMPARE(test::shellDump(open.path()), u"母|2026-01-21|9|120|70|60|\n"_qs);
    }
};

QTEST_GUILESS_MAIN(TestImportPlan)
#include "test_import_plan.moc"
