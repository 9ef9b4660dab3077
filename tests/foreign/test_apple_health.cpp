// An Apple Health export, made here from the structure the phone writes (export.xml in
// apple_health_export/ of export.zip): blood pressure correlations become readings at
// their wall-clock time, with the heart rate of the same source within two minutes.
#include "data_folder.h"
#include "foreign/apple_health.h"
#include "foreign/foreign_source.h"
#include "health_export_fixture.h"

#include <QFile>
#include <QTest>

using namespace tolvi;
using namespace tolvi::foreign;

namespace {

// Row 0 is the header. Times keep the offset they were written with, so the evening row stays at
// 21:15 -0500, and the last row has no pulse.
const QList<QStringList> kExpected{
    {u"日時"_qs, u"最高血圧"_qs, u"最低血圧"_qs, u"脈拍"_qs, u"コメント"_qs},
    {u"2026-12-16 07:30:00 +0900"_qs, u"128"_qs, u"82"_qs, u"71"_qs, u"OMRON connect"_qs},
    {u"2026-12-16 21:15:00 -0500"_qs, u"135"_qs, u"88"_qs, u"66"_qs, u"Apple Watch"_qs},
    {u"2026-12-17 06:50:00 +0900"_qs, u"126"_qs, u"79"_qs, QString(), u"ヘルスケア"_qs}};

} // namespace

class TestAppleHealth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both paths go through the same openForeignFile call, so the kind has to be recognised from
    // the plain XML as well as from the archive.
    void exportXmlAndZipGiveTheSameRows() {
        test::DataFolder folder(test::DataFolder::WithoutTemplates);
        const QString xmlPath = folder.file(u"export.xml"_qs);
        QFile xml(xmlPath);
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(tolvi::test::healthExportXml());
        // Closing flushes the buffered bytes; the file is read again by its path below.
        xml.close();
        const QString zipPath = folder.file(u"export.zip"_qs);
        tolvi::test::writeHealthZip(zipPath, tolvi::test::healthExportXml());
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

    // The result is in seconds since 1970 UTC. 09:00 at +0900 is midnight UTC, hence 0; 00:00 at
    // -0130 is 01:30 UTC, hence 90 * 60 = 5400, so the minutes of the offset take its sign too.
    // The form with T and Z gives no value.
    void momentsCountTheirOffset() {
        QCOMPARE(appleHealthMoment(u"1970-01-01 09:00:00 +0900"), std::optional<qint64>(0));
        QCOMPARE(appleHealthMoment(u"1970-01-01 00:00:00 -0130"), std::optional<qint64>(5400));
        QCOMPARE(appleHealthMoment(u"2026-12-16T07:30:00Z"), std::nullopt);
    }

    // The DOCTYPE names HealthData but the root element is another, so the declaration alone must
    // not be enough to accept a file.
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
