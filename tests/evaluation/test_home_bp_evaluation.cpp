// Home blood-pressure evaluation: the guideline's categories at every edge, the verdicts
// drawn from the morning and evening means, the figures, the default period and the
// European method.
#include "data_folder.h"
#include "evaluation/evaluation_texts.h"
#include "evaluation/home_bp_evaluation.h"
#include "readings.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvi::evaluation;
using tolvi::Measurement;

// Checks the evaluation of home blood pressure readings against fixed expectations, most of them
// as tables of rows. Readings written as compact text become a vector of Measurement, which goes
// with a period and a method into evaluate(); the verdicts, figures and Japanese sentences of the
// result are then compared. One test goes through a database table instead, and others ask for the
// default period first and evaluate over that. Dates are counted back from one fixed day, so the
// outcome does not depend on the clock. QtTest runs a slot ending in _data before its namesake,
// and the metatype declared here lets Verdict be a column of such a table.
Q_DECLARE_METATYPE(Verdict)

namespace {

// Expected sentences hold dates worked out from this day, such as 2025/02/19 for 40 days back, so
// moving it means rewriting them.
const QDate kToday(2025, 3, 31);

// Readings written "day:code:systolic/diastolic/pulse", days counted back from kToday
// (0 is today), codes m (morning), e (evening) or a number. "x5" after a reading repeats it
// on the days before it: "0:m:135/80/70x5" is five mornings, today and the four days before.
std::vector<Measurement> readings(const QString& text) {
    // The result keeps the order of the text, not of the dates, and empty text gives an empty
    // vector. An item needs both colons and a slash, since its parts are indexed without a check.
    // A missing pulse becomes 0, which stands for not measured, and a negative day lies after
    // today: "-1" is tomorrow.
    std::vector<Measurement> result;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList repeat = item.split(u'x');
        const QStringList parts = repeat[0].split(u':');
        const QStringList values = parts[2].split(u'/');
        const int times = repeat.size() > 1 ? repeat[1].toInt() : 1;
        // Codes other than m and e are numbers as the table stores them, so a row can also hold a
        // reading that is neither morning nor evening.
        const tolvi::TimeOfDay code = parts[1] == u"m"_s ? tolvi::TimeOfDay::Morning
                                      : parts[1] == u"e"_s
                                          ? tolvi::TimeOfDay::Evening
                                          : tolvi::timeOfDayOfStoredCode(parts[1].toInt());
        // A repeat runs backwards from the day written: "2:m:140/90x2" gives the mornings 2 and 3
        // days back.
        for (int i = 0; i < times; ++i)
            result.push_back({u"母"_s, kToday.addDays(-parts[0].toInt() - i), code,
                              values[0].toInt(), values[1].toInt(), values.value(2).toInt(),
                              QString()});
    }
    return result;
}

// Both ends count, so 27 days back to today makes 28 days, the number that the expected summaries
// give as 28日間.
const Period kFourWeeks{kToday.addDays(-27), kToday};

// Folds the category and the isolated systolic flag into one string, so that a single column of a
// row can check both, and a missing category is compared as "none" rather than dereferenced.
QString categoryText(const SeriesAssessment& assessment) {
    if (!assessment.category)
        return u"none"_s;
    return categoryName(*assessment.category) +
           (assessment.isolatedSystolic ? u"+孤立性"_s : QString());
}

} // namespace

// The slots are private so that QtTest finds them through the meta-object. A slot with a _data
// partner is called once for each row, the others once. No state is kept in the object, so the
// tests do not depend on their order.
class TestHomeBpEvaluation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void categoryAtEveryEdge_data();
    void categoryAtEveryEdge();
    void verdictsFromMorningAndEvening_data();
    void verdictsFromMorningAndEvening();
    void figuresOfEachSeries();
    void readsOnePersonFromTheTable();
    void defaultPeriod_data();
    void defaultPeriod();
    void defaultPeriodKeepsAMorningHypertensionInView();
    void europeanMethod_data();
    void europeanMethod();
    void wordsForTheUser_data();
    void wordsForTheUser();
    void methodNamesTheGuidelines();
    void europeanMethodCountsSingleReadings_data();
    void europeanMethodCountsSingleReadings();
    void periodWithoutReadings_data();
    void periodWithoutReadings();
    void impossibleReadingsLeftOut_data();
    void impossibleReadingsLeftOut();
    void mistypedReadingNoLongerDrivesTheCategory();
};

// Five or more mornings of the given readings; the category of their mean.
void TestHomeBpEvaluation::categoryAtEveryEdge_data() {
    // QFETCH looks a column up by its name and type, so both must match the variable fetched in
    // the test slot.
    QTest::addColumn<QString>("mornings");
    QTest::addColumn<QString>("category");

    // Five days is the fewest that gets a category, so x5 lets a row's pressures be the mean
    // itself, with no rounding involved.
    QTest::newRow("114/74 normal") << u"0:m:114/74x5"_s << u"正常血圧"_s;
    QTest::newRow("115/74 high normal") << u"0:m:115/74x5"_s << u"正常高値血圧"_s;
    QTest::newRow("124/74 high normal") << u"0:m:124/74x5"_s << u"正常高値血圧"_s;
    QTest::newRow("125/74 elevated") << u"0:m:125/74x5"_s << u"高値血圧"_s;
    // Normal and high normal share the same diastolic limit, below 75. A diastolic of 75 therefore
    // goes straight to elevated, although the systolic of 114 is still normal.
    QTest::newRow("114/75 elevated by diastolic") << u"0:m:114/75x5"_s << u"高値血圧"_s;
    QTest::newRow("134/84 elevated") << u"0:m:134/84x5"_s << u"高値血圧"_s;
    // Isolated means a systolic mean of 135 or more with a diastolic mean below 85. The next row,
    // 134/85, reaches the same grade through its diastolic value and so has no such mark.
    QTest::newRow("135/84 grade 1, isolated") << u"0:m:135/84x5"_s << u"Ⅰ度高血圧+孤立性"_s;
    QTest::newRow("134/85 grade 1") << u"0:m:134/85x5"_s << u"Ⅰ度高血圧"_s;
    QTest::newRow("144/89 grade 1") << u"0:m:144/89x5"_s << u"Ⅰ度高血圧"_s;
    QTest::newRow("145/84 grade 2, isolated") << u"0:m:145/84x5"_s << u"Ⅱ度高血圧+孤立性"_s;
    QTest::newRow("120/90 grade 2") << u"0:m:120/90x5"_s << u"Ⅱ度高血圧"_s;
    QTest::newRow("159/99 grade 2") << u"0:m:159/99x5"_s << u"Ⅱ度高血圧"_s;
    QTest::newRow("160/80 grade 3, isolated") << u"0:m:160/80x5"_s << u"Ⅲ度高血圧+孤立性"_s;
    QTest::newRow("120/100 grade 3") << u"0:m:120/100x5"_s << u"Ⅲ度高血圧"_s;
    QTest::newRow("160/100 grade 3") << u"0:m:160/100x5"_s << u"Ⅲ度高血圧"_s;
    // Systolic 150 alone is grade 2 and diastolic 76 alone is elevated; the higher grade is taken,
    // and 76 being below 85 also makes it isolated.
    QTest::newRow("higher of the two wins") << u"0:m:150/76x5"_s << u"Ⅱ度高血圧+孤立性"_s;
    // Means: 134.8 stays below 135; 2699 / 20 = 134.95 shows as 135.0 and is classified so.
    QTest::newRow("mean 134.8") << u"0:m:134/80x1 1:m:135/80x4"_s << u"高値血圧"_s;
    QTest::newRow("mean 134.95 rounds up")
        << u"0:m:134/80x1 1:m:135/80x19"_s << u"Ⅰ度高血圧+孤立性"_s;
    // (74 + 9 × 75) / 10 = 74.9, which stays below 75, so the systolic 120 decides and the result
    // is high normal.
    QTest::newRow("mean 74.9 diastolic") << u"0:m:120/74x1 1:m:120/75x9"_s << u"正常高値血圧"_s;
    QTest::newRow("4 days not classified") << u"0:m:170/110x4"_s << u"none"_s;
    QTest::newRow("5 days classified") << u"0:m:170/110x5"_s << u"Ⅲ度高血圧"_s;
    // Readings lie on seven days, but the three of 0/0 do not count as days measured, which leaves
    // four and therefore no category.
    QTest::newRow("zero pressures are no readings") << u"0:m:140/90x4 4:m:0/0x3"_s << u"none"_s;
    QTest::newRow("other codes are no mornings") << u"0:m:140/90x4 0:5:140/90x3"_s << u"none"_s;
}

void TestHomeBpEvaluation::categoryAtEveryEdge() {
    QFETCH(QString, mornings);
    QFETCH(QString, category);

    const Evaluation result = evaluate(readings(mornings), kFourWeeks, Method::Japanese);

    QCOMPARE(categoryText(result.morningAssessment), category);
    // No row holds an evening reading, so an evening category here would mean that mornings or
    // other codes had leaked into the evening series.
    QCOMPARE(categoryText(result.eveningAssessment), u"none"_s);
}

namespace {

// Morning hypertension: "yes", "morning only" (the evening mean classified and below the
// threshold) or "no".
QString morningText(const Evaluation& result) {
    // Asked first, because the morning-only type is the narrower answer: a result with both flags
    // set reads "morning only", not "yes".
    if (result.morningOnlyType)
        return u"morning only"_s;
    return result.morningHypertension ? u"yes"_s : u"no"_s;
}

} // namespace

void TestHomeBpEvaluation::verdictsFromMorningAndEvening_data() {
    QTest::addColumn<QString>("readings");
    QTest::addColumn<Verdict>("homeHypertension");
    QTest::addColumn<Verdict>("targetMet");
    QTest::addColumn<QString>("morningHypertension");
    QTest::addColumn<bool>("largeDifference");

    QTest::newRow("both at target")
        << u"0:m:124/74x5 0:e:120/70x5"_s << Verdict::No << Verdict::Yes << u"no"_s << false;
    // The target of below 125/75 is stricter than the hypertension threshold of 135/85, so a mean
    // between them gives no hypertension and yet a missed target.
    QTest::newRow("morning 125 misses target")
        << u"0:m:125/74x5 0:e:120/70x5"_s << Verdict::No << Verdict::No << u"no"_s << false;
    // One value of one series is enough to miss the target: the mornings are at 120/70 and the
    // evening systolic is fine, but the evening diastolic of 75 is not below 75.
    QTest::newRow("evening 75 misses target")
        << u"0:m:120/70x5 0:e:120/75x5"_s << Verdict::No << Verdict::No << u"no"_s << false;
    QTest::newRow("both 134/84") << u"0:m:134/84x5 0:e:134/84x5"_s << Verdict::No << Verdict::No
                                 << u"no"_s << false;
    QTest::newRow("morning 135 only") << u"0:m:135/80x5 0:e:120/70x5"_s << Verdict::Yes
                                      << Verdict::No << u"morning only"_s << false;
    QTest::newRow("morning 85 only") << u"0:m:120/85x5 0:e:120/70x5"_s << Verdict::Yes
                                     << Verdict::No << u"morning only"_s << false;
    // High evenings make home hypertension by themselves, but they say nothing about the mornings,
    // so morning hypertension stays "no".
    QTest::newRow("evening high only")
        << u"0:m:120/70x5 0:e:140/90x5"_s << Verdict::Yes << Verdict::No << u"no"_s << false;
    QTest::newRow("both high") << u"0:m:140/90x5 0:e:140/90x5"_s << Verdict::Yes << Verdict::No
                               << u"yes"_s << false;
    // Both high, mornings far higher: morning hypertension, not of the morning-only type.
    QTest::newRow("165/102 mornings, 138/84 evenings")
        << u"0:m:165/102x7 0:e:138/84x7"_s << Verdict::Yes << Verdict::No << u"yes"_s << true;
    // One classified series at or above the threshold settles the verdicts, whatever the missing
    // evenings might have shown. It is not called morning-only, because that needs an evening mean
    // known to be below the threshold.
    QTest::newRow("7 mornings at 142/88, no evenings")
        << u"0:m:142/88x7"_s << Verdict::Yes << Verdict::No << u"yes"_s << false;
    // The reverse of the row before: a low morning mean cannot rule out high evenings, so without
    // evenings both verdicts stay open.
    QTest::newRow("only mornings, low")
        << u"0:m:120/70x5"_s << Verdict::Undetermined << Verdict::Undetermined << u"no"_s << false;
    // Four days are too few for the high mornings to count, and the low evenings alone cannot
    // answer No, so the verdicts stay open rather than turning out as No or Yes.
    QTest::newRow("4 high mornings not counted")
        << u"0:m:150/95x4 0:e:120/70x5"_s << Verdict::Undetermined << Verdict::Undetermined
        << u"no"_s << false;
    // The mornings suffice for Yes, but four evenings are not classified, so the type is plain
    // morning hypertension although their mean is low.
    QTest::newRow("4 low evenings, high mornings")
        << u"0:m:150/95x5 0:e:120/70x4"_s << Verdict::Yes << Verdict::No << u"yes"_s << false;
    // The morning-evening difference: 20.0 is large, 19.9 is not, and a series of four days
    // gives no verdict.
    QTest::newRow("difference 20.0") << u"0:m:140/80x5 0:e:120/70x5"_s << Verdict::Yes
                                     << Verdict::No << u"morning only"_s << true;
    // Mornings (9 × 140 + 139) / 10 = 139.9 against evenings of 120.0. The lone 139 lies 9 days
    // back, right after the nine repeats, so that no day holds two mornings.
    QTest::newRow("difference 19.9") << u"0:m:140/80x9 9:m:139/80 0:e:120/70x10"_s << Verdict::Yes
                                     << Verdict::No << u"morning only"_s << false;
    // The means are 30 apart, well over the limit of 20, but the evenings have four days and the
    // flag stays false.
    QTest::newRow("difference of four evenings")
        << u"0:m:150/80x5 0:e:120/70x4"_s << Verdict::Yes << Verdict::No << u"yes"_s << false;
    QTest::newRow("empty period") << QString() << Verdict::Undetermined << Verdict::Undetermined
                                  << u"no"_s << false;
    // A systolic of 0 is enough to make a reading count as none, even with a diastolic of 80, so
    // the outcome equals that of an empty period.
    QTest::newRow("readings of 0 only") << u"0:m:0/0/0x5 0:e:0/80/0x5"_s << Verdict::Undetermined
                                        << Verdict::Undetermined << u"no"_s << false;
}

void TestHomeBpEvaluation::verdictsFromMorningAndEvening() {
    QFETCH(QString, readings);
    QFETCH(Verdict, homeHypertension);
    QFETCH(Verdict, targetMet);
    QFETCH(QString, morningHypertension);
    QFETCH(bool, largeDifference);

    // The fetched variable hides the helper of the same name, so the helper is reached through the
    // global scope.
    const Evaluation result = evaluate(::readings(readings), kFourWeeks, Method::Japanese);

    QCOMPARE(result.homeHypertension, homeHypertension);
    QCOMPARE(result.targetMet, targetMet);
    QCOMPARE(morningText(result), morningHypertension);
    QCOMPARE(result.largeMorningEveningDifference, largeDifference);
}

void TestHomeBpEvaluation::figuresOfEachSeries() {
    // Mornings 130 134 128 140 131: mean 132.6, sample deviation sqrt(87.2 / 4) = 4.669.
    // The pulse of 0 was not measured; the reading of 0/0 and the one outside the period
    // are no readings; the evening's single value has no deviation.
    const Period period{kToday.addDays(-6), kToday};
    // The period covers seven days, 6 back to today, so the 200/120 from 7 days back falls just
    // outside it. If it slipped in, the maximum of 140 and the mean below would both change.
    const Evaluation result = evaluate(readings(u"0:m:130/80/70 1:m:134/82/0 2:m:128/78/66 "
                                                u"3:m:140/90/74 4:m:131/81/72 5:m:0/0/60 "
                                                u"7:m:200/120/90 2:e:121/71/65"_s),
                                       period, Method::Japanese);

    QCOMPARE(result.morning.days, 5);
    QCOMPARE(result.morning.readings, 5);
    // Means are held as whole tenths, so they compare exactly: 663 / 5 = 132.6 is 1326.
    QCOMPARE(result.morning.systolic.meanTenths, 1326);
    QCOMPARE(result.morning.systolic.min, 128);
    QCOMPARE(result.morning.systolic.max, 140);
    // The deviation is a floating-point number, so it is compared as rounded thousandths instead
    // of bit for bit. The divisor is the count less one.
    QCOMPARE(qRound(*result.morning.systolic.standardDeviation * 1000), 4669);
    QCOMPARE(result.morning.diastolic.meanTenths, 822);
    QCOMPARE(result.morning.pulse.count, 4);
    // (70 + 66 + 74 + 72) / 4 = 70.5. The pulse of 60 belongs to the 0/0 reading and goes with it,
    // so pulse has its own count of 4 beside five pressures.
    QCOMPARE(result.morning.pulse.meanTenths, 705);
    QCOMPARE(result.evening.days, 1);
    QCOMPARE(result.evening.systolic.meanTenths, 1210);
    // A sample deviation divides by the count less one, which would be zero for a single value, so
    // the field stays empty.
    QVERIFY(!result.evening.systolic.standardDeviation);
    // 132.6 − 121.0 = 11.6. The difference is given even with a single evening; only the verdict
    // on a large difference needs five days in both series.
    QCOMPARE(result.morningEveningDifferenceTenths, std::optional<int>(116));
}

void TestHomeBpEvaluation::readsOnePersonFromTheTable() {
    tolvi::test::DataFolder folder;
    // The files are prepared before the table is opened on the folder, and the readings are added
    // once it is open.
    tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
    tolvi::MeasurementTable table;
    table.setDatabaseName(folder.path());
    table.setTableName(tolvi::kDefaultTableName);
    table.open();
    // The second name begins with the first, so a lookup by prefix would pull the sister's 100/60
    // into the mother's mornings. The stored codes 1 and 9 come back as morning and evening.
    tolvi::test::addReadings(table,
                             {u"母|2025/03/30|1|140|90|70|"_s, u"母|2025/03/30|9|130|80|68|"_s,
                              u"母|2025/03/31|1|142|88|72|"_s, u"母の妹|2025/03/31|1|100|60|60|"_s,
                              u"父|2025/03/31|1|180|110|80|"_s});

    const Evaluation result = evaluate(table, u"母"_s, kFourWeeks, Method::Japanese);

    QCOMPARE(result.morning.readings, 2);
    // (140 + 142) / 2 = 141.0; the sister's 100 or the father's 180 would move it.
    QCOMPARE(result.morning.systolic.meanTenths, 1410);
    QCOMPARE(result.evening.readings, 1);
    QCOMPARE(result.evening.systolic.meanTenths, 1300);
}

// Days back from today: the span shown, and the days of the mornings and of the evenings.
void TestHomeBpEvaluation::defaultPeriod_data() {
    // In these lists the first number is the older end and the second the newer, both in days
    // back: {6, 0} is the week that ends today.
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QList<int>>("span");
    QTest::addColumn<QList<int>>("mornings");
    QTest::addColumn<QList<int>>("evenings");

    QTest::newRow("a week up to today")
        << u"0:m:120/80x10"_s << QList{6, 0} << QList{6, 0} << QList{6, 0};
    // Mornings missed on 4 of the last 10 days: the mornings reach back to their seventh,
    // the evenings keep their own week.
    QTest::newRow("mornings missed, each series its own seven")
        << u"0:e:120/80x14 0:m:140/90 2:m:140/90x2 5:m:140/90 7:m:140/90 9:m:140/90 "
           "11:m:140/90 13:m:140/90"_s
        << QList{11, 0} << QList{11, 0} << QList{6, 0};
    // The mornings lie 3, 4, 5, 9, 10, 11 and then 20 to 24 days back, so the seventh is 20 back
    // and older ones are not needed. The evenings have one day of their own, and the span runs
    // from the oldest start to the newest end.
    QTest::newRow("seven days with gaps")
        << u"1:e:120/80 3:m:120/80 4:m:120/80x2 9:m:120/80x3 20:m:120/80x5"_s << QList{20, 1}
        << QList{20, 3} << QList{1, 1};
    // A series without readings takes the days of the span, here the evenings with 4 to 2 days
    // back, rather than an empty period.
    QTest::newRow("fewer than seven days")
        << u"2:m:120/80x3"_s << QList{4, 2} << QList{4, 2} << QList{4, 2};
    QTest::newRow("27 days back is looked at")
        << u"27:m:120/80"_s << QList{27, 27} << QList{27, 27} << QList{27, 27};
    // The search covers 28 days with today included. Beyond that nothing is found, and the answer
    // is the same week up to today as for no readings.
    QTest::newRow("28 days back is too old")
        << u"28:m:120/80x5"_s << QList{6, 0} << QList{6, 0} << QList{6, 0};
    QTest::newRow("nothing: the week to today")
        << QString() << QList{6, 0} << QList{6, 0} << QList{6, 0};
    // The reading dated tomorrow neither ends the period nor counts as a day, which leaves the one
    // 3 days back.
    QTest::newRow("days after today are not looked at")
        << u"-1:m:120/80 3:m:120/80"_s << QList{3, 3} << QList{3, 3} << QList{3, 3};
    // Neither the 0/0 of this morning nor a reading with another code makes today a day measured,
    // so the period shrinks to the evening 5 days back.
    QTest::newRow("days with no reading counted")
        << u"0:m:0/0 0:7:120/80 5:e:120/80"_s << QList{5, 5} << QList{5, 5} << QList{5, 5};
    // The span reaches the day of a mistyped reading, so that it is named as left out.
    QTest::newRow("a day with only an impossible reading ends it")
        << u"0:m:9999/80 1:m:120/80x10"_s << QList{7, 0} << QList{7, 1} << QList{7, 0};
}

void TestHomeBpEvaluation::defaultPeriod() {
    QFETCH(QString, readings);
    QFETCH(QList<int>, span);
    QFETCH(QList<int>, mornings);
    QFETCH(QList<int>, evenings);
    // Turns a column's days back into a Period, older end first.
    const auto back = [](const QList<int>& days) {
        return Period{kToday.addDays(-days[0]), kToday.addDays(-days[1])};
    };

    const SeriesPeriods periods = defaultPeriods(::readings(readings), kToday);

    QCOMPARE(periods.span, back(span));
    QCOMPARE(periods.morning, back(mornings));
    QCOMPARE(periods.evening, back(evenings));
    // The single period must equal the span of the three. The name is qualified because the test
    // slot defaultPeriod would hide the function inside this class.
    QCOMPARE(tolvi::evaluation::defaultPeriod(::readings(readings), kToday), back(span));
}

// What a default period of the last seven days holding any reading hid: mornings of
// 140–144 missed on 4 of the last 10 days. Each series over its own seven days gives the
// verdict, and the summary counts the days against each series' own days.
void TestHomeBpEvaluation::defaultPeriodKeepsAMorningHypertensionInView() {
    // Mornings lie 0, 2, 3, 5, 7, 9 and 11 days back, so just three or four of them fall into a
    // plain calendar week, too few to classify. The evenings are complete for 14 days.
    const std::vector<Measurement> readings = ::readings(
        u"0:e:120/78x14 0:m:142/88 2:m:141/87 3:m:143/88 5:m:140/86 7:m:144/89 9:m:142/87 "
        "11:m:141/86"_s);
    // This overload takes separate days for the mornings and the evenings; the period of the
    // result is the span of both.
    const Evaluation result =
        evaluate(readings, defaultPeriods(readings, kToday), Method::Japanese);

    QCOMPARE(result.period, (Period{kToday.addDays(-11), kToday}));
    QCOMPARE(result.morning.days, 7);
    // Fourteen evenings are on record, but those older than the evenings' own week are left out
    // although the span reaches back 12 days.
    QCOMPARE(result.evening.days, 7);
    // (142+141+143+140+144+142+141)/7 = 141.857 → 141.9; evenings 120.0; 141.9 − 120.0.
    QCOMPARE(result.morning.systolic.meanTenths, 1419);
    // The mornings are measured against 12 days and the evenings against 7. Diastolic mornings:
    // 611 / 7 = 87.29, shown as 87.3.
    QCOMPARE(summaryLines(result), (QStringList{u"朝: 141.9/87.3 mmHg(12日間のうち7日測定)"_s,
                                                u"夜: 120.0/78.0 mmHg(7日間のうち7日測定)"_s}));
    const QStringList lines = assessmentLines(result);
    QCOMPARE(lines.first(), u"朝の平均: Ⅰ度高血圧"_s);
    QVERIFY(lines.contains(
        u"早朝高血圧(朝のみ高い型): あり(朝の平均が135/85mmHg以上、夜の平均は未満)"_s));
    QVERIFY(lines.contains(u"朝夜差(ME差、最高血圧の朝−夜): +21.9mmHg(20mmHg以上で大きい)"_s));
}

void TestHomeBpEvaluation::europeanMethod_data() {
    QTest::addColumn<QString>("readings");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("systolicTenths");
    QTest::addColumn<int>("firstDayBack");
    QTest::addColumn<Verdict>("hypertension");

    // Day 1 of seven (6 days back) is dropped; what is left are 12 readings.
    QTest::newRow("first day dropped")
        << u"0:m:130/80x6 0:e:130/80x6 6:m:220/120 6:e:220/120"_s << 12 << 1300 << 5 << Verdict::No;
    // Seven days with two readings each make 14; without the two of the first day 12 remain,
    // exactly the number needed, and the days left begin 5 back.
    QTest::newRow("at 135") << u"0:m:135/80x7 0:e:135/80x7"_s << 12 << 1350 << 5 << Verdict::Yes;
    QTest::newRow("at 85") << u"0:m:120/85x7 0:e:120/85x7"_s << 12 << 1200 << 5 << Verdict::Yes;
    QTest::newRow("134/84") << u"0:m:134/84x7 0:e:134/84x7"_s << 12 << 1340 << 5 << Verdict::No;
    // Seven mornings and five evenings are 12, but the first day holds a morning without an
    // evening, so dropping it leaves 11. One short, even a mean of 150/95 gives no verdict.
    QTest::newRow("11 readings") << u"0:m:150/95x7 0:e:150/95x5"_s << 11 << 1500 << 5
                                 << Verdict::Undetermined;
    // The low mornings lie 7 to 11 days back, before the last seven days, and would pull the mean
    // below 140.0 if they were used.
    QTest::newRow("only the last seven days")
        << u"0:m:140/90x7 0:e:140/90x7 7:m:100/60x5"_s << 12 << 1400 << 5 << Verdict::Yes;
    // A lone day is also the first day and is dropped, which leaves no readings and no verdict.
    QTest::newRow("one day: nothing left")
        << u"0:m:140/90 0:e:140/90"_s << 0 << 0 << 0 << Verdict::Undetermined;
}

void TestHomeBpEvaluation::europeanMethod() {
    QFETCH(QString, readings);
    QFETCH(int, count);
    QFETCH(int, systolicTenths);
    QFETCH(int, firstDayBack);
    QFETCH(Verdict, hypertension);

    const Evaluation result = evaluate(::readings(readings), kFourWeeks, Method::European);

    // A failed check leaves the test slot at once, so the optional is not dereferenced below when
    // it is empty.
    QVERIFY(result.european);
    QCOMPARE(result.european->figures.readings, count);
    QCOMPARE(result.european->figures.systolic.meanTenths, systolicTenths);
    // With no readings left there are no days worth comparing, and the row's last number is just a
    // filler.
    if (count > 0)
        QCOMPARE(result.european->days, (Period{kToday.addDays(-firstDayBack), kToday}));
    QCOMPARE(result.european->hypertension, hypertension);
    // Under this method the overall verdict is the one from the joint mean, and the Japanese
    // categories stay empty.
    QCOMPARE(result.homeHypertension, hypertension);
    QVERIFY(!result.morningAssessment.category);
}

// The lines the window and the report show. Medicines are "drug|dose|days back it started".
void TestHomeBpEvaluation::wordsForTheUser_data() {
    QTest::addColumn<QString>("readings");
    // The method travels as an int and is cast back in the test slot; Verdict is the one type
    // registered as a metatype here.
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("medicines");
    QTest::addColumn<QStringList>("summary");
    QTest::addColumn<QStringList>("lines");

    // A pulse appears in the summary when it was measured; the next row has pulses of 0, and its
    // summary leaves that part out.
    QTest::newRow("morning hypertension, morning only")
        << u"0:m:136/80/70x5 0:e:128/70/64x5"_s << int(Method::Japanese) << QString()
        << QStringList{u"朝: 136.0/80.0 mmHg、脈拍 70.0 拍/分(28日間のうち5日測定)"_s,
                       u"夜: 128.0/70.0 mmHg、脈拍 64.0 拍/分(28日間のうち5日測定)"_s}
        << QStringList{
               u"朝の平均: Ⅰ度高血圧、(孤立性)収縮期高血圧"_s, u"夜の平均: 高値血圧"_s,
               u"家庭高血圧: あり(朝または夜の平均が135/85mmHg以上)"_s,
               u"早朝高血圧(朝のみ高い型): あり(朝の平均が135/85mmHg以上、夜の平均は未満)"_s,
               u"朝夜差(ME差、最高血圧の朝−夜): +8.0mmHg"_s};
    // The difference of 20 or more is said once, in the line that gives it.
    QTest::newRow("165/102 mornings, 138/84 evenings")
        << u"0:m:165/102/0x7 0:e:138/84/0x7"_s << int(Method::Japanese) << QString()
        << QStringList{u"朝: 165.0/102.0 mmHg(28日間のうち7日測定)"_s,
                       u"夜: 138.0/84.0 mmHg(28日間のうち7日測定)"_s}
        << QStringList{u"朝の平均: Ⅲ度高血圧"_s, u"夜の平均: Ⅰ度高血圧、(孤立性)収縮期高血圧"_s,
                       u"家庭高血圧: あり(朝または夜の平均が135/85mmHg以上)"_s,
                       u"早朝高血圧: あり(朝の平均が135/85mmHg以上)"_s,
                       u"朝夜差(ME差、最高血圧の朝−夜): +27.0mmHg(20mmHg以上で大きい)"_s};
    // Under treatment the target comes first, morning and evening apart, then the
    // medicines, then the categories as information.
    QTest::newRow("treated, evenings on target")
        << u"0:m:136/80/70x5 0:e:122/70/64x5"_s << int(Method::Japanese)
        << u"アムロジピン|5mg 朝1回|40;減塩サプリ||10"_s
        << QStringList{u"朝: 136.0/80.0 mmHg、脈拍 70.0 拍/分(28日間のうち5日測定)"_s,
                       u"夜: 122.0/70.0 mmHg、脈拍 64.0 拍/分(28日間のうち5日測定)"_s}
        << QStringList{
               u"治療中の降圧目標 125/75mmHg未満(JSH2025): 朝 未達成、夜 達成"_s,
               u"治療中: アムロジピン 5mg 朝1回(2025/02/19から)、減塩サプリ(2025/03/21から)"_s,
               u"参考 朝の平均: Ⅰ度高血圧、(孤立性)収縮期高血圧"_s,
               u"参考 夜の平均: 正常高値血圧"_s,
               u"参考 家庭高血圧: あり(朝または夜の平均が135/85mmHg以上)"_s,
               u"参考 早朝高血圧(朝のみ高い型): あり(朝の平均が135/85mmHg以上、夜の平均は未満)"_s,
               u"朝夜差(ME差、最高血圧の朝−夜): +14.0mmHg"_s};
    // The two targets are judged apart: five mornings at 120/70 meet theirs, while four evenings
    // leave the other open and the reason is named. The difference of −2.0 is still shown, marked
    // as a reference value.
    QTest::newRow("treated, four evenings")
        << u"0:m:120/70x5 0:e:122/72x4"_s << int(Method::Japanese) << u"ロサルタン|50mg|100"_s
        << QStringList{u"朝: 120.0/70.0 mmHg(28日間のうち5日測定)"_s,
                       u"夜: 122.0/72.0 mmHg(28日間のうち4日測定)"_s}
        << QStringList{
               u"治療中の降圧目標 125/75mmHg未満(JSH2025): 朝 達成、夜 判定できません(夜の測定は4日(5日以上必要))"_s,
               u"治療中: ロサルタン 50mg(2024/12/21から)"_s,
               u"参考 朝の平均: 正常高値血圧"_s,
               u"参考 夜の平均: 参考値(5日未満)のため分類しません"_s,
               u"参考 家庭高血圧: 判定できません(夜の測定は4日(5日以上必要))"_s,
               u"朝夜差(ME差、最高血圧の朝−夜): -2.0mmHg 参考値(5日未満)"_s};
    // Without evenings there is nothing to subtract, so the line with the morning-evening
    // difference is absent instead of showing a zero.
    QTest::newRow("no evenings") << u"0:m:118/72x7"_s << int(Method::Japanese) << QString()
                                 << QStringList{u"朝: 118.0/72.0 mmHg(28日間のうち7日測定)"_s,
                                                u"夜: 測定値なし(28日間のうち0日測定)"_s}
                                 << QStringList{
                                        u"朝の平均: 正常高値血圧"_s,
                                        u"夜の平均: 測定値がありません"_s,
                                        u"家庭高血圧: 判定できません(夜の測定値がありません)"_s};
    // When both series fall short, the verdict names both reasons, the mornings first.
    QTest::newRow("three mornings, no evenings")
        << u"0:m:118/72x3"_s << int(Method::Japanese) << QString()
        << QStringList{u"朝: 118.0/72.0 mmHg(28日間のうち3日測定)"_s,
                       u"夜: 測定値なし(28日間のうち0日測定)"_s}
        << QStringList{
               u"朝の平均: 参考値(5日未満)のため分類しません"_s, u"夜の平均: 測定値がありません"_s,
               u"家庭高血圧: 判定できません(朝の測定は3日(5日以上必要)、夜の測定値がありません)"_s};
    // The summary still counts mornings and evenings over the 28 days asked for, while the joint
    // mean names the six days it really used, 5 back to today.
    QTest::newRow("european") << u"0:m:130/80x7 0:e:130/80x7"_s << int(Method::European)
                              << QString()
                              << QStringList{u"朝: 130.0/80.0 mmHg(28日間のうち7日測定)"_s,
                                             u"夜: 130.0/80.0 mmHg(28日間のうち7日測定)"_s}
                              << QStringList{
                                     u"朝夜の平均(2025/03/26〜2025/03/31): 130.0/80.0mmHg"_s,
                                     u"家庭高血圧: なし"_s,
                                     u"朝夜差(ME差、最高血圧の朝−夜): 0.0mmHg"_s};
    // The sentence gives single readings and records separately, since an imported mean can stand
    // for more than one reading. Here both are 11.
    QTest::newRow("european, 11 readings")
        << u"0:m:150/95x7 0:e:150/95x5"_s << int(Method::European) << QString()
        << QStringList{u"朝: 150.0/95.0 mmHg(28日間のうち7日測定)"_s,
                       u"夜: 150.0/95.0 mmHg(28日間のうち5日測定)"_s}
        << QStringList{
               u"朝夜の平均(2025/03/26〜2025/03/31): 150.0/95.0mmHg"_s,
               u"家庭高血圧: 判定できません(読み取り値は11回です。12回以上必要です。記録は11回分)"_s,
               u"朝夜差(ME差、最高血圧の朝−夜): 0.0mmHg"_s};
    // One sentence replaces the whole assessment when the period has no reading; the summary keeps
    // its two lines.
    QTest::newRow("empty") << QString() << int(Method::Japanese) << QString()
                           << QStringList{u"朝: 測定値なし(28日間のうち0日測定)"_s,
                                          u"夜: 測定値なし(28日間のうち0日測定)"_s}
                           << QStringList{u"この期間には測定値がありません。"_s};
}

void TestHomeBpEvaluation::wordsForTheUser() {
    QFETCH(QString, readings);
    QFETCH(int, method);
    QFETCH(QString, medicines);
    QFETCH(QStringList, summary);
    QFETCH(QStringList, lines);
    std::vector<tolvi::Medication> taken;
    for (const QString& medicine : medicines.split(u';', Qt::SkipEmptyParts)) {
        // Empty parts are kept in this split, so a medicine without a dose, as in "減塩サプリ||10",
        // still has its start as the third part.
        const QStringList parts = medicine.split(u'|');
        taken.push_back({u"母"_s, parts[0], parts[1], kToday.addDays(-parts[2].toInt()), {}});
    }

    const Evaluation result =
        evaluate(::readings(readings), kFourWeeks, static_cast<Method>(method));

    QCOMPARE(summaryLines(result), summary);
    // An empty list of medicines selects the wording for untreated people, where the target is not
    // mentioned and the categories are not marked as 参考.
    QCOMPARE(assessmentLines(result, taken), lines);
    // A mean of 134.95 is shown, and classified, as 135.0: the method says so.
    QVERIFY(methodLine(static_cast<Method>(method)).contains(u"四捨五入"_s));
}

// The guidelines by their titles and years, as a doctor looks them up.
void TestHomeBpEvaluation::methodNamesTheGuidelines() {
    const QString japanese = methodLine(Method::Japanese);
    QVERIFY2(japanese.contains(u"「高血圧管理・治療ガイドライン2025」(JSH2025)"_s),
             qPrintable(japanese));
    QVERIFY2(japanese.contains(u"「高血圧治療ガイドライン2019」(JSH2019)"_s), qPrintable(japanese));
    const QString european = methodLine(Method::European);
    // On failure the second argument prints the whole line, which shows what the method text said
    // instead.
    QVERIFY2(
        european.contains(u"2023 ESH Guidelines for the management of arterial hypertension"_s),
        qPrintable(european));
    QVERIFY2(european.contains(u"読み取り値"_s), qPrintable(european));
}

// The European method asks for twelve single readings. An occasion the monitor import
// stored as the mean of two counts as two; one typed by hand as one.
void TestHomeBpEvaluation::europeanMethodCountsSingleReadings_data() {
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("behind");
    QTest::addColumn<bool>("classified");
    QTest::newRow("typed by hand") << QString() << 1 << false;
    // The number behind a reading is taken from its comment: the words for a mean of two must be
    // followed by the pressures themselves. The last row has the words without pressures and
    // counts as one.
    QTest::newRow("the import's mean of two") << u"2回平均 128/82・124/80"_s << 2 << true;
    QTest::newRow("in English") << u"mean of 2: 128/82, 124/80"_s << 2 << true;
    QTest::newRow("after other words") << u"体動 2回平均 128/82・124/80"_s << 2 << true;
    QTest::newRow("a word alone is no mean") << u"2回平均のつもり"_s << 1 << false;
}

void TestHomeBpEvaluation::europeanMethodCountsSingleReadings() {
    QFETCH(QString, comment);
    QFETCH(int, behind);
    QFETCH(bool, classified);
    // Five days of mornings and evenings: the first dropped, eight occasions remain.
    std::vector<Measurement> week = ::readings(u"0:m:126/80x5 0:e:126/80x5"_s);
    // The same comment goes on each of the ten readings, so the expected total is a plain multiple
    // of the eight that remain.
    for (Measurement& reading : week)
        reading.comment = comment;

    QCOMPARE(readingsBehind(week.front()), behind);
    const Evaluation result = evaluate(week, kFourWeeks, Method::European);
    QCOMPARE(result.european->figures.readings, 8);
    // Eight records of one reading make 8, below the 12 needed; eight means of two make 16 and get
    // a verdict. The count of records stays 8 in both cases.
    QCOMPARE(result.european->singleReadings, 8 * behind);
    QCOMPARE(result.european->classified, classified);
    if (!classified)
        QVERIFY(assessmentLines(result).contains(
            u"家庭高血圧: 判定できません(読み取り値は8回です。12回以上必要です。記録は8回分)"_s));
}

// Readings in the period only, none of them on or before today, and readings dated after
// today: what the reader is told, and the days offered instead.
void TestHomeBpEvaluation::periodWithoutReadings_data() {
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<int>("latestFirstBack"); // -1: no days offered
    QTest::addColumn<int>("latestLastBack");

    // The readings lie 40 to 49 days back. The days offered instead are the latest seven that were
    // measured, 46 to 40 back, and not all ten.
    QTest::newRow("all readings 40 days old")
        << u"40:m:130/80x10"_s << QStringList{u"最後の測定は2025/02/19です。"_s} << 46 << 40;
    QTest::newRow("nothing at all")
        << QString() << QStringList{u"測定値はまだありません。"_s} << -1 << -1;
    QTest::newRow("only future readings")
        << u"-1:m:130/80 -2:e:130/80"_s
        << QStringList{u"測定値はまだありません。"_s,
                       u"未来の日付の測定値が2件あり、評価に含めていません。"_s}
        << -1 << -1;
    // The one reading dated ahead is counted in its own note and does not become the last
    // measurement, which is 30 days back. The days offered run from the oldest morning, 36 back,
    // to that evening.
    QTest::newRow("old and future readings")
        << u"-3:m:130/80 35:m:130/80x2 30:e:130/80"_s
        << QStringList{u"最後の測定は2025/03/01です。"_s,
                       u"未来の日付の測定値が1件あり、評価に含めていません。"_s}
        << 36 << 30;
}

void TestHomeBpEvaluation::periodWithoutReadings() {
    QFETCH(QString, readings);
    QFETCH(QStringList, notes);
    QFETCH(int, latestFirstBack);
    QFETCH(int, latestLastBack);
    const std::vector<Measurement> all = ::readings(readings);

    const Period period = tolvi::evaluation::defaultPeriod(all, kToday);
    const Evaluation result = evaluate(all, period, Method::Japanese);

    // No row has a reading within the last 28 days up to today, so the default falls back to the
    // week ending today, and evaluating it finds nothing.
    QCOMPARE(period, (Period{kToday.addDays(-6), kToday}));
    QVERIFY(result.isEmpty());
    // The notes need the dates of the whole record as well as the result, because an empty period
    // alone cannot tell old readings from none at all.
    QCOMPARE(periodNotes(result, readingDates(all, kToday)), notes);
    const std::optional<Period> latest = latestDaysWithReadings(all, kToday);
    QCOMPARE(latest.has_value(), latestFirstBack >= 0);
    if (latest)
        QCOMPARE(*latest,
                 (Period{kToday.addDays(-latestFirstBack), kToday.addDays(-latestLastBack)}));
}

// Five mornings of 130/80 and one more reading: inside every range it joins the mornings,
// outside one (or not above its diastolic value) it is left out whole and counted.
void TestHomeBpEvaluation::impossibleReadingsLeftOut_data() {
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("leftOut");

    // The limits themselves are still accepted: 40 to 300 systolic, 20 to 200 diastolic and 20 to
    // 250 for a measured pulse. The rows come in pairs, one on a limit and one just past it.
    QTest::newRow("systolic at its lowest") << u"40/30/70"_s << 0;
    QTest::newRow("systolic below its range") << u"39/30/70"_s << 1;
    QTest::newRow("systolic at its highest") << u"300/90/70"_s << 0;
    QTest::newRow("systolic above its range") << u"301/90/70"_s << 1;
    QTest::newRow("diastolic at its lowest") << u"120/20/70"_s << 0;
    QTest::newRow("diastolic below its range") << u"120/19/70"_s << 1;
    QTest::newRow("diastolic at its highest") << u"250/200/70"_s << 0;
    QTest::newRow("diastolic above its range") << u"250/201/70"_s << 1;
    QTest::newRow("pulse at its lowest") << u"130/80/20"_s << 0;
    QTest::newRow("pulse below its range") << u"130/80/19"_s << 1;
    QTest::newRow("pulse at its highest") << u"130/80/250"_s << 0;
    QTest::newRow("pulse above its range") << u"130/80/251"_s << 1;
    // A pulse of 0 lies below the lowest pulse but means not measured, so the pressures of such a
    // reading are kept.
    QTest::newRow("pulse not measured") << u"130/80/0"_s << 0;
    QTest::newRow("systolic just above diastolic") << u"81/80/70"_s << 0;
    QTest::newRow("systolic equal to diastolic") << u"80/80/70"_s << 1;
    QTest::newRow("systolic below diastolic") << u"80/90/70"_s << 1;
    QTest::newRow("negative typed value") << u"-5/80/70"_s << 1;
    QTest::newRow("9999 typed") << u"9999/80/70"_s << 1;
}

void TestHomeBpEvaluation::impossibleReadingsLeftOut() {
    QFETCH(QString, reading);
    QFETCH(int, leftOut);
    // The reading under test is appended last, so all.back() below is that one. It lies 5 days
    // back, a day without another morning, so keeping it adds both a reading and a day.
    const std::vector<Measurement> all = readings(u"0:m:130/80/70x5 5:m:"_s + reading);
    const Period period{kToday.addDays(-6), kToday};

    const Evaluation result = evaluate(all, period, Method::Japanese);

    QCOMPARE(result.impossibleLeftOut, leftOut);
    QCOMPARE(result.morning.readings, 6 - leftOut);
    QCOMPARE(result.morning.days, 6 - leftOut);
    if (leftOut > 0) {
        // Nothing of a rejected reading may remain: with a pulse of 251 the good 130/80 goes too,
        // and with a pressure out of range the pulse goes as well.
        QCOMPARE(result.morning.systolic.meanTenths, 1300);
        QCOMPARE(result.morning.pulse.max, 70);
    }
    QCOMPARE(tolvi::evaluation::isImpossible(all.back()), leftOut > 0);
    const bool noted = periodNotes(result, readingDates(all, kToday))
                           .join(u'\n')
                           .contains(u"範囲外の 1 件を除きました"_s);
    QCOMPARE(noted, leftOut > 0);

    const Evaluation european = evaluate(all, period, Method::European);
    QCOMPARE(european.impossibleLeftOut, leftOut);
    // The first day dropped is the first with a usable reading. If the extra one is kept, its day
    // goes and the other five stay; if it is left out, the series starts 4 days back, that day
    // goes and 4 stay.
    QCOMPARE(european.european->figures.readings, 5 - leftOut);
}

// A slip of the keyboard among a week of normal mornings and evenings: without the rule the
// evaluation said "Grade III hypertension" with a mean of four figures.
void TestHomeBpEvaluation::mistypedReadingNoLongerDrivesTheCategory() {
    // Both slips lie 6 days back, one in the evenings and one in the mornings, which leaves six
    // good days in each series, enough to classify.
    const std::vector<Measurement> all =
        readings(u"0:m:110/70/70x6 0:e:108/68/68x6 6:e:9999/68/70 6:m:-5/70/60"_s);
    const Period period{kToday.addDays(-6), kToday};

    const Evaluation result = evaluate(all, period, Method::Japanese);

    QCOMPARE(result.impossibleLeftOut, 2);
    QCOMPARE(result.morningAssessment.category, std::optional(Category::Normal));
    QCOMPARE(result.eveningAssessment.category, std::optional(Category::Normal));
    // Maximum and mean are those of the six good evenings; 9999 enters neither.
    QCOMPARE(result.evening.systolic.max, 108);
    QCOMPARE(result.evening.systolic.meanTenths, 1080);
    // Two readings left out in different series still give a single note, which carries the count.
    QCOMPARE(periodNotes(result, readingDates(all, kToday)).size(), 1);
}

// Runs the slots with a core application and no window system. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHomeBpEvaluation)
#include "test_home_bp_evaluation.moc"
