/*
 * Exercises MeasurementTable through its cursor calls, its direct inserts and reads, and its
 * transactions. Each test builds its own OpenTable, so no test depends on records or a cursor
 * position left by another. Records go in mostly through addReading and are checked by walking the
 * table with first, next, last and prior, or by reading fields of the current record. The cursor
 * side keeps one rule throughout: append or edit opens a pending record, setField fills it, and
 * post or cancel ends it, while a refused post leaves it pending. The direct calls insert,
 * insertNullable, storedReading and forEachRecord need no pending record.
 */
#include "store/measurement_table.h"
#include "store/reading_fields.h"
#include "store/store_error.h"
#include "table_fixture.h"

#include <QTest>
#include <climits>

using namespace tolvi;
using namespace Qt::StringLiterals;

// Lets a QVariant carry a whole reading, which addColumn<Measurement> and QFETCH(Measurement, ...)
// rely on. The macro has to stand at global scope, after the type is complete.
Q_DECLARE_METATYPE(tolvi::Measurement)
using tolvi::test::addReading;
using tolvi::test::currentKey;
using tolvi::test::OpenTable;
using tolvi::test::walkBackward;
using tolvi::test::walkForward;

namespace {

// The expected walks below count on this name sorting before kB.
const QString kA = QStringLiteral("山田太郎");
const QString kB = QStringLiteral("鈴木花子");

// Builds the text the walk helpers are compared with: kA, "2024/05/02" and 9 give
// "山田太郎|2024/05/02|9". The day is passed as text in the table's own field form, so it is not
// checked here.
QString key(const QString& name, const QString& day, int code) {
    return name + QLatin1Char('|') + day + QLatin1Char('|') + QString::number(code);
}

// Text that does not fit kDateFormat gives a null QDate and no error, so a mistyped literal in a
// test turns into a record without a day.
QDate day(const char* text) {
    return QDate::fromString(QLatin1String(text), kDateFormat);
}

} // namespace

// Qt Test runs a private slot as one test; a slot whose name ends in _data is run first and fills
// the rows for its namesake, which then runs once a row.
class TestMeasurementTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyTableSetsBothFlags() {
        OpenTable t;
        QCOMPARE(t.table.recordCount(), 0);
        // With nothing to stand on, moving to the first record already sets eof, so a loop of
        // first, eof and next runs no pass. last and bof do the same for the backward loop.
        t.table.first();
        QVERIFY(t.table.eof());
        QVERIFY(!t.table.hasCurrentRecord());
        t.table.last();
        QVERIFY(t.table.bof());
        // Without a current record a field reads as empty text or 0 and does not throw, while
        // currentRecord tells the case apart with nullopt.
        QCOMPARE(t.table.fieldText(field::name), QString());
        QCOMPARE(t.table.fieldInt(field::systolic), 0);
        QCOMPARE(t.table.currentRecord(), std::nullopt);
        QCOMPARE(t.table.distinctNames(), QStringList());
        QVERIFY(t.table.readingsNewestFirst(kA).empty());
    }

    // Dates across a month and a year boundary and codes 2 and 10 catch an order by text.
    void walksMeetRecordsInKeyOrder() {
        OpenTable t;
        // The records go in out of key order, so a walk that followed the order of insertion would
        // not match.
        addReading(t.table, kB, day("2024/01/02"), TimeOfDay::Morning);
        addReading(t.table, kA, day("2024/10/01"), TimeOfDay::Evening);
        addReading(t.table, kA, day("2024/10/01"), TimeOfDay::Morning);
        addReading(t.table, kA, day("2024/09/30"), TimeOfDay::Morning);
        addReading(t.table, kA, day("2023/12/31"), TimeOfDay::Evening);
        // Codes compare as numbers: as text "10" would come before "2", and the expected list has
        // 1, 2, 10 for this day.
        addReading(t.table, kA, day("2024/09/30"), timeOfDayOfStoredCode(10));
        addReading(t.table, kA, day("2024/09/30"), timeOfDayOfStoredCode(2));
        // 山 (U+5C71) sorts before 鈴 (U+9234).
        const QStringList expected = {
            key(kA, QStringLiteral("2023/12/31"), 9), key(kA, QStringLiteral("2024/09/30"), 1),
            key(kA, QStringLiteral("2024/09/30"), 2), key(kA, QStringLiteral("2024/09/30"), 10),
            key(kA, QStringLiteral("2024/10/01"), 1), key(kA, QStringLiteral("2024/10/01"), 9),
            key(kB, QStringLiteral("2024/01/02"), 1)};
        QCOMPARE(walkForward(t.table), expected);
        // The backward walk has to be the exact mirror of the forward one, so its expectation is
        // the same list read from the end.
        QCOMPARE(walkBackward(t.table), QStringList(expected.rbegin(), expected.rend()));
        QCOMPARE(t.table.recordCount(), 7);
    }

    // Morning is stored as 1 and evening as 9, so descending key order meets the evening of a day
    // before its morning.
    void backwardWalkMeetsEveningThenMorningThenDayBefore() {
        OpenTable t;
        addReading(t.table, kA, day("2024/05/01"), TimeOfDay::Morning);
        addReading(t.table, kA, day("2024/05/02"), TimeOfDay::Morning);
        addReading(t.table, kA, day("2024/05/02"), TimeOfDay::Evening);
        QCOMPARE(walkBackward(t.table), (QStringList{key(kA, QStringLiteral("2024/05/02"), 9),
                                                     key(kA, QStringLiteral("2024/05/02"), 1),
                                                     key(kA, QStringLiteral("2024/05/01"), 1)}));
    }

    // The flags report a failed step, not a position: standing on the last record leaves eof
    // unset, and only a next from there sets it. The cursor then still stands on that record,
    // which the values 111 and 222 show.
    void flagsAtTheEndsKeepTheRecord() {
        OpenTable t;
        addReading(t.table, kA, day("2024/05/01"), TimeOfDay::Morning, 111);
        addReading(t.table, kA, day("2024/05/02"), TimeOfDay::Morning, 222);
        t.table.first();
        QVERIFY(!t.table.eof());
        t.table.prior();
        QVERIFY(t.table.bof());
        QCOMPARE(t.table.fieldInt(field::systolic), 111);
        t.table.last();
        QVERIFY(!t.table.bof());
        t.table.next();
        QVERIFY(t.table.eof());
        QCOMPARE(t.table.fieldInt(field::systolic), 222);
    }

    // Long enough for a walk to read ahead in batches.
    void walkTurnsAndGoesOnAfterChanges() {
        // One morning a day makes the index in keys equal to the number of days after 2024/01/01,
        // until the removal below shifts it.
        OpenTable t;
        QStringList keys;
        for (int i = 0; i < 600; ++i) {
            const QDate d = day("2024/01/01").addDays(i);
            addReading(t.table, kA, d, TimeOfDay::Morning);
            keys.append(key(kA, d.toString(kDateFormat), storedCode(TimeOfDay::Morning)));
        }
        t.table.first();
        // From index 0, 300 steps lead to index 300.
        for (int i = 0; i < 300; ++i)
            t.table.next();
        QCOMPARE(currentKey(t.table), keys[300]);
        // Turning round must drop whatever was read ahead: one step back gives 299, and two
        // forward from there give 301. A stale batch would skip or repeat a record here.
        t.table.prior();
        QCOMPARE(currentKey(t.table), keys[299]);
        t.table.next();
        t.table.next();
        QCOMPARE(currentKey(t.table), keys[301]);

        // The record after the removed one becomes current. Once index 301 is taken out of keys,
        // that same index names the morning of day 302, so the expectation keeps its number.
        t.table.remove();
        keys.removeAt(301);
        QCOMPARE(currentKey(t.table), keys[301]);
        t.table.next();
        QCOMPARE(currentKey(t.table), keys[302]);
        // The posted evening of the current day becomes current; the walk goes on from it.
        addReading(t.table, kA, day("2024/01/01").addDays(302), TimeOfDay::Evening);
        // The cursor stood on the morning of day 303, index 302, before the post moved it to the
        // evening of day 302. That evening sorts between the two mornings, so one step leads back
        // to the morning of day 303.
        t.table.next();
        QCOMPARE(currentKey(t.table), keys[302]);
        // The list gets the evening only now, because the check above still needed the old
        // numbering. A full walk then shows that the cursor's changes and the stored order agree.
        keys.insert(302, key(kA, day("2024/01/01").addDays(302).toString(kDateFormat),
                             storedCode(TimeOfDay::Evening)));
        QCOMPARE(walkForward(t.table), keys);
    }

    void anotherConnectionsWritesAreSeen() {
        OpenTable t;
        addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Morning);
        // Asking for the count before the other connection writes matters: a count kept from this
        // call would still say 1 afterwards.
        QCOMPARE(t.table.recordCount(), 1);
        MeasurementTable other;
        // The second table object is pointed at the same database and table name before open, so
        // both work on the same records through connections of their own.
        other.setDatabaseName(t.table.databaseName());
        other.setTableName(t.table.tableName());
        other.open();
        addReading(other, kB, day("2024/01/01"), TimeOfDay::Morning);
        QCOMPARE(t.table.recordCount(), 2);
        QCOMPARE(t.table.distinctNames(), (QStringList{kA, kB}));
    }

    // The comment holds a comma and a space, so it would come back cut if text were split on
    // separators. Numbers read as plain decimal text through fieldText and as integers through
    // fieldInt.
    void fieldsReadBackAsText() {
        OpenTable t;
        addReading(t.table, kA, day("2024/03/04"), TimeOfDay::Evening, 135,
                   QStringLiteral("頭痛, 少し"));
        t.table.first();
        QCOMPARE(t.table.fieldText(field::name), kA);
        QCOMPARE(t.table.fieldText(field::date), QStringLiteral("2024/03/04"));
        QCOMPARE(t.table.fieldText(field::code), QStringLiteral("9"));
        QCOMPARE(t.table.fieldText(field::systolic), QStringLiteral("135"));
        QCOMPARE(t.table.fieldText(field::comment), QStringLiteral("頭痛, 少し"));
        QCOMPARE(t.table.fieldInt(field::code), 9);
        // The 80 and 70 are not passed above; they are what addReading fills in for diastolic and
        // pulse.
        const Measurement expected{
            kA, day("2024/03/04"),           timeOfDayOfStoredCode(9), 135, 80,
            70, QStringLiteral("頭痛, 少し")};
        QCOMPARE(t.table.currentRecord(), expected);
        // A field name the table does not know throws, unlike a known field without a value, which
        // reads as empty.
        QVERIFY_THROWS_EXCEPTION(StoreError, t.table.fieldText(QStringLiteral("体重")));
    }

    // The key is name, day and code together, and names count as equal only when they match
    // character for character. Width, letter case and a trailing space each make another person.
    void postOfAKey_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("duplicate");
        // The table holds (Ａｂｃ full width, 2024/06/01, morning).
        const QString stored = QStringLiteral("Ａｂｃ");
        const QDate d = day("2024/06/01");
        QTest::newRow("same person, day and time of day") << stored << d << 1 << true;
        QTest::newRow("evening of the same day") << stored << d << 9 << false;
        QTest::newRow("the day after") << stored << d.addDays(1) << 1 << false;
        QTest::newRow("other person, same day and code") << kB << d << 1 << false;
        QTest::newRow("half-width letters") << QStringLiteral("Abc") << d << 1 << false;
        QTest::newRow("other letter case") << QStringLiteral("ＡＢＣ") << d << 1 << false;
        QTest::newRow("trailing space") << stored + QLatin1Char(' ') << d << 1 << false;
    }

    void postOfAKey() {
        QFETCH(QString, name);
        QFETCH(QDate, date);
        QFETCH(int, code);
        QFETCH(bool, duplicate);
        OpenTable t;
        addReading(t.table, QStringLiteral("Ａｂｃ"), day("2024/06/01"), TimeOfDay::Morning, 120,
                   QStringLiteral("first"));
        // Taken before the second record is begun, so that the refused post can be shown to leave
        // the stored records as they were.
        const QStringList before = walkForward(t.table);

        t.table.append();
        t.table.setField(field::name, name);
        t.table.setField(field::date, date);
        t.table.setField(field::code, code);
        t.table.setField(field::systolic, 150);
        t.table.setField(field::comment, QStringLiteral("second"));
        if (!duplicate) {
            t.table.post();
            QVERIFY(!t.table.isPending());
            QCOMPARE(currentKey(t.table), key(name, date.toString(kDateFormat), code));
            QCOMPARE(t.table.recordCount(), 2);
            // The evening and the day after belong to the person already stored, so the names stay
            // at one; the other accepted rows bring a second name.
            QCOMPARE(t.table.distinctNames().size(), name == QStringLiteral("Ａｂｃ") ? 1 : 2);
            return;
        }
        // A refused post keeps the record pending with its assigned values, so the caller can
        // still change the key and post again, or cancel. Here cancel is needed before the table
        // can be walked.
        QVERIFY_THROWS_EXCEPTION(DuplicateKeyError, t.table.post());
        QVERIFY(t.table.isPending());
        QCOMPARE(t.table.fieldText(field::comment), QStringLiteral("second"));
        t.table.cancel();
        QVERIFY(!t.table.isPending());
        QCOMPARE(walkForward(t.table), before);
        t.table.first();
        // The stored record still has its own comment and 120, not "second" and 150, so a post on
        // a taken key does not overwrite.
        QCOMPARE(t.table.fieldText(field::comment), QStringLiteral("first"));
        QCOMPARE(t.table.fieldInt(field::systolic), 120);
        QCOMPARE(t.table.recordCount(), 1);
    }

    // The middle day is posted last. The step after it leads to 2024/01/03 by key order, although
    // that record was inserted earlier.
    void postedRecordBecomesCurrentAndWalksOn() {
        OpenTable t;
        addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Morning);
        addReading(t.table, kA, day("2024/01/03"), TimeOfDay::Morning);
        addReading(t.table, kA, day("2024/01/02"), TimeOfDay::Morning);
        QCOMPARE(t.table.fieldText(field::date), QStringLiteral("2024/01/02"));
        t.table.next();
        QCOMPARE(t.table.fieldText(field::date), QStringLiteral("2024/01/03"));
    }

    void pendingRecordReadsWhatWasAssigned() {
        OpenTable t;
        addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Morning, 140);
        t.table.first();
        t.table.append();
        // A record begun by append starts blank in all seven fields. The record with 140 was
        // current just before, so a value leaking over from it would show here.
        for (const QString& f : {field::name, field::date, field::code, field::systolic,
                                 field::diastolic, field::pulse, field::comment}) {
            QCOMPARE(t.table.fieldText(f), QString());
            QCOMPARE(t.table.fieldInt(f), 0);
        }
        t.table.setField(field::name, kB);
        // Day and code are given as text and read back in the same form, while a field not yet
        // assigned stays empty.
        t.table.setField(field::date, QStringLiteral("2024/02/29"));
        t.table.setField(field::code, QStringLiteral("9"));
        QCOMPARE(t.table.fieldText(field::name), kB);
        QCOMPARE(t.table.fieldText(field::date), QStringLiteral("2024/02/29"));
        QCOMPARE(t.table.fieldText(field::code), QStringLiteral("9"));
        QCOMPARE(t.table.fieldText(field::pulse), QString());
        // Cancelling an append brings back the record that was current before it.
        t.table.cancel();
        QCOMPARE(t.table.fieldInt(field::systolic), 140);
    }

    // A whole reading written in one call is stored field for field, also at the edges of
    // what a field holds; a refused value leaves the record pending for the caller.
    void readingWrittenInOneCallReadsBack_data() {
        QTest::addColumn<Measurement>("reading");
        QTest::newRow("morning with a comment") << Measurement{
            kA, day("2024/02/29"), TimeOfDay::Morning, 120, 80, 70, QStringLiteral("薬,朝")};
        // The lowest int is written as a subtraction because the literal 2147483648 does not fit
        // an int, and its negation would be a wider type that braces refuse to narrow.
        QTest::newRow("another code and the 32-bit bounds") << Measurement{
            kB, day("1999/12/31"), timeOfDayOfStoredCode(4), -2147483647 - 1, 2147483647,
            0,  QString()};
    }

    void readingWrittenInOneCallReadsBack() {
        QFETCH(Measurement, reading);
        OpenTable t;
        t.table.append();
        setReadingFields(t.table, reading);
        t.table.post();
        // Finding the record by its key first makes the comparison read what is stored under that
        // key, not merely what post left behind.
        QVERIFY(t.table.locate(reading.name, reading.date, storedCode(reading.timeOfDay)));
        QCOMPARE(t.table.currentRecord(), std::optional<Measurement>(reading));

        t.table.append();
        // The day lies one past 9999/12/31, the last the table holds, so setReadingFields throws
        // at the date. The name was assigned before that and stays in the pending record; nothing
        // is rolled back until cancel.
        QVERIFY_THROWS_EXCEPTION(
            StoreError, setReadingFields(t.table, {kB, QDate(10000, 1, 1), TimeOfDay::Morning, 1, 1,
                                                   1, QString()}));
        QVERIFY(t.table.isPending());
        QCOMPARE(t.table.fieldText(field::name), kB); // assigned in the record's order
        t.table.cancel();
        QCOMPARE(t.table.recordCount(), 1);
    }

    // Values given as text are checked when they are assigned, not at post. 2147483648 is one more
    // than a 32-bit int holds, 2023 has no 29 February, and a day must use slashes even if another
    // form names a real day.
    void refusedFieldValues_data() {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters for an integer") << field::systolic << QStringLiteral("12a");
        QTest::newRow("integer beyond 32 bits") << field::pulse << QStringLiteral("2147483648");
        QTest::newRow("day that does not exist") << field::date << QStringLiteral("2023/02/29");
        QTest::newRow("day in another form") << field::date << QStringLiteral("2024-01-02");
        QTest::newRow("unknown field") << QStringLiteral("体重") << QStringLiteral("60");
    }

    void refusedFieldValues() {
        QFETCH(QString, fieldName);
        QFETCH(QString, text);
        OpenTable t;
        t.table.append();
        t.table.setField(field::name, kA);
        // One refused value costs neither the pending record nor the fields assigned before it, so
        // the caller can correct just that field.
        QVERIFY_THROWS_EXCEPTION(StoreError, t.table.setField(fieldName, text));
        QVERIFY(t.table.isPending());
        QCOMPARE(t.table.fieldText(field::name), kA);
    }

    void writesOutsideAPendingRecordAreRefused() {
        OpenTable t;
        addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Morning);
        // Standing on a record is not enough to change it: without append or edit first, both
        // setField and post throw.
        QVERIFY_THROWS_EXCEPTION(StoreError, t.table.setField(field::systolic, 1));
        QVERIFY_THROWS_EXCEPTION(StoreError, t.table.post());
        t.table.append();
        // While a record is pending the cursor may not move, as that would leave the unsaved
        // values without a place. It has to be posted or cancelled first.
        QVERIFY_THROWS_EXCEPTION(StoreError, t.table.next());
        t.table.cancel();
        QCOMPARE(t.table.fieldInt(field::systolic), 120);
    }

    void postWithoutAKeyFieldIsAnErrorButNoDuplicate() {
        OpenTable t;
        t.table.append();
        t.table.setField(field::name, kA);
        t.table.setField(field::code, storedCode(TimeOfDay::Morning));
        // Two handlers tell the errors apart: a missing day must come as a StoreError but not as a
        // DuplicateKeyError, which would tell the user that the slot is taken. The message must
        // also name the table's file.
        try {
            t.table.post();
            QFAIL("post without a day succeeded");
        } catch (const DuplicateKeyError&) {
            QFAIL("reported as a duplicate");
        } catch (const StoreError& e) {
            QVERIFY(QString::fromStdString(e.what()).contains(t.table.filePath()));
        }
        QVERIFY(t.table.isPending());
        t.table.cancel();
        QCOMPARE(t.table.recordCount(), 0);
    }

    void editChangesTheStoredRecord() {
        OpenTable t;
        addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Morning, 120, QStringLiteral("old"));
        addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Evening, 125);
        // Edit works on the current record, and the last addReading left the evening current, so
        // the morning has to be located first.
        QVERIFY(t.table.locate(kA, day("2024/01/01"), storedCode(TimeOfDay::Morning)));
        t.table.edit();
        t.table.setField(field::systolic, 131);
        t.table.setField(field::comment, QStringLiteral("new"));
        QCOMPARE(t.table.fieldInt(field::systolic), 131);
        t.table.post();

        // Closing and opening again makes the checks read what reached the file. The position does
        // not have to survive this, so the record is located anew.
        t.table.close();
        t.table.open();
        QVERIFY(t.table.locate(kA, day("2024/01/01"), storedCode(TimeOfDay::Morning)));
        QCOMPARE(t.table.fieldInt(field::systolic), 131);
        QCOMPARE(t.table.fieldText(field::comment), QStringLiteral("new"));
        QCOMPARE(t.table.recordCount(), 2);
    }

    void editOntoAnotherKeyIsRefused() {
        OpenTable t;
        addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Morning, 120);
        addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Evening, 125);
        const QStringList before = walkForward(t.table);
        QVERIFY(t.table.locate(kA, day("2024/01/01"), storedCode(TimeOfDay::Evening)));
        t.table.edit();
        // Changing the code from 9 to 1 would give the evening the morning's key. Key fields may
        // be edited, but post checks the new key against the other records.
        t.table.setField(field::code, storedCode(TimeOfDay::Morning));
        t.table.setField(field::systolic, 99);
        QVERIFY_THROWS_EXCEPTION(DuplicateKeyError, t.table.post());
        QVERIFY(t.table.isPending());
        t.table.cancel();
        QCOMPARE(walkForward(t.table), before);
        // The evening is still found under its old key with 125, so neither the new code nor the
        // 99 was stored.
        QVERIFY(t.table.locate(kA, day("2024/01/01"), storedCode(TimeOfDay::Evening)));
        QCOMPARE(t.table.fieldInt(field::systolic), 125);
    }

    // An empty table offers no current record, and both calls throw instead of doing nothing.
    void editNeedsACurrentRecord() {
        OpenTable t;
        QVERIFY_THROWS_EXCEPTION(StoreError, t.table.edit());
        QVERIFY_THROWS_EXCEPTION(StoreError, t.table.remove());
    }

    void removeTakesTheCurrentRecordOnly() {
        OpenTable t;
        addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Morning);
        addReading(t.table, kA, day("2024/01/02"), TimeOfDay::Morning);
        addReading(t.table, kB, day("2024/01/01"), TimeOfDay::Morning);
        QCOMPARE(t.table.recordCount(), 3);
        QVERIFY(t.table.locate(kA, day("2024/01/02"), storedCode(TimeOfDay::Morning)));
        t.table.remove();
        QCOMPARE(t.table.recordCount(), 2);
        QCOMPARE(walkForward(t.table), (QStringList{key(kA, QStringLiteral("2024/01/01"), 1),
                                                    key(kB, QStringLiteral("2024/01/01"), 1)}));
        // Each removal moves the cursor to another record or to none, so the next one to remove is
        // located by key again.
        QVERIFY(t.table.locate(kB, day("2024/01/01"), storedCode(TimeOfDay::Morning)));
        t.table.remove();
        QVERIFY(t.table.locate(kA, day("2024/01/01"), storedCode(TimeOfDay::Morning)));
        t.table.remove();
        QCOMPARE(t.table.recordCount(), 0);
        // Removing the last remaining record leaves no current record and no names.
        QVERIFY(!t.table.hasCurrentRecord());
        QCOMPARE(t.table.distinctNames(), QStringList());
    }

    // Only the exact key is found: letter case counts, a prefix such as "Tar" does not match
    // "Taro", and a null day matches nothing and raises no error.
    void locate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("found");
        QTest::newRow("exact key") << QStringLiteral("Taro") << day("2024/01/02") << 9 << true;
        QTest::newRow("other letter case")
            << QStringLiteral("taro") << day("2024/01/02") << 9 << false;
        QTest::newRow("name prefix") << QStringLiteral("Tar") << day("2024/01/02") << 9 << false;
        QTest::newRow("other day") << QStringLiteral("Taro") << day("2024/01/03") << 9 << false;
        QTest::newRow("other code") << QStringLiteral("Taro") << day("2024/01/02") << 1 << false;
        QTest::newRow("no day") << QStringLiteral("Taro") << QDate() << 9 << false;
    }

    void locate() {
        QFETCH(QString, name);
        QFETCH(QDate, date);
        QFETCH(int, code);
        QFETCH(bool, found);
        OpenTable t;
        addReading(t.table, QStringLiteral("Taro"), day("2024/01/02"), TimeOfDay::Evening, 133);
        addReading(t.table, QStringLiteral("Taro"), day("2024/01/01"), TimeOfDay::Morning, 111);
        addReading(t.table, QStringLiteral("Zed"), day("2024/01/01"), TimeOfDay::Morning, 155);
        t.table.first();
        QCOMPARE(t.table.locate(name, date, code), found);
        // A failed locate leaves the cursor where it was. first stands on Taro's 2024/01/01 with
        // 111, so 111 means not moved, 133 means found, and 155 would mean a jump to a neighbour.
        QCOMPARE(t.table.fieldInt(field::systolic), found ? 133 : 111);
    }

    void distinctNamesFollowTheForwardWalk() {
        OpenTable t;
        const QStringList names = {QStringLiteral("佐藤"),   QStringLiteral("Abc"),
                                   QStringLiteral("Ａｂｃ"), QStringLiteral("abc"),
                                   QStringLiteral("ab"),     QStringLiteral("山田")};
        for (int i = 0; i < names.size(); ++i) {
            addReading(t.table, names[i], day("2024/01/01"), TimeOfDay::Morning);
            // A second reading for a person makes twelve records of six names, so repeats have to
            // be dropped. The evening lies i days back, for example 2023/12/29 for i = 3, so dates
            // do not run in step with names.
            addReading(t.table, names[i], day("2024/01/01").addDays(-i), TimeOfDay::Evening);
        }
        QStringList firstMet;
        for (t.table.first(); !t.table.eof(); t.table.next()) {
            if (!firstMet.contains(t.table.fieldText(field::name)))
                firstMet.append(t.table.fieldText(field::name));
        }
        QCOMPARE(firstMet.size(), names.size());
        QCOMPARE(t.table.distinctNames(), firstMet);
        // Names sort by character code, not by a language's rules: Latin capitals come before
        // small letters, then the kanji, then full-width letters (Ａ is U+FF21). "Abc" is therefore
        // first and "Ａｂｃ" last.
        QCOMPARE(firstMet.first(), QStringLiteral("Abc"));
        QCOMPARE(firstMet.last(), QStringLiteral("Ａｂｃ"));
    }

    void readingsNewestFirstMatchTheBackwardWalk() {
        OpenTable t;
        // "A" and "B" enclose "AB" in key order and "A" is also its prefix, so a range that
        // reaches too far on either side brings in foreign readings.
        for (const QString& name :
             {QStringLiteral("A"), QStringLiteral("AB"), QStringLiteral("B")}) {
            for (int i = 0; i < 4; ++i) {
                addReading(t.table, name, day("2024/02/27").addDays(i), TimeOfDay::Morning,
                           100 + i);
                addReading(t.table, name, day("2024/02/27").addDays(i), TimeOfDay::Evening,
                           110 + i);
            }
        }
        QList<Measurement> walked;
        for (t.table.last(); !t.table.bof(); t.table.prior()) {
            if (t.table.fieldText(field::name) == QStringLiteral("AB"))
                walked.append(*t.table.currentRecord());
        }
        // The direct read must give the same records in the same order as filtering the backward
        // walk: four days with two readings, so eight. 2024 is a leap year, so three days after
        // 02/27 is 03/01, and its evening comes first.
        const std::vector<Measurement> read = t.table.readingsNewestFirst(QStringLiteral("AB"));
        QCOMPARE(QList<Measurement>(read.begin(), read.end()), walked);
        QCOMPARE(walked.size(), 8);
        QCOMPARE(read.front().date, day("2024/03/01"));
        QCOMPARE(read.front().timeOfDay, TimeOfDay::Evening);
    }

    void failedPostInsideATransactionUndoesOnlyItself() {
        OpenTable t;
        addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Morning);
        {
            TableTransaction transaction(t.table);
            addReading(t.table, kA, day("2024/01/02"), TimeOfDay::Morning);
            // The duplicate fails inside addReading, after append, and leaves its record pending.
            // Without the cancel that follows, the next addReading could not begin a record.
            QVERIFY_THROWS_EXCEPTION(
                DuplicateKeyError, addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Morning));
            t.table.cancel();
            addReading(t.table, kA, day("2024/01/03"), TimeOfDay::Morning);
            transaction.commit();
        }
        t.table.close();
        t.table.open();
        // The first record and the two accepted inside the transaction make three: the refused
        // post took back neither the one before it nor the transaction itself.
        QCOMPARE(t.table.recordCount(), 3);
    }

    void uncommittedTransactionLeavesTheTableAsBefore() {
        OpenTable t;
        addReading(t.table, kA, day("2024/01/01"), TimeOfDay::Morning);
        const QStringList before = walkForward(t.table);
        {
            // The transaction leaves its scope without commit, and that undoes both records.
            // Inside the scope the table already counts them, giving 3, and afterwards 1 again.
            TableTransaction transaction(t.table);
            addReading(t.table, kA, day("2024/01/02"), TimeOfDay::Morning);
            addReading(t.table, kB, day("2024/01/02"), TimeOfDay::Morning);
            QCOMPARE(t.table.recordCount(), 3);
        }
        QCOMPARE(t.table.recordCount(), 1);
        QCOMPARE(walkForward(t.table), before);
    }

    void insertStoresTheReadingWhole_data() {
        QTest::addColumn<Measurement>("reading");
        QTest::newRow("double-byte name and comment") << Measurement{
            kA, day("2024/02/29"), TimeOfDay::Evening, 135, 85, 70, QStringLiteral("朝～夜、少し")};
        // Together with the next row this covers both ends: the first and last day the table
        // holds, the greatest and least int, and a null comment, which must compare equal to what
        // is read back.
        QTest::newRow("empty comment, 32-bit limits") << Measurement{
            kB, day("0001/01/01"), TimeOfDay::Morning, INT_MAX, INT_MIN, 0, QString()};
        QTest::newRow("last day the table holds") << Measurement{
            kA, day("9999/12/31"), timeOfDayOfStoredCode(5), -1, 2, 3, QStringLiteral("x")};
    }

    void insertStoresTheReadingWhole() {
        QFETCH(Measurement, reading);
        OpenTable t;
        // insert takes the whole reading in one call, with no append before and no post after it.
        t.table.insert(reading);
        QCOMPARE(t.table.recordCount(), 1);
        const std::vector<Measurement> stored = t.table.readingsNewestFirst(reading.name);
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(stored.front(), reading);
        t.table.first();
        QCOMPARE(t.table.fieldText(field::date), reading.date.toString(kDateFormat));
    }

    void insertRefusesWhatPostRefuses_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("key already stored") << day("2024/01/02") << true;
        QTest::newRow("no day") << QDate() << false;
        QTest::newRow("year beyond 9999") << QDate(10000, 1, 1) << false;
    }

    void insertRefusesWhatPostRefuses() {
        QFETCH(QDate, date);
        QFETCH(bool, duplicate);
        OpenTable t;
        addReading(t.table, kA, day("2024/01/02"), TimeOfDay::Morning);
        const Measurement reading{kA, date, TimeOfDay::Morning, 1, 2, 3, {}};
        // A taken key and a value the table refuses are different errors, so a caller can tell a
        // filled slot from a reading that can never be stored.
        if (duplicate)
            QVERIFY_THROWS_EXCEPTION(DuplicateKeyError, t.table.insert(reading));
        else
            QVERIFY_THROWS_EXCEPTION(RecordRefusedError, t.table.insert(reading));
        QCOMPARE(t.table.recordCount(), 1);
        // The table goes on as before.
        t.table.insert({kA, day("2024/01/03"), TimeOfDay::Morning, 1, 2, 3, {}});
        QCOMPARE(t.table.recordCount(), 2);
    }

    void emptyMeasuresAreStoredEmptyAndReadBackByKey() {
        OpenTable t;
        addReading(t.table, kA, day("2024/01/02"), TimeOfDay::Morning);
        t.table.first();
        // Diastolic and pulse are missing, not 0, and storedReading must give them back as
        // missing.
        const NullableMeasurement gaps{
            kB,           day("2024/01/03"), TimeOfDay::Evening,        130,
            std::nullopt, std::nullopt,      QStringLiteral("脈拍なし")};
        t.table.insertNullable(gaps);
        QCOMPARE(t.table.storedReading(ReadingKey{kB, day("2024/01/03"), TimeOfDay::Evening}),
                 gaps);
        // A key with no record gives nullopt for the whole reading, which differs from a stored
        // reading with empty measures.
        QCOMPARE(t.table.storedReading(ReadingKey{kB, day("2024/01/03"), TimeOfDay::Morning}),
                 std::nullopt);
        // The rest of the program reads an empty measure as the table always has: as 0.
        QCOMPARE(t.table.readingsNewestFirst(kB).front().diastolic, 0);
        QStringList measures;
        // Here an empty measure stays empty, and -1 stands in for it in the text, so it cannot be
        // confused with the 0 that readingsNewestFirst gives.
        t.table.forEachRecord([&](const MeasurementTable::StoredRecord& r) {
            measures.append(QStringLiteral("%1 %2 %3")
                                .arg(r.systolic.value_or(-1))
                                .arg(r.diastolic.value_or(-1))
                                .arg(r.pulse.value_or(-1)));
            return true;
        });
        QCOMPARE(measures, QStringList({u"120 80 70"_s, u"130 -1 -1"_s}));
        // Neither moved the cursor; a duplicate key is refused as insert() refuses it.
        QCOMPARE(t.table.fieldText(field::name), kA);
        QVERIFY_THROWS_EXCEPTION(DuplicateKeyError, t.table.insertNullable(gaps));
    }

    void manyReadingsAtOnceAreStoredWholeOrNotAtAll_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("refusedAt"); // -1: none
        QTest::addColumn<bool>("duplicate");
        // The rows follow the table's own limit, so they still fill exactly one statement if it
        // changes. The refused positions 20 and 31 index into that many readings, so the limit
        // must stay at 32 or more.
        const int full = int(MeasurementTable::kReadingsPerInsert);
        QTest::newRow("a full statement") << full << -1 << false;
        QTest::newRow("fewer than a full statement") << 5 << -1 << false;
        QTest::newRow("a taken slot inside a full statement") << full << 20 << true;
        QTest::newRow("a taken slot among fewer") << 3 << 2 << true;
        QTest::newRow("a day the table refuses") << full << 31 << false;
    }

    void manyReadingsAtOnceAreStoredWholeOrNotAtAll() {
        QFETCH(int, count);
        QFETCH(int, refusedAt);
        QFETCH(bool, duplicate);
        OpenTable t;
        // This record is the slot that the duplicate rows run into, and the one record left when
        // the whole batch is refused.
        addReading(t.table, kA, day("2023/12/31"), TimeOfDay::Morning);
        // Two persons, so that a statement holds more than one name.
        std::vector<NullableMeasurement> readings;
        // Two readings share a day, even i the morning and odd i the evening, so no key repeats.
        // With count 5, i = 0 and 1 go to kB, 2 to 4 to kA, and i = 4 is the morning of
        // 2024/01/03. Missing pulses and empty comments fall on different steps, so they also
        // occur separately.
        for (int i = 0; i < count; ++i) {
            readings.push_back({i < count / 2 ? kB : kA, day("2024/01/01").addDays(i / 2),
                                i % 2 == 0 ? TimeOfDay::Morning : TimeOfDay::Evening, 100 + i, 60,
                                i % 3 == 0 ? std::nullopt : std::optional<int>(70),
                                i % 4 == 0 ? QString() : QStringLiteral("メモ%1").arg(i)});
        }
        if (refusedAt >= 0)
            readings[std::size_t(refusedAt)].date =
                duplicate ? day("2023/12/31") : QDate(10000, 1, 1);
        // The date alone would not collide: name and time of day are set too, so that all three
        // key parts match the record added at the start.
        if (refusedAt >= 0 && duplicate) {
            readings[std::size_t(refusedAt)].name = kA;
            readings[std::size_t(refusedAt)].timeOfDay = TimeOfDay::Morning;
            QVERIFY_THROWS_EXCEPTION(DuplicateKeyError, t.table.insertNullable(readings));
        } else if (refusedAt >= 0)
            QVERIFY_THROWS_EXCEPTION(RecordRefusedError, t.table.insertNullable(readings));
        else
            t.table.insertNullable(readings);
        // One refused reading keeps out the whole call, including those ahead of it, so only the
        // first record remains. Otherwise all of them are added to it.
        QCOMPARE(t.table.recordCount(), refusedAt >= 0 ? 1 : count + 1);
        if (refusedAt < 0) {
            for (const NullableMeasurement& reading : readings)
                QCOMPARE(t.table.storedReading({reading.name, reading.date, reading.timeOfDay}),
                         reading);
        }
    }

    void everyRecordIsVisitedInKeyOrderUntilTheVisitStops() {
        OpenTable t;
        addReading(t.table, kB, day("2024/01/02"), TimeOfDay::Morning, 120,
                   QStringLiteral("コメント"));
        addReading(t.table, kA, day("2024/10/01"), TimeOfDay::Evening);
        addReading(t.table, kA, day("2023/12/31"), TimeOfDay::Morning);
        t.table.first();
        const QString before = currentKey(t.table);

        QStringList seen;
        // The visitor gets name, day and comment as UTF-8 and the day as it is stored, 2023-12-31
        // with hyphens, where fieldText gives slashes. Returning true asks for the next record.
        t.table.forEachRecord([&](const MeasurementTable::StoredRecord& r) {
            seen.append(QString::fromUtf8(r.name) + u'|' + QString::fromUtf8(r.day) + u'|' +
                        QString::number(r.code.value_or(-1)) + u'|' +
                        QString::number(r.systolic.value_or(-1)) + u'|' +
                        QString::fromUtf8(r.comment));
            return true;
        });
        QCOMPARE(seen, (QStringList{kA + u"|2023-12-31|1|120|"_qs, kA + u"|2024-10-01|9|120|"_qs,
                                    kB + u"|2024-01-02|1|120|コメント"_qs}));
        // The walk over all records runs apart from the cursor, which still stands where first
        // left it.
        QCOMPARE(currentKey(t.table), before);

        int visits = 0;
        // The first visit counts to 1 and goes on, the second counts to 2 and returns false, so
        // the third record is not visited.
        t.table.forEachRecord([&](const MeasurementTable::StoredRecord&) { return ++visits < 2; });
        QCOMPARE(visits, 2);
        // A stopped walk holds no read open: a write goes through.
        t.table.insert({kB, day("2024/01/03"), TimeOfDay::Morning, 1, 2, 3, {}});
    }

    void bulkWorkKeepsEveryCommitAndEndsDurably() {
        OpenTable t;
        {
            BulkWork bulk(t.table);
            QVERIFY(t.table.isBulkWork());
            // Three transactions of 100 days each: batch * 100 + i runs from 0 to 299, so no key
            // repeats across the batches.
            for (int batch = 0; batch < 3; ++batch) {
                TableTransaction transaction(t.table);
                for (int i = 0; i < 100; ++i)
                    t.table.insert({kA,
                                    day("2020/01/01").addDays(batch * 100 + i),
                                    TimeOfDay::Morning,
                                    1,
                                    2,
                                    3,
                                    {}});
                transaction.commit();
            }
            // Called after the last commit, while the bulk work is still in scope and no
            // transaction is open.
            bulk.makeDurable();
        }
        // Leaving the scope ends the bulk mode, so later writes do not run in it by accident.
        QVERIFY(!t.table.isBulkWork());
        QCOMPARE(t.table.recordCount(), 300);
        // The count is taken again from the reopened table, so it does not rest on anything the
        // first connection still held.
        t.table.close();
        t.table.open();
        QCOMPARE(t.table.recordCount(), 300);
    }
};

// Gives the test a main without a window system. The generated moc file has to be included after
// it, because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMeasurementTable)
#include "test_measurement_table.moc"
