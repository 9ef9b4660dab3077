/*
 * Builds a small health export as XML text in memory and can pack such text into a zip on disk.
 * The text grows from the inside out: one helper makes a single record, another wraps two of those
 * in a correlation, and the public function strings both kinds between a fixed head and tail.
 * Nothing is shared between calls, so two calls give equal bytes, and a test can compare the plain
 * file with the zipped one.
 */
#include "health_export_fixture.h"

#include <QFile>
#include <zip.h>

namespace tolvi::test {
namespace {

// The one `start` fills the creation, start and end dates, so a record is an instant. Arguments go
// in unescaped: a quote, an ampersand or a less-than sign in them would break the XML.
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
           "\" endDate=\"" + start +
           "\">\n  <MetadataEntry key=\"HKWasUserEntered\" value=\"0\"/>\n " +
           record("HKQuantityTypeIdentifierBloodPressureSystolic", source, start, systolic,
                  "mmHg") +
           " " +
           record("HKQuantityTypeIdentifierBloodPressureDiastolic", source, start, diastolic,
                  "mmHg") +
           " </Correlation>\n";
}

} // namespace

// Heart rates come before the correlations in the file, as the phone writes them; the
// blood pressure records also stand alone, which makes no second reading.
QByteArray healthExportXml() {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE HealthData [\n<!ELEMENT HealthData (ExportDate,Me,(Record|Correlation)*)>\n"
        "<!ATTLIST HealthData locale CDATA #REQUIRED>\n]>\n"
        "<HealthData locale=\"ja_JP\">\n <ExportDate value=\"2026-12-20 10:00:00 +0900\"/>\n"
        " <Me HKCharacteristicTypeIdentifierDateOfBirth=\"1950-01-01\"/>\n";
    xml += record("HKQuantityTypeIdentifierHeartRate", "OMRON connect", "2026-12-16 07:31:40 +0900",
                  "71", "count/min");
    // Same source, but five minutes after the 07:30 pressure and so outside the two-minute window;
    // 71 at 07:31:40 is the rate that counts.
    xml += record("HKQuantityTypeIdentifierHeartRate", "OMRON connect", "2026-12-16 07:35:00 +0900",
                  "90", "count/min");
    // Only ten seconds from the 07:30 pressure, nearer than the 71, yet of another source:
    // matching by time alone would give 60.
    xml += record("HKQuantityTypeIdentifierHeartRate", "Apple Watch", "2026-12-16 07:30:10 +0900",
                  "60", "count/min");
    xml += record("HKQuantityTypeIdentifierHeartRate", "Apple Watch", "2026-12-16 21:16:00 -0500",
                  "66", "count/min");
    xml += record("HKQuantityTypeIdentifierBloodPressureSystolic", "OMRON connect",
                  "2026-12-16 07:30:00 +0900", "128", "mmHg");
    // A type that is no part of a reading; it must leave no row.
    xml += record("HKQuantityTypeIdentifierStepCount", "iPhone", "2026-12-16 08:00:00 +0900", "500",
                  "count");
    xml += bloodPressure("OMRON connect", "2026-12-16 07:30:00 +0900", "128", "82");
    // Measured abroad in the evening: its own wall clock, not the computer's.
    xml += bloodPressure("Apple Watch", "2026-12-16 21:15:00 -0500", "135", "88");
    // The fraction checks that 126.4 is read as 126, and no heart rate has this source, so the
    // pulse stays empty.
    xml += bloodPressure("ヘルスケア", "2026-12-17 06:50:00 +0900", "126.4", "79");
    xml += "</HealthData>\n";
    return xml;
}

void writeHealthZip(const QString& path, const QByteArray& xml) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        qFatal("cannot make %s", qPrintable(path));
    // libzip does not copy this buffer and, with the last argument 0, does not free it. `xml` must
    // stay unchanged until zip_close, which is where the bytes are read and written.
    zip_source_t* source = zip_source_buffer(archive, xml.constData(), zip_uint64_t(xml.size()), 0);
    // The other document goes in first, so a reader has to find export.xml by name and not take
    // the first entry. The 4 is the length of "<x/>" without its terminator.
    if (zip_file_add(archive, "apple_health_export/export_cda.xml",
                     zip_source_buffer(archive, "<x/>", 4, 0), 0) < 0 ||
        zip_file_add(archive, "apple_health_export/export.xml", source, 0) < 0 ||
        zip_close(archive) != 0)
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace tolvi::test
