// The report of persons under treatment and not, read back from the written PDF: the order of
// the verdicts, the medicines with their days, the readings before and after a change with
// Welch's interval worked out here by hand with a printed t value, the months, the default
// period, the readings left out, and no text on the page smaller than 8 pt.
#include "data_folder.h"
#include "evaluation/home_bp_evaluation.h"
#include "pdf_tools.h"
#include "report/doctor_report.h"
#include "report/report_output.h"
#include "report/report_page.h"
#include "ui/program_font.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;
using tolvi::HealthEvent;
using tolvi::Measurement;
using tolvi::Medication;
using tolvi::TimeOfDay;

namespace {

const QDate kToday(2025, 6, 30);

QDate back(int days) {
    return kToday.addDays(-days);
}

// A spread that sums to 0 over any fourteen days in a row, the same on both sides of a
// change: its squares sum to 78, so each side's variance is 78 / 13 = 6.
const std::array<int, 14> kSpread{-4, 3, -2, 1, 0, 2, -3, 4, -1, 1, -2, 3, 0, -2};
int spreadOn(const QDate& day) {
    return kSpread[static_cast<std::size_t>(day.toJulianDay() % 14)];
}

// Mornings at `morning` over `diastolic` plus the spread, evenings 10/6 lower, on the days
// from `from` to `to`, both days back.
void addReadings(std::vector<Measurement>& readings, int from, int to, int morning, int diastolic) {
    for (int days = from; days >= to; --days) {
        const QDate day = back(days);
        const int spread = spreadOn(day);
        readings.push_back({u"父"_s, day, TimeOfDay::Morning, morning + spread, diastolic + spread,
                            70, QString()});
        readings.push_back({u"父"_s, day, TimeOfDay::Evening, morning - 10 + spread,
                            diastolic - 6 + spread, 68, QString()});
    }
}

// Student's t, 97.5th percentile for 26 degrees of freedom, from a printed table.
constexpr double kT26 = 2.056;

// The difference and its interval as the page writes them, worked out by hand: both sides
// have fourteen days and a variance of 6.
QString differenceText(int before, int after) {
    const double margin = kT26 * std::sqrt(6.0 / 14 + 6.0 / 14);
    const auto signedText = [](double value) {
        const QString text = QString::number(std::abs(value), 'f', 1);
        return (value < 0 ? u"-"_s : u"+"_s) + text;
    };
    return u"%1(%2〜%3)"_s.arg(signedText(after - before), signedText(after - before - margin),
                               signedText(after - before + margin));
}

struct Person {
    std::vector<Measurement> readings;
    tolvi::report::TreatmentRecord treatment;
};

Person person(const QString& kind) {
    Person p;
    if (kind == u"started") {
        // A year of readings; the medicine started 180 days ago, about 160/98 before and
        // 130/80 since.
        addReadings(p.readings, 371, 181, 160, 98);
        addReadings(p.readings, 180, 0, 130, 80);
        p.treatment.medicines = {{u"父"_s, u"アムロジピン"_s, u"5mg 朝1回"_s, back(180), {}}};
        p.treatment.events = {{u"父"_s, back(100), u"受診"_s}};
    } else if (kind == u"dose changed") {
        addReadings(p.readings, 60, 21, 138, 86);
        addReadings(p.readings, 20, 0, 126, 78);
        p.treatment.medicines = {{u"父"_s, u"アムロジピン"_s, u"5mg"_s, back(200), back(21)},
                                 {u"父"_s, u"アムロジピン"_s, u"2.5mg"_s, back(20), {}}};
    } else if (kind == u"stopped") {
        addReadings(p.readings, 60, 41, 125, 78);
        addReadings(p.readings, 40, 0, 142, 88);
        p.treatment.medicines = {{u"父"_s, u"ロサルタン"_s, u"50mg"_s, back(300), back(41)}};
    } else if (kind == u"untreated") {
        addReadings(p.readings, 40, 0, 128, 78);
    } else if (kind == u"mornings missed") {
        // Mornings of 140–144 missed on 4 of the last 10 days; evenings every day.
        const QList<std::pair<int, int>> mornings{{0, 142}, {2, 141}, {3, 143}, {5, 140},
                                                  {7, 144}, {9, 142}, {11, 141}};
        for (const auto& [days, systolic] : mornings)
            p.readings.push_back({u"父"_s, back(days), TimeOfDay::Morning, systolic, 87, 70, {}});
        for (int days = 0; days < 14; ++days)
            p.readings.push_back({u"父"_s, back(days), TimeOfDay::Evening, 120, 78, 66, {}});
    } else if (kind == u"impossible") {
        addReadings(p.readings, 13, 0, 128, 78);
        for (Measurement& reading : p.readings) {
            if (reading.date == back(2) && reading.timeOfDay == TimeOfDay::Evening) {
                reading.systolic = 999;
                reading.diastolic = 85;
            }
            if (reading.date == back(4) && reading.timeOfDay == TimeOfDay::Morning) {
                reading.systolic = 80;
                reading.diastolic = 120;
            }
        }
    }
    return p;
}

// One decimal, halves up, as a person with a calculator writes a mean.
QString meanText(const QList<int>& values) {
    double sum = 0;
    for (const int value : values)
        sum += value;
    return QString::number(std::floor(sum * 10.0 / values.size() + 0.5) / 10.0, 'f', 1);
}

// The row of the months' table for the month of `first`, worked out from the readings.
QString monthRow(const std::vector<Measurement>& readings, const QDate& first) {
    QString row = first.toString(u"yyyy/MM"_s);
    for (const TimeOfDay time : {TimeOfDay::Morning, TimeOfDay::Evening}) {
        QList<int> systolic;
        QList<int> diastolic;
        for (const Measurement& reading : readings)
            if (reading.timeOfDay == time && reading.date.year() == first.year() &&
                reading.date.month() == first.month()) {
                systolic << reading.systolic;
                diastolic << reading.diastolic;
            }
        row += meanText(systolic) + meanText(diastolic) + QString::number(systolic.size());
    }
    return row;
}

QString squeezed(QString text) {
    return text.remove(QRegularExpression(u"\\s"_s));
}

} // namespace

class TestTreatmentReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { tolvi::substituteProgramFonts(); }
    void personsOnThePage_data();
    void personsOnThePage();
    void longPeriodGetsAChartOfItsOwn_data();
    void longPeriodGetsAChartOfItsOwn();
    void longCommentsRunOnToAnotherPage();
};

// Each row: a person, what the page must say (in this order where `ordered`), and what it
// must not.
void TestTreatmentReport::personsOnThePage_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("ordered");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("medicine started 180 days ago")
        << u"started"_s
        << QStringList{u"治療中の降圧目標125/75mmHg未満(JSH2025):朝未達成、夜達成"_s,
                       u"治療中:アムロジピン5mg朝1回(2025/01/01から)"_s, u"参考朝の平均:"_s}
        << QStringList{u"服薬の変更の前後:2025/01/01アムロジピン5mg朝1回開始"_s,
                       u"変更前2024/12/18〜2024/12/31、変更後2025/01/08〜2025/01/21"_s,
                       u"朝最高血圧160.0(14日)130.0(14日)"_s + differenceText(160, 130),
                       u"朝最低血圧98.0(14日)80.0(14日)"_s + differenceText(98, 80),
                       u"夜最高血圧150.0(14日)120.0(14日)"_s + differenceText(150, 120),
                       // The months: one before the start, one after it.
                       monthRow(person(u"started"_s).readings, QDate(2024, 12, 1)),
                       monthRow(person(u"started"_s).readings, QDate(2025, 3, 1)),
                       u"アムロジピン5mg朝1回"_s, u"出来事1:2025/03/22受診"_s,
                       u"長期の推移:月ごとの平均(2024/07〜2025/06)"_s}
        << QStringList{u"降圧目標125/75mmHg未満(治療中の場合)"_s};
    QTest::newRow("dose change 20 days ago")
        << u"dose changed"_s
        << QStringList{u"治療中の降圧目標"_s, u"治療中:アムロジピン2.5mg(2025/06/10から)"_s,
                       u"参考"_s}
        << QStringList{u"服薬の変更の前後:2025/06/10アムロジピン用量変更(5mg→2.5mg)"_s,
                       u"変更前2025/05/27〜2025/06/09、変更後2025/06/17〜2025/06/30"_s,
                       u"朝最高血圧138.0(14日)126.0(14日)"_s + differenceText(138, 126)}
        << QStringList{u"治療中:アムロジピン5mg"_s};
    // Stopped before the period: no longer under treatment; the stop is still compared.
    QTest::newRow("medicine stopped")
        << u"stopped"_s << QStringList{u"朝の平均:Ⅰ度高血圧"_s, u"家庭高血圧:あり"_s}
        << QStringList{u"服薬の変更の前後:2025/05/21ロサルタン50mg中止"_s,
                       u"朝最高血圧125.0(14日)142.0(14日)"_s + differenceText(125, 142)}
        << QStringList{u"治療中:"_s, u"治療中の降圧目標"_s, u"参考朝"_s};
    QTest::newRow("untreated")
        << u"untreated"_s
        << QStringList{u"朝の平均:高値血圧"_s, u"夜の平均:正常高値血圧"_s, u"家庭高血圧:なし"_s}
        << QStringList{u"夜の平均:正常高値血圧家庭高血圧:なし朝夜差(ME差、最高血圧の朝−夜):+10.0mmHg"_s,
                       u"(7日間のうち7日測定)"_s}
        << QStringList{u"治療中:"_s, u"治療中の降圧目標"_s, u"服薬の変更の前後"_s};
    // The default period: the mornings reach back to their seventh.
    QTest::newRow("mornings missed on 4 of the last 10 days")
        << u"mornings missed"_s
        << QStringList{u"朝の平均:Ⅰ度高血圧"_s, u"早朝高血圧(朝のみ高い型):あり"_s,
                       u"朝夜差(ME差、最高血圧の朝−夜):+21.9mmHg(20mmHg以上で大きい)"_s}
        << QStringList{u"評価期間:2025/06/19〜2025/06/30(12日間)"_s,
                       u"朝2025/06/19〜2025/06/30、夜2025/06/24〜2025/06/30"_s,
                       u"朝:141.9/87.0mmHg、脈拍70.0拍/分(12日間のうち7日測定)"_s}
        << QStringList{u"判定できません"_s, u"7/12日"_s};
    QTest::newRow("impossible readings")
        << u"impossible"_s << QStringList{u"2025/06/26※1"_s, u"2025/06/28※2"_s, u"※1"_s}
        << QStringList{u"※12025/06/26朝80/120/70:最高血圧80が最低血圧120以下のため、評価から除きました"_s,
                       u"※22025/06/28夜999/85/68:最高血圧999が40〜300の範囲外のため、評価から除きました"_s}
        << QStringList{u"※3"_s};
}

void TestTreatmentReport::personsOnThePage() {
    QFETCH(QString, kind);
    QFETCH(QStringList, ordered);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const Person p = person(kind);
    const tolvi::evaluation::SeriesPeriods periods =
        tolvi::evaluation::defaultPeriods(p.readings, kToday);
    const tolvi::report::DoctorReport report = tolvi::report::makeDoctorReport(
        p.readings, u"父"_s, periods, tolvi::evaluation::Method::Japanese, kToday, p.treatment);
    tolvi::test::DataFolder folder;
    const QString pdf = folder.file(u"report.pdf"_s);

    tolvi::report::saveDoctorReportPdf(report, pdf);
    if (qEnvironmentVariableIsSet("TOLVI_KEEP_REPORT_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("TOLVI_KEEP_REPORT_PDF") + u'-' + kind + u".pdf"_s);

    const QString info = tolvi::test::pdfInfo(pdf);
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+2\\n"_s)), qPrintable(info));
    const QString text = squeezed(tolvi::test::pdfText(pdf));
    qsizetype at = 0;
    for (const QString& part : ordered) {
        const qsizetype found = text.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(part + u" missing or out of order in:\n"_s + text));
        at = found + part.size();
    }
    for (const QString& part : present)
        QVERIFY2(text.contains(part), qPrintable(part + u" missing from:\n"_s + text));
    for (const QString& part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part + u" found in:\n"_s + text));
    // The ME difference is said once.
    QCOMPARE(text.count(u"ME差"_s), 1);
    // Nothing on the page is set below 8 pt.
    const QList<tolvi::test::PdfWord> words = tolvi::test::pdfWords(pdf);
    QVERIFY(!words.isEmpty());
    int verdicts = 0;
    int summaries = 0;
    for (const tolvi::test::PdfWord& word : words) {
        const QString what = u"%1 at %2 pt"_s.arg(word.text).arg(word.height);
        QVERIFY2(word.height >= 8.0, qPrintable(what));
        // The verdicts at 11 pt or more, the summary's means at 10 pt or more.
        if (word.text.startsWith(u"家庭高血圧:"_s)) {
            QVERIFY2(word.height >= 11.0, qPrintable(what));
            ++verdicts;
        }
        if (word.text.contains(u"mmHg、脈拍"_s)) {
            QVERIFY2(word.height >= 10.0, qPrintable(what));
            ++summaries;
        }
    }
    QCOMPARE(verdicts, 1);
    QCOMPARE(summaries, 2);
}

// A chosen period longer than four weeks is charted whole, its months named under the axis;
// one that runs across the start of the medicine says so.
void TestTreatmentReport::longPeriodGetsAChartOfItsOwn_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("across");
    QTest::newRow("120 days, after the start")
        << 120 << u"120日間のグラフ(2025/03/03〜2025/06/30)"_s << false;
    QTest::newRow("a year, across the start")
        << 372 << u"372日間のグラフ(2024/06/24〜2025/06/30)"_s << true;
}

void TestTreatmentReport::longPeriodGetsAChartOfItsOwn() {
    QFETCH(int, days);
    QFETCH(QString, heading);
    QFETCH(bool, across);
    const Person p = person(u"started"_s);
    const tolvi::evaluation::Period period{back(days - 1), kToday};
    const tolvi::report::DoctorReport report = tolvi::report::makeDoctorReport(
        p.readings, u"父"_s, tolvi::evaluation::SeriesPeriods::whole(period),
        tolvi::evaluation::Method::Japanese, kToday, p.treatment);
    QCOMPARE(report.chart.span, period);
    QVERIFY(report.chart.monthLabels);
    QCOMPARE(report.chart.bands.size(), std::size_t(1));
    QCOMPARE(report.chart.marks.size(), std::size_t(1));
    tolvi::test::DataFolder folder;
    const QString pdf = folder.file(u"long.pdf"_s);
    tolvi::report::saveDoctorReportPdf(report, pdf);
    const QString text = squeezed(tolvi::test::pdfText(pdf));
    QVERIFY2(text.contains(heading), qPrintable(text));
    QCOMPARE(
        text.contains(
            u"この期間の平均は服薬の変更(2025/01/01アムロジピン5mg朝1回開始)の前と後をまたいでいます。"_s),
        across);
}

// Every morning and evening of the fortnight with a comment as long as the entry dialog
// takes: each is printed whole, the day table runs on to a third page under its header, and
// the long view follows on a fourth.
void TestTreatmentReport::longCommentsRunOnToAnotherPage() {
    Person p = person(u"untreated"_s);
    for (Measurement& reading : p.readings)
        reading.comment =
            u"%1 %2: 起床後すぐ、排尿後、座って一分待ってから測定。昨夜は遅くまで起きていて"
            "睡眠は五時間ほど。朝食前、服薬前。少し頭が重い。記録の終わり"_s.arg(
                reading.date.toString(tolvi::kDateFormat),
                reading.timeOfDay == TimeOfDay::Morning ? u"朝"_s : u"夜"_s);
    const tolvi::report::DoctorReport report = tolvi::report::makeDoctorReport(
        p.readings, u"父"_s, tolvi::evaluation::defaultPeriods(p.readings, kToday),
        tolvi::evaluation::Method::Japanese, kToday, {});
    QCOMPARE(tolvi::report::doctorReportPageCount(report), 4);
    tolvi::test::DataFolder folder;
    const QString pdf = folder.file(u"comments.pdf"_s);

    tolvi::report::saveDoctorReportPdf(report, pdf);
    if (qEnvironmentVariableIsSet("TOLVI_KEEP_REPORT_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("TOLVI_KEEP_REPORT_PDF") + u"-comments.pdf"_s);

    QVERIFY2(tolvi::test::pdfInfo(pdf).contains(QRegularExpression(u"Pages:\\s+4\\n"_s)),
             qPrintable(tolvi::test::pdfInfo(pdf)));
    const QString text = squeezed(tolvi::test::pdfText(pdf));
    for (int days = 0; days < 14; ++days)
        for (const QString& time : {u"朝"_s, u"夜"_s}) {
            const QString comment =
                u"%1:%2%3:起床後すぐ"_s.arg(time, back(days).toString(tolvi::kDateFormat), time);
            QVERIFY2(text.contains(comment), qPrintable(comment + u" missing from:\n"_s + text));
        }
    QCOMPARE(text.count(u"記録の終わり"_s), 28);
    QCOMPARE(text.count(u"コメント"_s), 2);
    QVERIFY(text.contains(u"作成日:2025/06/30(3/4)"_s));
}

QTEST_MAIN(TestTreatmentReport)
#include "test_treatment_report.moc"
