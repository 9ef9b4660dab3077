// The one-page report for the doctor: written as PDF and read back with pdftotext and
// pdfinfo, drawn onto an image, printed, and its failures.
#include "data_folder.h"
#include "evaluation/home_bp_evaluation.h"
#include "pdf_tools.h"
#include "readings.h"
#include "report/doctor_report.h"
#include "report/report_output.h"
#include "report/report_page.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "ui/program_font.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;
using tolvi::evaluation::Method;

Q_DECLARE_METATYPE(tolvi::evaluation::Method)

namespace {

const QDate kLastDay(2025, 3, 31);
const QDate kPrintedOn(2025, 4, 1);
const QString kLongComment =
    u"朝食のあと散歩に出かけて帰ってから測った。少し寒かったので上着を着ていた。"
    "薬は忘れずに飲んだ。夜はよく眠れた。明日は通院日なので記録を持っていく。"_s;

// Readings of March 2025 for 母, morning and evening, the values moving with the day.
struct Day {
    int day;
    int morningSystolic, morningDiastolic, eveningSystolic, eveningDiastolic;
};
Day march(int day) {
    return {day, 130 + (day * 7) % 13, 80 + (day * 5) % 9, 120 + (day * 3) % 11, 70 + day % 7};
}

// The mean as a person with a calculator writes it: one decimal, halves up.
QString meanOf(const QList<int>& values) {
    double sum = 0;
    for (const int value : values)
        sum += value;
    return QString::number(std::floor(sum * 10.0 / values.size() + 0.5) / 10.0, 'f', 1);
}

struct Fixture {
    Fixture() {
        tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
        table.setDatabaseName(folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
        QStringList readings;
        for (int d = 1; d <= 31; ++d) {
            const Day day = march(d);
            const QString date = QDate(2025, 3, d).toString(tolvi::kDateFormat);
            const QString comment = d == 20 ? kLongComment : QString();
            readings << u"母|%1|1|%2|%3|%4|%5"_s.arg(date)
                            .arg(day.morningSystolic)
                            .arg(day.morningDiastolic)
                            .arg(60 + d % 10)
                            .arg(comment)
                     << u"母|%1|9|%2|%3|%4|%5"_s.arg(date)
                            .arg(day.eveningSystolic)
                            .arg(day.eveningDiastolic)
                            .arg(62 + d % 10)
                            .arg(d == 24 ? u"夕食後"_s : QString());
        }
        // After the period: in neither the chart nor the table.
        readings << u"母|2025/04/02|1|131|81|61|めまい"_s << u"父|2025/03/31|1|187|111|90|"_s;
        tolvi::test::addReadings(table, readings);
    }

    tolvi::test::DataFolder folder;
    tolvi::MeasurementTable table;
};

int pixelsNear(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

} // namespace

class TestDoctorReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pdfIsOneA4PageWithTheFigures_data();
    void pdfIsOneA4PageWithTheFigures();
    void drawsOntoAnImage();
    void fileThatCannotBeWrittenIsAnError();
    void printingUsesA4PortraitAndRestoresThePrinter();
    void noDefaultPrinterIsAnError();
};

void TestDoctorReport::initTestCase() {
    tolvi::substituteProgramFonts();
}

void TestDoctorReport::pdfIsOneA4PageWithTheFigures_data() {
    QList<int> morning;
    QList<int> evening;
    QList<int> morningDiastolic;
    QList<int> eveningDiastolic;
    for (int d = 25; d <= 31; ++d) {
        morning << march(d).morningSystolic;
        evening << march(d).eveningSystolic;
        morningDiastolic << march(d).morningDiastolic;
        eveningDiastolic << march(d).eveningDiastolic;
    }
    QList<int> european = morning.mid(1) + evening.mid(1);

    QTest::addColumn<Method>("method");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Japanese") << Method::Japanese
                              << QStringList{meanOf(morning),          meanOf(evening),
                                             meanOf(morningDiastolic), meanOf(eveningDiastolic),
                                             u"JSH2019/JSH2025"_s,     u"家庭高血圧: "_s};
    QTest::newRow("European") << Method::European
                              << QStringList{meanOf(morning), meanOf(evening), meanOf(european),
                                             u"ESH"_s, u"朝夜(初日を除く)"_s};
}

void TestDoctorReport::pdfIsOneA4PageWithTheFigures() {
    QFETCH(Method, method);
    QFETCH(QStringList, expected);

    Fixture data;
    const tolvi::evaluation::Period period{QDate(2025, 3, 25), kLastDay};
    const tolvi::report::DoctorReport report =
        tolvi::report::makeDoctorReport(data.table, u"母"_s, period, method, kPrintedOn);
    const QString pdf = data.folder.file(u"医師用レポート.pdf"_s);

    tolvi::report::saveDoctorReportPdf(report, pdf);

    const QString info = tolvi::test::pdfInfo(pdf);
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), qPrintable(info));
    QVERIFY2(info.contains(u"(A4)"_s), qPrintable(info));
    QVERIFY2(info.contains(u"Page rot:        0"_s), qPrintable(info));
    const QString text = tolvi::test::pdfText(pdf);
    for (const QString& part :
         expected +
             QStringList{u"家庭血圧の記録(医師用)"_s, u"氏名: 母"_s,
                         u"評価期間: 2025/03/25〜2025/03/31"_s, u"作成日: 2025/04/01"_s,
                         u"2025/03/18"_s, u"2025/03/31"_s, u"夕食後"_s,
                         u"この評価は診断ではありません。数値は医師に見せて相談してください。"_s})
        QVERIFY2(text.contains(part), qPrintable(part + u" missing from:\n"_s + text));
    // Fourteen days from 03/18; the long comment cut to fit; nobody else's readings.
    for (const QString& absent : {u"2025/03/17"_s, kLongComment, u"187"_s, u"めまい"_s})
        QVERIFY2(!text.contains(absent), qPrintable(absent + u" found in:\n"_s + text));
    QVERIFY(text.contains(kLongComment.left(8)));
    QVERIFY(text.contains(u"…"_s));

    if (qEnvironmentVariableIsSet("TOLVI_KEEP_REPORT_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("TOLVI_KEEP_REPORT_PDF"));
}

void TestDoctorReport::drawsOntoAnImage() {
    Fixture data;
    const tolvi::report::DoctorReport report = tolvi::report::makeDoctorReport(
        data.table, u"母"_s, {QDate(2025, 3, 25), kLastDay}, Method::Japanese, kPrintedOn);
    QImage page(709, 1051, QImage::Format_RGB32);
    page.fill(Qt::white);

    tolvi::report::drawDoctorReport(report, page);

    QCOMPARE(report.chart.count(), 56);
    QCOMPARE(report.chart.labels.first(), u"03/04"_s);
    QVERIFY(pixelsNear(page, Qt::black) > 1000);
    QVERIFY(pixelsNear(page, QColor(255, 0, 0)) > 100);
    QVERIFY(pixelsNear(page, QColor(0, 0, 255)) > 100);
}

void TestDoctorReport::fileThatCannotBeWrittenIsAnError() {
    Fixture data;
    const tolvi::report::DoctorReport report = tolvi::report::makeDoctorReport(
        data.table, u"母"_s, {QDate(2025, 3, 25), kLastDay}, Method::Japanese, kPrintedOn);

    try {
        tolvi::report::saveDoctorReportPdf(report, data.folder.file(u"無い/レポート.pdf"_s));
        QFAIL("writing into a missing folder reported success");
    } catch (const tolvi::report::ReportError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(u"レポート.pdf"_s), e.what());
    }
}

void TestDoctorReport::printingUsesA4PortraitAndRestoresThePrinter() {
    Fixture data;
    const tolvi::report::DoctorReport report = tolvi::report::makeDoctorReport(
        data.table, u"母"_s, {QDate(2025, 3, 25), kLastDay}, Method::Japanese, kPrintedOn);
    const QString pdf = data.folder.file(u"printed.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);

    tolvi::report::printDoctorReport(report, printer);

    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer.docName(), u"医師用レポート"_s);
    const QString info = tolvi::test::pdfInfo(pdf);
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), qPrintable(info));
    QVERIFY2(info.contains(u"(A4)"_s), qPrintable(info));
}

void TestDoctorReport::noDefaultPrinterIsAnError() {
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    Fixture data;
    const tolvi::report::DoctorReport report = tolvi::report::makeDoctorReport(
        data.table, u"母"_s, {QDate(2025, 3, 25), kLastDay}, Method::Japanese, kPrintedOn);
    try {
        tolvi::report::printDoctorReportOnDefaultPrinter(report);
        QFAIL("printing without a printer reported success");
    } catch (const tolvi::report::ReportError& e) {
        QVERIFY(QString::fromUtf8(e.what()).contains(u"プリンタ"_s));
    }
}

QTEST_MAIN(TestDoctorReport)
#include "test_doctor_report.moc"
