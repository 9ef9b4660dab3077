// An Apple Health export, made here from the structure the phone writes (export.xml in
// apple_health_export/ of export.zip): blood pressure correlations become readings at
// their wall-clock time, with the heart rate of the same source within two minutes.
#include "data_folder.h"
#include "foreign/apple_health.h"
#include "foreign/foreign_source.h"

#include <QFile>
#include <QTest>
#include <zip.h>

using namespace tolvi;
using namespace tolvi::foreign;

namespace {

QByteArray record(const char* type, const char* source, const char* start, const char* value,
                  const char* unit) {
    return QByteArray(" <Record type=\"") + type + "\" sourceName=\"" + source +
           "\" sourceVersion=\"3.1\" unit=\"" + unit + "\" creationDate=\"" + start +
           "\" startDate=\"" + start + "\" endDate=\"" + start + "\" value=\"" + value + "\"/>\n";
}

QByteArray bloodPressure(const char* source, const char* start, const char* systolic,
                         const char* diastolic) {
    return QByteArray(" <Correlation type=\"HKCorrelationTypeIdentifierBloodPressure\" "
                      "sourceName=\"") +
           source + "\" sourceVersion=\"3.1\" creationDate=\"" + start + "\" startDate=\"" + start +
           "\" endDate=\"" + start + "\">\n  <MetadataEntry key=\"HKWasUserEntered\" value=\"0\"/>\n " +
           record("HKQuantityTypeIdentifierBloodPressureSystolic", source, start, systolic, "mmHg") +
           " " +
           record("HKQuantityTypeIdentifierBloodPressureDiastolic", source, start, diastolic, "mmHg") +
           " </Correlation>\n";
}

// Heart rates come before the correlations in the file, as the phone writes them; the
// blood pressure records also stand alone, which makes no second reading.
QByteArray exportXml() {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE HealthData [\n<!ELEMENT HealthData (ExportDate,Me,(Record|Correlation)*)>\n"
                     "<!ATTLIST HealthData locale CDATA #REQUIRED>\n]>\n"
                     "<HealthData locale=\"ja_JP\">\n <ExportDate value=\"2026-12-20 10:00:00 +0900\"/>\n"
                     " <Me HKCharacteristicTypeIdentifierDateOfBirth=\"1950-01-01\"/>\n";
    xml += record("HKQuantityTypeIdentifierHeartRate", "OMRON connect", "2026-12-16 07:31:40 +0900", "71", "count/min");
    xml += record("HKQuantityTypeIdentifierHeartRate", "OMRON connect", "2026-12-16 07:35:00 +0900", "90", "count/min");
    xml += record("HKQuantityTypeIdentifierHeartRate", "Apple Watch", "2026-12-16 07:30:10 +0900", "60", "count/min");
    xml += record("HKQuantityTypeIdentifierHeartRate", "Apple Watch", "2026-12-16 21:16:00 -0500", "66", "count/min");
    xml += record("HKQuantityTypeIdentifierBloodPressureSystolic", "OMRON connect", "2026-12-16 07:30:00 +0900", "128", "mmHg");
    xml += record("HKQuantityTypeIdentifierStepCount", "iPhone", "2026-12-16 08:00:00 +0900", "500", "count");
    xml += bloodPressure("OMRON connect", "2026-12-16 07:30:00 +0900", "128", "82");
    // Measured abroad in the evening: its own wall clock, not the computer's.
    xml += bloodPressure("Apple Watch", "2026-12-16 21:15:00 -0500", "135", "88");
    xml += bloodPressure("ヘルスケア", "2026-12-17 06:50:00 +0900", "126.4", "79");
    xml += "</HealthData>\n";
    return xml;
}

void writeZip(const QString& path, const QByteArray& xml) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive);
    zip_source_t* source = zip_source_buffer(archive, xml.constData(), zip_uint64_t(xml.size()), 0);
    QVERIFY(zip_file_add(archive, "apple_health_export/export_cda.xml", zip_source_buffer(archive, "<x/>", 4, 0), 0) >= 0);
    QVERIFY(zip_file_add(archive, "apple_health_export/export.xml", source, 0) >= 0);
    QCOMPARE(zip_close(archive), 0);
}

const QList<QStringList> kExpected{
    {u"日時"_qs, u"最高血圧"_qs, u"最低血圧"_qs, u"脈拍"_qs, u"コメント"_qs},
    {u"2026-12-16 07:30:00 +0900"_qs, u"128"_qs, u"82"_qs, u"71"_qs, u"OMRON connect"_qs},
    {u"2026-12-16 21:15:00 -0500"_qs, u"135"_qs, u"88"_qs, u"66"_qs, u"Apple Watch"_qs},
    {u"2026-12-17 06:50:00 +0900"_qs, u"126"_qs, u"79"_qs, QString(), u"ヘルスケア"_qs}};

} // namespace

class TestAppleHealth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportXmlAndZipGiveTheSameRows() {
        test::DataFolder folder(test::DataFolder::WithoutTemplates);
        const QString xmlPath = folder.file(u"export.xml"_qs);
        QFile xml(xmlPath);
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(exportXml());
        xml.close();
        const QString zipPath = folder.file(u"export.zip"_qs);
        writeZip(zipPath, exportXml());
        for (const QString& path : {xmlPath, zipPath}) {
            qint64 lastDone = 0;
            const ForeignSource source = openForeignFile(path, [&](qint64 done, qint64) {
                lastDone = done;
                return true;
            });
            QCOMPARE(source.kind, SourceKind::AppleHealth);
            QList<QStringList> rows;
            for (qsizetype r = 0; r < source.rows->rowCount(); ++r)
                rows << source.rows->row(r);
            QCOMPARE(rows, kExpected);
        }
    }

    void momentsCountTheirOffset() {
        QCOMPARE(appleHealthMoment(u"1970-01-01 09:00:00 +0900"), std::optional<qint64>(0));
        QCOMPARE(appleHealthMoment(u"1970-01-01 00:00:00 -0130"), std::optional<qint64>(5400));
        QCOMPARE(appleHealthMoment(u"2026-12-16T07:30:00Z"), std::nullopt);
    }

    void anotherXmlIsRefused() {
        test::DataFolder folder(test::DataFolder::WithoutTemplates);
        QFile file(folder.file(u"export.xml"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE HealthData>\n<Other/>\n");
        file.close();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, appleHealthRows(file.fileName()));
    }
};

QTEST_GUILESS_MAIN(TestAppleHealth)
#include "test_apple_health.moc"
