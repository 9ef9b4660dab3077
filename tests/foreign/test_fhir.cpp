// The FHIR file: written by the vital-signs profile, valid against the official R4 JSON
// schema, read back into an empty table with every reading equal; FHIR from elsewhere.
#include "commands/foreign_import_command.h"
#include "data_folder.h"
#include "foreign/cell_rows.h"
#include "foreign/fhir_bundle.h"
#include "foreign/import_plan.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "store/treatment.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <ctime>

using namespace tolvi;
using namespace tolvi::foreign;

namespace {

// An empty table in a folder of its own, opened and ready. The file has to exist before open().
// `folder` is declared before `table` on purpose: members are destroyed in reverse order, so the
// table goes before the folder that holds its file.
struct OpenTable {
    explicit OpenTable(const QString& name = kDefaultTableName) {
        createEmptyTable(folder.file(name));
        table.setDatabaseName(folder.path());
        table.setTableName(name);
        table.open();
    }
    QString path() const { return table.filePath(); }
    test::DataFolder folder{test::DataFolder::WithoutTemplates};
    MeasurementTable table;
};

// The resources in the order of the bundle's entries, which the tests index by position. Text that
// does not parse gives an empty list, not an error, so callers compare the size or the contents.
QList<QJsonObject> resources(const QByteArray& bundle) {
    QList<QJsonObject> all;
    for (const QJsonValue& entry : QJsonDocument::fromJson(bundle).object()[u"entry"].toArray())
        all << entry.toObject()[u"resource"].toObject();
    return all;
}

// Writes the bundle to memory, with no file involved. An empty `choice` leaves persons and dates
// unrestricted.
QByteArray written(const MeasurementTable& table, const FhirExportChoice& choice) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeFhirBundle(table, choice, buffer);
    return bytes;
}

// Every reading of the rows stored into `table` as the import does.
void importRows(MeasurementTable& table, const QList<QStringList>& rows,
                bluetooth::SlotBoundaries boundaries = {}) {
    // A named local, so that the rows outlive the planning and the command that follows.
    const ListRows list(rows);
    const ImportPlan plan = planImport(list, fhirLayout(), boundaries, &table);
    // A refused row fails the test and leaves this helper before the command runs, so a partly
    // accepted list is not stored.
    QCOMPARE(plan.refusals.size(), std::size_t(0));
    ForeignImportCommand(plan.readings).apply(table, ChangeDirection::Forward, {});
}

// The fields are person, date, time of day (1 morning, 9 evening), systolic, diastolic, pulse and
// comment. The set covers two persons, both times of day, a comment with quotes that JSON must
// escape, and an empty comment.
const QStringList kFamily{
    u"母|2026/12/15|1|132|84|70|起床後 \"すぐ\""_qs, u"母|2026/12/15|9|124|78|66|"_qs,
    u"母|2026/12/16|1|135|86|72|薬を飲む前"_qs, u"Bob|2026/12/16|9|141|92|80|after a walk"_qs};

} // namespace

// Qt Test calls initTestCase first and then the other slots in order of declaration. The tests
// that need a table make their own, so the time zone is the only state they share.
class TestFhir : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The file states times with the computer's offset: fixed here.
        qputenv("TZ", "Asia/Tokyo");
        // Makes the C library read TZ again; a zone it had already loaded could otherwise stay in
        // use.
        tzset();
    }

    void bloodPressureFollowsTheVitalSignsProfile() {
        OpenTable open;
        test::addReadings(open.table, {kFamily[0]});
        const QList<QJsonObject> all = resources(written(open.table, {}));
        // One reading gives three resources: the Patient, the blood pressure, and the pulse as an
        // Observation of its own.
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0][u"resourceType"].toString(), u"Patient"_qs);
        QCOMPARE(all[0][u"name"][0][u"text"].toString(), u"母"_qs);
        const QJsonObject bp = all[1];
        QCOMPARE(bp[u"status"].toString(), u"final"_qs);
        QCOMPARE(bp[u"category"][0][u"coding"][0][u"code"].toString(), u"vital-signs"_qs);
        QCOMPARE(bp[u"code"][u"coding"][0][u"system"].toString(), u"http://loinc.org"_qs);
        QCOMPARE(bp[u"code"][u"coding"][0][u"code"].toString(), u"85354-9"_qs);
        // The bundle is written a second time here, so this also requires the Patient's fullUrl to
        // be the same from one export to the next.
        QCOMPARE(bp[u"subject"][u"reference"].toString(),
                 QJsonDocument::fromJson(written(open.table, {}))
                     .object()[u"entry"][0][u"fullUrl"]
                     .toString());
        const QJsonObject systolic = bp[u"component"][0].toObject();
        QCOMPARE(systolic[u"code"][u"coding"][0][u"code"].toString(), u"8480-6"_qs);
        QCOMPARE(systolic[u"valueQuantity"][u"value"].toInt(), 132);
        QCOMPARE(systolic[u"valueQuantity"][u"system"].toString(), u"http://unitsofmeasure.org"_qs);
        QCOMPARE(systolic[u"valueQuantity"][u"code"].toString(), u"mm[Hg]"_qs);
        QCOMPARE(bp[u"component"][1][u"code"][u"coding"][0][u"code"].toString(), u"8462-4"_qs);
        QCOMPARE(bp[u"component"][1][u"valueQuantity"][u"value"].toInt(), 84);
        // A reading stores a time of day and no clock time, so the export states the whole span:
        // morning runs from 04:00 to one second before the evening begins at 12:00.
        QCOMPARE(bp[u"effectivePeriod"][u"start"].toString(), u"2026-12-15T04:00:00+09:00"_qs);
        QCOMPARE(bp[u"effectivePeriod"][u"end"].toString(), u"2026-12-15T11:59:59+09:00"_qs);
        QCOMPARE(bp[u"note"][0][u"text"].toString(), u"起床後 \"すぐ\""_qs);
        const QJsonObject pulse = all[2];
        QCOMPARE(pulse[u"code"][u"coding"][0][u"code"].toString(), u"8867-4"_qs);
        QCOMPARE(pulse[u"valueQuantity"][u"value"].toInt(), 70);
        QCOMPARE(pulse[u"valueQuantity"][u"code"].toString(), u"/min"_qs);
        // The pulse carries the same period as the pressure, which lets a reader put the two
        // Observations back together as one reading.
        QCOMPARE(pulse[u"effectivePeriod"], bp[u"effectivePeriod"]);
    }

    void eveningSpansToTheNextMorning() {
        // The evening starts at the second boundary, 12:00, and ends one second before the first
        // boundary of the following day, so its end falls on the 16th.
        const SlotPeriod period =
            slotPeriod(QDate(2026, 12, 15), TimeOfDay::Evening, {QTime(4, 0), QTime(12, 0)});
        QCOMPARE(period.start, u"2026-12-15T12:00:00+09:00"_qs);
        QCOMPARE(period.end, u"2026-12-16T03:59:59+09:00"_qs);
    }

    void personAndPeriodAreChosen() {
        OpenTable open;
        test::addReadings(open.table, kFamily);
        FhirExportChoice choice;
        // Both conditions must hold: Bob's reading of the 16th fails on the person, and the two of
        // 母 on the 15th fail on the date. One reading is left, with a pulse, hence one Patient and
        // two Observations. No end date is set.
        choice.persons = {u"母"_qs};
        choice.from = QDate(2026, 12, 16);
        QStringList kinds;
        // A Patient has no effectivePeriod, so its entry ends in the space alone.
        for (const QJsonObject& r : resources(written(open.table, choice)))
            kinds << r[u"resourceType"].toString() + u' ' +
                         r[u"effectivePeriod"][u"start"].toString();
        QCOMPARE(kinds, (QStringList{u"Patient "_qs, u"Observation 2026-12-16T04:00:00+09:00"_qs,
                                     u"Observation 2026-12-16T04:00:00+09:00"_qs}));
    }

    void exportValidatesAgainstTheR4Schema() {
        OpenTable open;
        test::addReadings(open.table, kFamily);
        // A reading with the systolic value only: the output must satisfy the schema without a
        // diastolic value or a pulse.
        open.table.insertNullable({u"母"_qs,
                                   QDate(2026, 12, 17),
                                   TimeOfDay::Morning,
                                   130,
                                   std::nullopt,
                                   std::nullopt,
                                   {}});
        // No end date, so it is expected as active below; the second medicine has an end and no
        // dosage text, and is expected as completed.
        insertMedication(open.table, {u"母"_qs, u"アムロジピン"_qs, u"5mg 朝1回"_qs,
                                      QDate(2026, 11, 1), std::nullopt});
        insertMedication(
            open.table,
            {u"母"_qs, u"カンデサルタン"_qs, {}, QDate(2026, 6, 1), QDate(2026, 10, 31)});
        const QString file = open.folder.file(u"bundle.json"_qs);
        // The count is of readings: four from kFamily and the one with a missing value.
        // Observations and medicines are not counted.
        QCOMPARE(exportFhirFile(open.table, {}, file), qint64(5));
        QProcess node;
        // The script is named relative to this folder, so node finds it only when started here.
        node.setWorkingDirectory(QStringLiteral(TOLVI_FHIR_VALIDATOR));
        node.start(QStringLiteral(TOLVI_NODE), {u"validate.js"_qs, file});
        // Also false when node could not be started. The exit code means something only once the
        // process has finished.
        QVERIFY(node.waitForFinished(120000));
        QVERIFY2(node.exitCode() == 0,
                 (node.readAllStandardOutput() + node.readAllStandardError()).constData());

        // The medicines go along as MedicationStatements.
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QStringList medicines;
        // An absent field reads as an empty string, so it shows as nothing between two bars. The
        // medicine that began earlier is expected first, although it was inserted last.
        for (const QJsonObject& r : resources(written.readAll())) {
            if (r[u"resourceType"].toString() == u"MedicationStatement")
                medicines << QStringList{r[u"status"].toString(),
                                         r[u"medicationCodeableConcept"][u"text"].toString(),
                                         r[u"dosage"][0][u"text"].toString(),
                                         r[u"effectivePeriod"][u"start"].toString(),
                                         r[u"effectivePeriod"][u"end"].toString()}
                                 .join(u'|');
        }
        QCOMPARE(medicines, (QStringList{u"completed|カンデサルタン||2026-06-01|2026-10-31"_qs,
                                         u"active|アムロジピン|5mg 朝1回|2026-11-01|"_qs}));
    }

    // A save renames its file over the target: over the table, the program would go on
    // writing into a file that is gone.
    void exportOntoTheTableOrItsLogIsRefused() {
        OpenTable open;
        test::addReadings(open.table, kFamily);
        const QString before = test::shellDump(open.path());
        // The name ending in -wal is SQLite's write-ahead log beside the table, which can hold
        // commits not yet moved into the main file.
        for (const QString& target : {open.path(), open.path() + u"-wal"_qs}) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, exportFhirFile(open.table, {}, target));
            QCOMPARE(test::shellDump(open.path()), before);
        }
        // A write through the table that was open all along must show up when the file is read by
        // its path, which proves both still refer to the same file.
        test::addReadings(open.table, {u"母|2026/12/18|1|128|80|70|"_qs});
        QVERIFY(test::shellDump(open.path()).contains(u"2026-12-18"_qs));
    }

    void exportReadsBackIntoAnEmptyTable() {
        OpenTable from;
        test::addReadings(from.table, kFamily);
        // With no pulse there is no pulse Observation, and the reading must come back with the
        // value missing, not as zero.
        from.table.insertNullable({u"母"_qs, QDate(2026, 12, 17), TimeOfDay::Evening, 130, 85,
                                   std::nullopt, u"脈拍なし"_qs});
        QFile file(from.folder.file(u"bundle.json"_qs));
        exportFhirFile(from.table, {}, file.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bundle = file.readAll();
        OpenTable to;
        importRows(to.table, fhirRows(bundle));
        // Comparing whole dumps catches a change in any stored column, as well as a lost or an
        // added row.
        QCOMPARE(test::shellDump(to.path()), test::shellDump(from.path()));
        // Read where the evening begins later: each reading keeps its time of day.
        OpenTable elsewhere;
        // With these boundaries the exported evening start of 12:00 lies before 18:00, and the
        // morning start of 04:00 lies before 06:00. Sorting by the start time alone would put the
        // evening readings in the morning.
        importRows(elsewhere.table, fhirRows(bundle), {QTime(6, 0), QTime(18, 0)});
        QCOMPARE(test::shellDump(elsewhere.path()), test::shellDump(from.path()));
    }

    // Observations of another system (fixtures/elsewhere.ndjson): the pressures apart, with
    // the same subject and time, a panel in kPa, one entered in error.
    void separateObservationsFromElsewhereMakeOneReading() {
        QFile file(QStringLiteral(TOLVI_FOREIGN_FIXTURES "/elsewhere.ndjson"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ndjson = file.readAll();
        OpenTable to;
        // The input has one resource per line and no Bundle around them; fhirRows takes both
        // forms.
        importRows(to.table, fhirRows(ndjson));
        QCOMPARE(
            test::shellDump(to.path()),
            u"Tanaka Hana|2026-12-16|1|128|82|64|left arm\nTanaka Hana|2026-12-16|9|124|80||\n"_qs);
    }

    void textThatIsNoFhirIsRefused() {
        // The text breaks off after a key. It must raise an error, since an empty list would look
        // like a file without readings.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, fhirRows("{\"resourceType\": \n"));
    }
};

QTEST_GUILESS_MAIN(TestFhir)
#include "test_fhir.moc"
