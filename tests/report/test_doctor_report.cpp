// The one-page report for the doctor: written as PDF and read back with pdftotext and
// pdfinfo, drawn onto an image, printed, and its failures.
#include "data_folder.h"
#include "evaluation/home_bp_evaluation.h"
#include "pdf_tools.h"
#include "readings.h"
#include "report/doctor_report.h"
#include "report/report_chart.h"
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

// Builds a report from readings, a period and a method, then checks it at several depths: the
// evaluation, the chart's points, the day table, the notes, and the finished pages as PDF, image
// or print job. Some tests read a month from a real table, others hand makeDoctorReport a short
// list of readings. Saved PDFs are read back with outside tools, so the text is checked as a
// reader would get it. The day of printing is passed in, which keeps the results the same on
// whatever day the tests run.
Q_DECLARE_METATYPE(tolvi::evaluation::Method)

namespace {

const QDate kLastDay(2025, 3, 31);
// One day after the last day evaluated, so in the fixture a reading can lie in the future.
const QDate kPrintedOn(2025, 4, 1);
const QString kLongComment =
    u"朝食のあと散歩に出かけて帰ってから測った。少し寒かったので上着を着ていた。"
    "薬は忘れずに飲んだ。夜はよく眠れた。明日は通院日なので記録を持っていく。"_s;

// Readings of March 2025 for 母, morning and evening, the values moving with the day.
struct Day {
    int day;
    int morningSystolic, morningDiastolic, eveningSystolic, eveningDiastolic;
};
// The remainders keep mornings within 130–142/80–88 and evenings within 120–130/70–76. Day 25: 175
// % 13 = 6, 125 % 9 = 8, 75 % 11 = 9 and 25 % 7 = 4 give 136/88 and 129/74. The narrow ranges also
// mean that no value here can be 187, which another test looks for.
Day march(int day) {
    return {day, 130 + (day * 7) % 13, 80 + (day * 5) % 9, 120 + (day * 3) % 11, 70 + day % 7};
}

// The mean as a person with a calculator writes it: one decimal, halves up.
QString meanOf(const QList<int>& values) {
    double sum = 0;
    for (const int value : values)
        sum += value;
    // Rounds in tenths: the mornings of 25 to 31 March sum to 943, 9430 / 7 = 1347.1, plus 0.5 and
    // floored 1347, so "134.7". The 'f' format keeps the zero of "73.0". The list must not be
    // empty, as its size is the divisor.
    return QString::number(std::floor(sum * 10.0 / values.size() + 0.5) / 10.0, 'f', 1);
}

// All of March for 母, two readings a day, with comments on the 20th and 24th. Both days are before
// the evaluated week but within the fourteen days of the table, so their comments have to be
// printed.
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
        // 父's reading is on the last evaluated day itself, so only the choice of person can keep
        // its 187/111 out of the report.
        tolvi::test::addReadings(table, readings);
    }

    tolvi::test::DataFolder folder;
    tolvi::MeasurementTable table;
};

// Counts exact matches only. Pixels blended at the edge of a letter or line do not count, so the
// result is lower than the area drawn.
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
    void pdfIsTwoA4PagesWithTheFigures_data();
    void pdfIsTwoA4PagesWithTheFigures();
    void drawsOntoAnImage();
    void chartKeepsMorningsAndEveningsApart();
    void labelsAreSpreadClearOfEachOther_data();
    void labelsAreSpreadClearOfEachOther();
    void dayTableMarksTheEvaluatedDays();
    void periodWithoutReadingsUsesTheLatestDays();
    void impossibleReadingsAreLeftOutAndNamed();
    void fileThatCannotBeWrittenIsAnError();
    void printingUsesA4PortraitAndRestoresThePrinter();
    void noDefaultPrinterIsAnError();
};

// QTest calls this once before the other tests, so all pages are laid out with the substituted
// fonts.
void TestDoctorReport::initTestCase() {
    tolvi::substituteProgramFonts();
}

// Works the expected figures out from march() again, apart from the code that makes the report, so
// that the two can disagree.
void TestDoctorReport::pdfIsTwoA4PagesWithTheFigures_data() {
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
    // mid(1) drops the 25th from both lists: six mornings and six evenings in one mean, 1556 / 12
    // = 129.7.
    QList<int> european = morning.mid(1) + evening.mid(1);
    QList<int> morningPulse;
    QList<int> eveningPulse;
    for (int d = 25; d <= 31; ++d) {
        // The same formulas as in Fixture; a change to one needs the other.
        morningPulse << 60 + d % 10;
        eveningPulse << 62 + d % 10;
    }
    // What to read first, with the units, and the days measured of the period's seven.
    const QStringList summary{u"朝: %1/%2 mmHg、脈拍 %3 拍/分(7日間のうち7日測定)"_s.arg(
                                  meanOf(morning), meanOf(morningDiastolic), meanOf(morningPulse)),
                              u"夜: %1/%2 mmHg、脈拍 %3 拍/分(7日間のうち7日測定)"_s.arg(
                                  meanOf(evening), meanOf(eveningDiastolic), meanOf(eveningPulse))};

    QTest::addColumn<Method>("method");
    QTest::addColumn<QStringList>("expected");
    // The mornings' 134.7/83.7 stay just below 135/85 and the evenings are lower, hence なし. New
    // values in march() could tip this.
    QTest::newRow("Japanese") << Method::Japanese
                              << summary +
                                     QStringList{u"「高血圧管理・治療ガイドライン2025」(JSH2025)"_s,
                                                 u"家庭高血圧: なし"_s};
    // This method gives one mean of mornings and evenings together, without the first day.
    QTest::newRow("European") << Method::European
                              << summary +
                                     QStringList{meanOf(european), u"ESH"_s, u"朝夜(初日を除く)"_s};
}

void TestDoctorReport::pdfIsTwoA4PagesWithTheFigures() {
    QFETCH(Method, method);
    QFETCH(QStringList, expected);

    Fixture data;
    // Seven days to evaluate; the table of days reaches further back, to 03/18.
    const tolvi::evaluation::Period period{QDate(2025, 3, 25), kLastDay};
    const tolvi::report::DoctorReport report =
        tolvi::report::makeDoctorReport(data.table, u"母"_s, period, method, kPrintedOn);
    const QString pdf = data.folder.file(u"医師用レポート.pdf"_s);

    tolvi::report::saveDoctorReportPdf(report, pdf);

    const QString info = tolvi::test::pdfInfo(pdf);
    // The line end in the pattern keeps 20 or more pages from passing as 2.
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+2\\n"_s)), qPrintable(info));
    QVERIFY2(info.contains(u"(A4)"_s), qPrintable(info));
    QVERIFY2(info.contains(u"Page rot:        0"_s), qPrintable(info));
    // Wrapped texts are read back with their line ends.
    const QString text = tolvi::test::pdfText(pdf).remove(u'\n');
    for (const QString& part :
         expected + QStringList{u"家庭血圧の記録(医師用)"_s, u"氏名: 母"_s,
                                u"評価期間: 2025/03/25〜2025/03/31"_s, u"作成日: 2025/04/01"_s,
                                u"2025/03/18"_s, u"2025/03/31"_s, u"夕食後"_s,
                                // units in the tables and on the chart's axis, the chart's legend
                                u"最高血圧(mmHg)"_s, u"脈拍(拍/分)"_s, u"最高 mmHg"_s,
                                u"脈拍 拍/分"_s, u"mmHg"_s, u"評価期間の平均"_s,
                                u"家庭高血圧の基準 135/85"_s, u"降圧目標 125/75"_s, u"四捨五入"_s,
                                // the note speaks to the doctor
                                u"本人が家庭で測定して記録した値"_s, u"診断ではありません"_s})
        QVERIFY2(text.contains(part), qPrintable(part + u" missing from:\n"_s + text));
    // Fourteen days from 03/18; nobody else's readings; the long comment whole, wrapped,
    // and marked as the morning's, the evening's as the evening's.
    for (const QString& absent : {u"2025/03/17"_s, u"187"_s, u"めまい"_s, u"…"_s})
        QVERIFY2(!text.contains(absent), qPrintable(absent + u" found in:\n"_s + text));
    // Found in one piece only because the line ends were removed above. The 朝: in front shows
    // which reading it belongs to.
    QVERIFY2(text.contains(u"朝: "_s + kLongComment), qPrintable(text));
    QVERIFY(text.contains(u"夜: 夕食後"_s));

    // Keeps a copy to look at by hand. QFile::copy does not replace a file that is already there.
    if (qEnvironmentVariableIsSet("TOLVI_KEEP_REPORT_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("TOLVI_KEEP_REPORT_PDF"));
}

void TestDoctorReport::drawsOntoAnImage() {
    Fixture data;
    const tolvi::report::DoctorReport report = tolvi::report::makeDoctorReport(
        data.table, u"母"_s, {QDate(2025, 3, 25), kLastDay}, Method::Japanese, kPrintedOn);
    QImage page(709, 1051, QImage::Format_RGB32);
    page.fill(Qt::white);

    // Draws the first page; pages are counted from 0.
    tolvi::report::drawDoctorReportPage(report, page, 0);

    // Low bounds instead of exact counts: they show that black and both colours were drawn, and
    // leave room for other fonts and line widths.
    QVERIFY(pixelsNear(page, Qt::black) > 1000);
    QVERIFY(pixelsNear(page, QColor(200, 0, 0)) > 100);
    QVERIFY(pixelsNear(page, QColor(0, 0, 200)) > 100);
    if (qEnvironmentVariableIsSet("TOLVI_KEEP_REPORT_PNG"))
        page.save(qEnvironmentVariable("TOLVI_KEEP_REPORT_PNG"));
}

// The chart's lines by day: mornings and evenings apart, a 0 as no point, gaps as gaps, the
// evaluated days and their means.
void TestDoctorReport::chartKeepsMorningsAndEveningsApart() {
    using tolvi::report::ChartLine;
    using tolvi::report::lineIndex;
    const QDate last(2025, 3, 31);
    // back counts days before the last one. In a span of 28 days such a reading stands at x = 27 -
    // back, so 3 days back is x = 24.
    const auto reading = [&](int back, tolvi::TimeOfDay code, int systolic, int diastolic,
                             int pulse) {
        return tolvi::Measurement{u"母"_s,  last.addDays(-back), code, systolic, diastolic, pulse,
                                  QString()};
    };
    // Evenings on the last three days, one with a diastolic of 0; mornings on days 0, 1 and
    // 3 back (day 2 missing); a pulse of 0; a reading before the span and one of another
    // time of day.
    const std::vector<tolvi::Measurement> readings{
        reading(0, tolvi::TimeOfDay::Morning, 150, 95, 0),
        reading(1, tolvi::TimeOfDay::Morning, 148, 93, 70),
        reading(3, tolvi::TimeOfDay::Morning, 152, 97, 71),
        reading(0, tolvi::TimeOfDay::Evening, 128, 80, 66),
        reading(1, tolvi::TimeOfDay::Evening, 126, 0, 65),
        reading(2, tolvi::TimeOfDay::Evening, 124, 78, 64),
        reading(40, tolvi::TimeOfDay::Morning, 200, 120, 80),
        reading(0, tolvi::timeOfDayOfStoredCode(5), 99, 59, 60)};
    const tolvi::evaluation::Period period{last.addDays(-3), last};
    // The means come from this evaluation of four days, while the chart spans 28, so the two
    // ranges can be told apart.
    const tolvi::evaluation::Evaluation evaluation =
        tolvi::evaluation::evaluate(readings, period, Method::Japanese);

    // Of the eight readings, the one 40 days back lies before the span and the one with code 5 is
    // neither morning nor evening. Neither may give a point, and the 200 of the first must not
    // stretch the axis.
    const tolvi::report::ReportChart chart =
        tolvi::report::reportChart(readings, {last.addDays(-27), last}, evaluation);

    QCOMPARE(chart.dayCount(), 28);
    QCOMPARE(chart.evaluated, std::optional(period));
    // The points come in order of days, though the readings were given newest first.
    QCOMPARE(chart.lines[lineIndex(ChartLine::MorningSystolic)],
             (QList<QPointF>{{24, 152}, {26, 148}, {27, 150}}));
    QCOMPARE(chart.lines[lineIndex(ChartLine::MorningDiastolic)],
             (QList<QPointF>{{24, 97}, {26, 93}, {27, 95}}));
    QCOMPARE(chart.lines[lineIndex(ChartLine::EveningSystolic)],
             (QList<QPointF>{{25, 124}, {26, 126}, {27, 128}}));
    // Day 26 is missing for its diastolic 0, while its systolic 126 is still drawn above: each
    // value is left out on its own.
    QCOMPARE(chart.lines[lineIndex(ChartLine::EveningDiastolic)],
             (QList<QPointF>{{25, 78}, {27, 80}}));
    // The missing day 25 splits the line in two, so no stroke is drawn across it.
    QCOMPARE(tolvi::report::runsOf(chart.lines[lineIndex(ChartLine::MorningSystolic)]),
             (QList<QList<QPointF>>{{{24, 152}}, {{26, 148}, {27, 150}}}));
    // The means are the evaluation's, the evening's without the reading of 0.
    QCOMPARE(chart.means[lineIndex(ChartLine::MorningSystolic)], std::optional(150.0));
    QCOMPARE(chart.means[lineIndex(ChartLine::EveningSystolic)], std::optional(126.0));
    // This is the mean that tells: 80 and 78 give 79, and a 0 among them would give 52.7. The
    // systolic 126 comes out the same with or without the third reading.
    QCOMPARE(chart.means[lineIndex(ChartLine::EveningDiastolic)], std::optional(79.0));
    // Down to 70 for the target's 75, up to 160 above the highest reading.
    QCOMPARE(chart.axis, (tolvi::report::ValueAxis{70, 160, 10}));
}

void TestDoctorReport::labelsAreSpreadClearOfEachOther_data() {
    QTest::addColumn<QList<double>>("wanted");
    QTest::addColumn<QList<double>>("tops");
    // The height used is 20, so 0 and 20 just touch. Touching is no overlap and nothing moves.
    QTest::newRow("apart stay") << QList<double>{0, 20, 50} << QList<double>{0, 20, 50};
    // The middle of 10 and 14 is 12, and 2 and 22 have the same middle: one goes up by 8, the
    // other down by 8.
    QTest::newRow("two overlapping move alike") << QList<double>{10, 14} << QList<double>{2, 22};
    QTest::newRow("a crowd spreads around its middle")
        << QList<double>{30, 30, 30} << QList<double>{10, 30, 50};
    // The first two spread to -5 and 15, which reaches past 30, so all three become one block
    // around their mean 40/3. A top may turn negative; it is not held at 0.
    QTest::newRow("a block meets the next and they merge")
        << QList<double>{0, 10, 30} << QList<double>{-20.0 / 3, 40.0 / 3, 100.0 / 3};
}

void TestDoctorReport::labelsAreSpreadClearOfEachOther() {
    QFETCH(QList<double>, wanted);
    QFETCH(QList<double>, tops);
    const QList<double> spread = tolvi::report::spreadLabels(wanted, 20);
    // Must come before the loop, which indexes both lists by the length of one.
    QCOMPARE(spread.size(), tops.size());
    // Thirds have no exact double, so the tops are compared within a small tolerance.
    for (qsizetype i = 0; i < tops.size(); ++i)
        QVERIFY2(std::abs(spread[i] - tops[i]) < 1e-9, qPrintable(QString::number(spread[i])));
    // Steps of 2 would end at 26; the last day, 27, is labelled all the same. With 5 days the last
    // one falls on a step and appears once.
    QCOMPARE(tolvi::report::labelledDays(28, 2).last(), 27);
    QCOMPARE(tolvi::report::labelledDays(5, 2), (QList<int>{0, 2, 4}));
}

// The table of the last fourteen days: a value of 0 as "—", the evaluated days shaded.
void TestDoctorReport::dayTableMarksTheEvaluatedDays() {
    // Given out of order, and with most days empty: the table has to sort them and still show a
    // row for each day.
    const std::vector<tolvi::Measurement> readings{
        {u"母"_s, QDate(2025, 3, 30), tolvi::TimeOfDay::Morning, 140, 90, 0, QString()},
        {u"母"_s, QDate(2025, 3, 31), tolvi::TimeOfDay::Evening, 0, 0, 0, QString()},
        {u"母"_s, QDate(2025, 3, 25), tolvi::TimeOfDay::Morning, 138, 88, 70, QString()}};
    const tolvi::report::DoctorReport report = tolvi::report::makeDoctorReport(
        readings, u"母"_s, {QDate(2025, 3, 25), kLastDay}, Method::Japanese, kPrintedOn);

    const tolvi::report::ReportTable table = tolvi::report::dayTable(report);

    // Rows run from 03/18 to 03/31, so a day's row is its number less 18: the 25th is row 7, the
    // 31st row 13.
    QCOMPARE(table.rows.size(), 14);
    QCOMPARE(table.columns[1].group, u"朝"_s);
    QCOMPARE(table.columns[1].label, u"最高 mmHg"_s);
    QCOMPARE(table.columns[3].label, u"脈拍 拍/分"_s);
    QCOMPARE(table.shadedRows, (QList<int>{7, 8, 9, 10, 11, 12, 13}));
    // Column 0 is the date, 1 to 3 are the morning and 4 to 6 the evening.
    QCOMPARE(table.rows[7].mid(0, 4), (QStringList{u"2025/03/25"_s, u"138"_s, u"88"_s, u"70"_s}));
    QCOMPARE(table.rows[12].mid(0, 4), (QStringList{u"2025/03/30"_s, u"140"_s, u"90"_s, u"—"_s}));
    // A stored reading of three zeros shows as three dashes.
    QCOMPARE(table.rows[13].mid(4, 3), (QStringList{u"—"_s, u"—"_s, u"—"_s}));
}

// All readings 40 days old and one dated after the day printed: the report evaluates the
// latest seven days that hold readings and says so, and names the reading after today.
void TestDoctorReport::periodWithoutReadingsUsesTheLatestDays() {
    std::vector<tolvi::Measurement> readings{
        {u"母"_s, kPrintedOn.addDays(3), tolvi::TimeOfDay::Morning, 150, 95, 70, QString()}};
    // Ten days in a row, from 2025/02/11 to 02/20, of which only the latest seven may be used.
    for (int back = 40; back < 50; ++back)
        readings.push_back({u"母"_s, kPrintedOn.addDays(-back), tolvi::TimeOfDay::Morning, 134, 84,
                            70, QString()});
    const tolvi::evaluation::Period asked{kPrintedOn.addDays(-6), kPrintedOn};

    const tolvi::report::DoctorReport report =
        tolvi::report::makeDoctorReport(readings, u"母"_s, asked, Method::Japanese, kPrintedOn);

    // The period asked for is kept beside the one evaluated, since the note has to name both.
    QCOMPARE(report.emptyPeriodAsked, std::optional(asked));
    QCOMPARE(report.evaluation.period,
             (tolvi::evaluation::Period{QDate(2025, 2, 14), QDate(2025, 2, 20)}));
    QCOMPARE(report.evaluation.morning.days, 7);
    // The chart moves along and ends with the evaluated days, not with the day of printing.
    QCOMPARE(report.chart.span.last, QDate(2025, 2, 20));
    // Both notes, in this order. The reading of 04/04 is later than the ones chosen, but must not
    // count as the latest day with readings.
    QCOMPARE(tolvi::report::reportNotes(report),
             (QStringList{u"2025/03/26〜2025/04/01には測定値がないため、測定値のある最後の7日"
                          "(2025/02/14〜2025/02/20)で評価しています。"_s,
                          u"未来の日付の測定値が1件あり、評価に含めていません。"_s}));

    tolvi::test::DataFolder folder;
    const QString pdf = folder.file(u"old.pdf"_s);
    tolvi::report::saveDoctorReportPdf(report, pdf);
    const QString text = tolvi::test::pdfText(pdf).remove(u'\n');
    for (const QString& part : {u"測定値のある最後の7日"_s, u"未来の日付の測定値が1件"_s,
                                u"評価期間: 2025/02/14〜2025/02/20"_s})
        QVERIFY2(text.contains(part), qPrintable(part + u" missing from:\n"_s + text));
}

// A week of mornings with a typed 9999 and a -5 among them: the evaluation, its chart and its
// axis go without them, the note says how many were left out, and the day table still
// shows what is stored.
void TestDoctorReport::impossibleReadingsAreLeftOutAndNamed() {
    std::vector<tolvi::Measurement> readings;
    for (int back = 0; back < 7; ++back)
        readings.push_back(
            {u"母"_s, kLastDay.addDays(-back), tolvi::TimeOfDay::Morning, 132, 82, 70, QString()});
    // One value above and one below what is possible, both in the evening, so the mornings'
    // figures can be checked undisturbed.
    readings.push_back({u"母"_s, kLastDay, tolvi::TimeOfDay::Evening, 9999, 80, 70, QString()});
    readings.push_back(
        {u"母"_s, kLastDay.addDays(-1), tolvi::TimeOfDay::Evening, -5, 80, 70, QString()});
    const tolvi::evaluation::Period period{kLastDay.addDays(-6), kLastDay};

    const tolvi::report::DoctorReport report =
        tolvi::report::makeDoctorReport(readings, u"母"_s, period, Method::Japanese, kPrintedOn);

    QCOMPARE(report.evaluation.impossibleLeftOut, 2);
    QCOMPARE(report.evaluation.evening.readings, 0);
    // Means are held as whole tenths: 1320 is 132.0.
    QCOMPARE(report.evaluation.morning.systolic.meanTenths, 1320);
    using tolvi::report::ChartLine;
    QVERIFY(report.chart.lines[tolvi::report::lineIndex(ChartLine::EveningSystolic)].isEmpty());
    // A 9999 that got through would pull the axis far above this.
    QVERIFY(report.chart.axis.max <= 200);
    const QStringList notes = tolvi::report::reportNotes(report);
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes[0].startsWith(u"範囲外の 2 件を除きました"_s), qPrintable(notes[0]));
    const tolvi::report::ReportTable table = tolvi::report::dayTable(report);
    // The last row is 03/31 and column 4 its evening systolic value. The table shows what is
    // stored, even where the evaluation leaves it out.
    QCOMPARE(table.rows.last().mid(4, 1), QStringList{u"9999"_s});

    tolvi::test::DataFolder folder;
    const QString pdf = folder.file(u"impossible.pdf"_s);
    tolvi::report::saveDoctorReportPdf(report, pdf);
    QVERIFY(tolvi::test::pdfText(pdf).remove(u'\n').contains(u"範囲外の 2 件を除きました"_s));
}

void TestDoctorReport::fileThatCannotBeWrittenIsAnError() {
    Fixture data;
    const tolvi::report::DoctorReport report = tolvi::report::makeDoctorReport(
        data.table, u"母"_s, {QDate(2025, 3, 25), kLastDay}, Method::Japanese, kPrintedOn);

    try {
        // The folder 無い was never made, and saving must report that instead of making it or
        // staying silent.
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
    // Letter and landscape differ from what the report prints with, so a layout that was not put
    // back would show below.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);

    tolvi::report::printDoctorReport(report, printer);

    // The caller's printer has its old layout again, while the PDF below is A4: the change lasted
    // only for the printing.
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer.docName(), u"医師用レポート"_s);
    const QString info = tolvi::test::pdfInfo(pdf);
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+2\\n"_s)), qPrintable(info));
    QVERIFY2(info.contains(u"(A4)"_s), qPrintable(info));
}

void TestDoctorReport::noDefaultPrinterIsAnError() {
    // Can be tried only where no default printer is set; elsewhere the call would really print.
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

// Fonts, images and printing need a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestDoctorReport)
#include "test_doctor_report.moc"
