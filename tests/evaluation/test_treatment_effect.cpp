// The readings around a change of treatment: the changes found in the medicines, the means
// before and after with their days, Welch's interval against values worked out here by
// hand with a printed t table, and the months of the long view.
#include "evaluation/evaluation_texts.h"
#include "evaluation/monthly_means.h"
#include "evaluation/student_t.h"
#include "evaluation/treatment_effect.h"

#include <QTest>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;
using namespace tolvi::evaluation;
using tolvi::HealthEvent;
using tolvi::Measurement;
using tolvi::Medication;
using tolvi::TimeOfDay;

namespace {

const QDate kToday(2025, 6, 30);

QDate back(int days) {
    return kToday.addDays(-days);
}

// Deviations that sum to 0 over fourteen days: the same spread on either side of a change.
const std::array<int, 14> kSpread{-4, 3, -2, 1, 0, 2, -3, 4, -1, 1, -2, 3, 0, -2};

// Readings of one time of day on the days from `first` on, the value plus the spread.
void addDays(std::vector<Measurement>& readings, const QDate& first, int count, TimeOfDay time,
             int systolic, int diastolic) {
    for (int i = 0; i < count; ++i) {
        const int spread = kSpread[std::size_t(i) % kSpread.size()];
        readings.push_back({u"父"_s, first.addDays(i), time, systolic + spread, diastolic + spread,
                            70, QString()});
    }
}

struct HandSums {
    double mean;
    double variance;
    int count;
};

HandSums byHand(const std::vector<int>& values) {
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    double squares = 0.0;
    for (const int value : values)
        squares += (value - mean) * (value - mean);
    return {mean, squares / (values.size() - 1), int(values.size())};
}

// Student's t, 97.5th percentile, from a printed table.
double tabulatedT(int degreesOfFreedom) {
    static const std::map<int, double> table{{1, 12.706}, {2, 4.303},  {5, 2.571},  {10, 2.228},
                                             {12, 2.179}, {17, 2.110}, {18, 2.101}, {26, 2.056},
                                             {30, 2.042}, {120, 1.980}};
    return table.at(degreesOfFreedom);
}

} // namespace

class TestTreatmentEffect : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tQuantileMatchesTheTable_data();
    void tQuantileMatchesTheTable();
    void tQuantileBetweenWholeDegreesOfFreedom();
    void incompleteBetaAtKnownValues();
    void changesFoundInTheMedicines();
    void beforeAndAfterAChange_data();
    void beforeAndAfterAChange();
    void unequalSpreadsUseWelchsDegreesOfFreedom();
    void sideWithTooFewDaysIsNotJudged();
    void monthsOfTheLastYear();
};

void TestTreatmentEffect::tQuantileMatchesTheTable_data() {
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("degreesOfFreedom");
    QTest::addColumn<double>("t");
    for (const int df : {1, 2, 5, 10, 12, 17, 26, 30, 120})
        QTest::addRow("97.5%%, %d", df) << 0.975 << double(df) << tabulatedT(df);
    QTest::newRow("95%, 1") << 0.95 << 1.0 << 6.314;
    QTest::newRow("95%, 10") << 0.95 << 10.0 << 1.812;
    QTest::newRow("99.5%, 4") << 0.995 << 4.0 << 4.604;
    QTest::newRow("2.5%, 10: the lower tail") << 0.025 << 10.0 << -2.228;
    QTest::newRow("a very large df is the normal's") << 0.975 << 1e7 << 1.960;
}

void TestTreatmentEffect::tQuantileMatchesTheTable() {
    QFETCH(double, p);
    QFETCH(double, degreesOfFreedom);
    QFETCH(double, t);
    const double computed = studentTQuantile(p, degreesOfFreedom);
    QVERIFY2(std::abs(computed - t) < 0.0006, qPrintable(QString::number(computed, 'f', 6)));
    QVERIFY(std::abs(studentTDistribution(computed, degreesOfFreedom) - p) < 1e-9);
}

// Welch's degrees of freedom are seldom whole: the quantile between two whole ones lies
// between theirs.
void TestTreatmentEffect::tQuantileBetweenWholeDegreesOfFreedom() {
    const double between = studentTQuantile(0.975, 17.5);
    QVERIFY2(between < tabulatedT(17) && between > tabulatedT(18),
             qPrintable(QString::number(between, 'f', 4)));
    QVERIFY_THROWS_EXCEPTION(std::domain_error, studentTQuantile(1.0, 5));
    QVERIFY_THROWS_EXCEPTION(std::domain_error, studentTQuantile(0.5, 0));
}

void TestTreatmentEffect::incompleteBetaAtKnownValues() {
    // I_x(1, 1) = x; I_0.5(2, 3) = 11/16; I_0.3(2, 2) = 3(0.09) - 2(0.027) = 0.216.
    QVERIFY(std::abs(incompleteBeta(0.42, 1, 1) - 0.42) < 1e-12);
    QVERIFY(std::abs(incompleteBeta(0.5, 2, 3) - 0.6875) < 1e-12);
    QVERIFY(std::abs(incompleteBeta(0.3, 2, 2) - 0.216) < 1e-12);
    QCOMPARE(incompleteBeta(0.0, 3, 4), 0.0);
    QCOMPARE(incompleteBeta(1.0, 3, 4), 1.0);
    QVERIFY_THROWS_EXCEPTION(std::domain_error, incompleteBeta(1.5, 1, 1));
}

// A start 180 days ago; a dose change 20 days ago stored as a stop and a start the next
// day; a medicine stopped 30 days ago; a stop still to come; an event.
void TestTreatmentEffect::changesFoundInTheMedicines() {
    const std::vector<Medication> medicines{
        {u"父"_s, u"アムロジピン"_s, u"5mg 朝1回"_s, back(180), back(21)},
        {u"父"_s, u"アムロジピン"_s, u"2.5mg 朝1回"_s, back(20), std::nullopt},
        {u"父"_s, u"テルミサルタン"_s, u"20mg"_s, back(90), back(31)},
        {u"父"_s, u"ドキサゾシン"_s, u"1mg"_s, back(10), kToday.addDays(5)}};
    const std::vector<HealthEvent> events{{u"父"_s, back(60), u"減塩を始めた"_s},
                                          {u"父"_s, kToday.addDays(3), u"受診"_s}};

    const std::vector<TreatmentChange> changes = treatmentChanges(medicines, events, kToday);

    const std::vector<TreatmentChange> expected{
        {back(10), ChangeKind::Start, u"ドキサゾシン"_s, u"1mg"_s, {}},
        {back(20), ChangeKind::DoseChange, u"アムロジピン"_s, u"2.5mg 朝1回"_s, u"5mg 朝1回"_s},
        {back(30), ChangeKind::Stop, u"テルミサルタン"_s, u"20mg"_s, {}},
        {back(60), ChangeKind::Event, u"減塩を始めた"_s, {}, {}},
        {back(90), ChangeKind::Start, u"テルミサルタン"_s, u"20mg"_s, {}},
        {back(180), ChangeKind::Start, u"アムロジピン"_s, u"5mg 朝1回"_s, {}}};
    QCOMPARE(changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(changes[i] == expected[i], qPrintable(changeText(changes[i])));
    QCOMPARE(changeText(changes[1]),
             u"2025/06/10 アムロジピン 用量変更(5mg 朝1回 → 2.5mg 朝1回)"_s);
    QCOMPARE(medicationChanges(medicines, kToday).size(), std::size_t(5));
    QCOMPARE(medicinesDuring(medicines, {back(6), kToday}).size(), std::size_t(2));
}

// Persons around a change: fourteen days either side of it, the first seven after it left
// out; the same spread on both sides, so Welch's degrees of freedom are 2(14 − 1) = 26.
void TestTreatmentEffect::beforeAndAfterAChange_data() {
    QTest::addColumn<int>("changeBack");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("start 180 days ago, 160 before, 130 after") << 180 << 160 << 130;
    QTest::newRow("dose change 20 days ago") << 20 << 138 << 126;
    QTest::newRow("a stop: pressures rise again") << 60 << 124 << 141;
}

void TestTreatmentEffect::beforeAndAfterAChange() {
    QFETCH(int, changeBack);
    QFETCH(int, before);
    QFETCH(int, after);
    const QDate changed = back(changeBack);
    std::vector<Measurement> readings;
    addDays(readings, changed.addDays(-14), 14, TimeOfDay::Morning, before, before - 60);
    // The settling week holds readings that must not count.
    addDays(readings, changed, 7, TimeOfDay::Morning, 200, 120);
    addDays(readings, changed.addDays(7), 14, TimeOfDay::Morning, after, after - 50);
    addDays(readings, changed.addDays(-14), 14, TimeOfDay::Evening, before - 10, before - 70);
    addDays(readings, changed.addDays(7), 14, TimeOfDay::Evening, after - 10, after - 60);

    const BeforeAfter result =
        compareAround(readings, {changed, ChangeKind::Start, u"薬"_s, {}, {}}, kToday);

    QCOMPARE(result.before, (Period{changed.addDays(-14), changed.addDays(-1)}));
    QCOMPARE(result.after, std::optional(Period{changed.addDays(7), changed.addDays(20)}));
    // By hand: the spread sums to 0, so the means are the values; its squares sum to 78.
    const double variance = 78.0 / 13.0;
    const double margin = tabulatedT(26) * std::sqrt(variance / 14 + variance / 14);
    for (const SeriesComparison* series : {&result.morning, &result.evening}) {
        QCOMPARE(series->beforeDays, 14);
        QCOMPARE(series->afterDays, 14);
        QVERIFY(series->comparable());
        const MeanDifference& d = *series->systolic.difference;
        QVERIFY(std::abs(d.difference - (after - before)) < 1e-9);
        QVERIFY(std::abs(d.degreesOfFreedom - 26.0) < 1e-9);
        QVERIFY2(std::abs(d.low - (after - before - margin)) < 0.002,
                 qPrintable(QString::number(d.low)));
        QVERIFY(std::abs(d.high - (after - before + margin)) < 0.002);
    }
    QCOMPARE(result.morning.systolic.before.meanTenths, before * 10);
    QCOMPARE(result.morning.systolic.after.meanTenths, after * 10);
    QCOMPARE(result.morning.diastolic.after.meanTenths, (after - 50) * 10);
    // The table as the window and the page show it.
    const FigureTable table = comparisonTable(result);
    QCOMPARE(table.rows[0][0], u"朝 最高血圧"_s);
    QCOMPARE(table.rows[0][1], u"%1.0(14日)"_s.arg(before));
    QCOMPARE(table.rows[0][2], u"%1.0(14日)"_s.arg(after));
    const auto signedTenths = [](double value) {
        const QString text = QString::number(std::round(value * 10) / 10, 'f', 1);
        return value > 0 ? u"+"_s + text : text;
    };
    QCOMPARE(table.rows[0][3], u"%1(%2〜%3)"_s.arg(signedTenths(after - before),
                                                   signedTenths(after - before - margin),
                                                   signedTenths(after - before + margin)));
}

// Fourteen mornings of a wide spread before, ten of a narrow one after.
void TestTreatmentEffect::unequalSpreadsUseWelchsDegreesOfFreedom() {
    const std::vector<int> before{150, 162, 148, 171, 139, 158, 166,
                                  145, 152, 170, 141, 160, 155, 149};
    const std::vector<int> after{131, 133, 130, 134, 132, 129, 133, 131, 132, 130};
    const HandSums b = byHand(before);
    const HandSums a = byHand(after);
    const double vb = b.variance / b.count;
    const double va = a.variance / a.count;
    const double df = (va + vb) * (va + vb) / (va * va / (a.count - 1) + vb * vb / (b.count - 1));
    QVERIFY2(df > 13.0 && df < 14.0, qPrintable(QString::number(df)));

    const MeanDifference d = *welchDifference(before, after);

    QVERIFY(std::abs(d.degreesOfFreedom - df) < 1e-9);
    QVERIFY(std::abs(d.difference - (a.mean - b.mean)) < 1e-9);
    // The printed table's 13 and 14 (2.160, 2.145) hold the quantile between them.
    const double margin = (d.high - d.low) / 2 / std::sqrt(va + vb);
    QVERIFY2(margin < 2.160 && margin > 2.145, qPrintable(QString::number(margin, 'f', 4)));
    QVERIFY(!welchDifference({140}, after));
}

void TestTreatmentEffect::sideWithTooFewDaysIsNotJudged() {
    // A start 10 days ago: three days after the settling week; mornings only before it.
    const QDate changed = back(10);
    std::vector<Measurement> readings;
    addDays(readings, changed.addDays(-14), 14, TimeOfDay::Morning, 150, 90);
    addDays(readings, changed.addDays(7), 4, TimeOfDay::Morning, 130, 80);
    const BeforeAfter result =
        compareAround(readings, {changed, ChangeKind::Start, u"薬"_s, {}, {}}, kToday);
    QCOMPARE(result.after, std::optional(Period{changed.addDays(7), kToday}));
    QCOMPARE(result.morning.afterDays, 4);
    QVERIFY(!result.morning.comparable());
    const FigureTable table = comparisonTable(result);
    QCOMPARE(table.rows[0][3], u"判定できません(変更後の朝は4日。5日以上必要です)"_s);
    QCOMPARE(table.rows[2][3],
             u"判定できません(変更前の夜は0日、変更後の夜は0日。5日以上必要です)"_s);
    QCOMPARE(table.rows[2][1], u"—(0日)"_s);

    // A change three days ago: nothing after it yet.
    const BeforeAfter fresh =
        compareAround(readings, {back(3), ChangeKind::Start, u"薬"_s, {}, {}}, kToday);
    QVERIFY(!fresh.after);
    QVERIFY(comparisonTable(fresh).rows[0][3].contains(u"変更後の期間はまだ始まっていません"_s));
}

// A year of readings: each month's mornings at 120 + the month, evenings 10 lower; March
// without readings; readings after the last day take no part.
void TestTreatmentEffect::monthsOfTheLastYear() {
    std::vector<Measurement> readings;
    for (QDate day(2024, 6, 1); day <= QDate(2025, 7, 10); day = day.addDays(1)) {
        if (day.month() == 3)
            continue;
        const int value = 120 + day.month();
        readings.push_back({u"父"_s, day, TimeOfDay::Morning, value, 80, 70, QString()});
        // Evenings on every other day only, with 10 lower.
        if (day.day() % 2 == 1)
            readings.push_back({u"父"_s, day, TimeOfDay::Evening, value - 10, 75, 70, QString()});
    }
    const std::vector<MonthlyMeans> months = monthlyMeans(readings, QDate(2025, 6, 15));

    QCOMPARE(months.size(), std::size_t(12));
    QCOMPARE(months.front().month, QDate(2024, 7, 1));
    QCOMPARE(months.back().month, QDate(2025, 6, 1));
    QCOMPARE(longViewSpan(QDate(2025, 6, 15)), (Period{QDate(2024, 7, 1), QDate(2025, 6, 30)}));
    for (const MonthlyMeans& month : months) {
        const int lastDay = month.month == QDate(2025, 6, 1) ? 15 : month.month.daysInMonth();
        if (month.month.month() == 3) {
            QCOMPARE(month.morning.days, 0);
            continue;
        }
        QCOMPARE(month.morning.days, lastDay);
        QCOMPARE(month.evening.days, (lastDay + 1) / 2);
        QCOMPARE(month.morning.systolic.meanTenths, (120 + month.month.month()) * 10);
        QCOMPARE(month.evening.systolic.meanTenths, (110 + month.month.month()) * 10);
    }
    const FigureTable table = monthlyTable(months);
    QCOMPARE(table.rows.size(), 12);
    QCOMPARE(table.rows[8],
             (QStringList{u"2025/03"_s, u"—"_s, u"—"_s, u"0"_s, u"—"_s, u"—"_s, u"0"_s}));
    QCOMPARE(table.rows[11], (QStringList{u"2025/06"_s, u"126.0"_s, u"80.0"_s, u"15"_s, u"116.0"_s,
                                          u"75.0"_s, u"8"_s}));
}

QTEST_GUILESS_MAIN(TestTreatmentEffect)
#include "test_treatment_effect.moc"
