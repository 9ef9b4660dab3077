// The evaluation window over a real table: what it shows for a person, the period the user
// edits, following the person and refreshing after changes, and the European method.
#include "data_folder.h"
#include "evaluation_view/evaluation_window.h"
#include "evaluation_view/long_view_chart.h"
#include "readings.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "store/treatment.h"
#include "ui/program_font.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Drives the evaluation window as a user would and compares its labels, tables and chart with
// figures worked out from the same input lists. Each test builds its own Fixture, a fresh table in
// its own folder, and a window whose clock is fixed at kToday, then shows it with showFor. Widgets
// are looked up by object name, so renaming one in the window breaks the tests here. The layout
// checks rely on visibility and real sizes, so those tests wait until the window is exposed, and
// after a change of person or size they let pending events run before measuring.
const QDate kToday(2025, 3, 31);
// Entry i belongs to 03/25 + i. The sum is 955, so the mean over seven days is 136.4; the evenings
// below sum to 849, which gives 121.3.
const QList<int> kMorningSystolic{136, 134, 138, 141, 131, 136, 139}; // 03/25 to 03/31
const QList<int> kEveningSystolic{121, 118, 125, 122, 119, 124, 120};

// The mean as a person with a calculator writes it, one decimal.
QString meanOf(const QList<int>& values) {
    // The 0.0 start makes the sum a double, so the division below keeps its fraction. An empty
    // list would divide by zero, so callers pass at least one value.
    const double sum = std::accumulate(values.begin(), values.end(), 0.0);
    return QString::number(sum / values.size(), 'f', 1);
}

// 母 gets seven full days of mornings and evenings plus one old outlier; 父 gets two mornings and no
// evening. Tests add further persons or readings to their own copy, so nothing carries over from
// one test to the next.
struct Fixture {
    Fixture() {
        // The files must exist before the table is pointed at the folder and opened.
        tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
        table.setDatabaseName(folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
        QStringList readings;
        for (int i = 0; i < kMorningSystolic.size(); ++i) {
            const QString day = QDate(2025, 3, 25 + i).toString(tolvi::kDateFormat);
            // The fields are person, day, time of day, systolic, diastolic, pulse and note. Time 1
            // ends up in the morning row and 9 in the evening row. Diastolic and pulse stay
            // constant, so their means are known without calculation: 82 and 70 in the morning, 72
            // and 66 in the evening.
            readings << u"母|%1|1|%2|82|70|"_s.arg(day).arg(kMorningSystolic[i])
                     << u"母|%1|9|%2|72|66|"_s.arg(day).arg(kEveningSystolic[i]);
        }
        // The 180/100 of 02/01 lies outside the default week and shows whether old readings leak
        // in: with it the morning mean would be (955 + 180) / 8 = 141.9 instead of 136.4.
        readings << u"母|2025/02/01|1|180|100|80|朝寝坊"_s << u"父|2025/03/30|1|150|95|75|"_s
                 << u"父|2025/03/31|1|154|97|74|"_s;
        tolvi::test::addReadings(table, readings);
    }

    // Declared before the table so that it is built first and destroyed last: the folder outlives
    // the table that uses it.
    tolvi::test::DataFolder folder;
    tolvi::MeasurementTable table;
};

// Finds a descendant by type and object name. A missing one ends the whole run through qFatal, so
// callers may use the result without a null check.
template <typename Widget> Widget* child(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QLatin1String(name));
    if (!widget)
        qFatal("no %s in the window", name);
    return widget;
}

// A cell without an item yields "(none)", so a comparison fails with readable text instead of a
// crash on a null pointer.
QString cell(const QWidget& window, int row, int column) {
    const QTableWidgetItem* item = child<QTableWidget>(window, "figuresTable")->item(row, column);
    return item ? item->text() : u"(none)"_s;
}

// Unlike cell(), this expects the column to have a header item; there is no null check.
QString headerOf(const QWidget& window, int column) {
    return child<QTableWidget>(window, "figuresTable")->horizontalHeaderItem(column)->text();
}

QDate dayIn(const QWidget& window, const char* edit) {
    return child<QDateEdit>(window, edit)->date();
}

// The user clicks into a day box and steps its day with the arrow key.
void stepDay(QWidget& window, const char* edit, Qt::Key key, int times) {
    // The date edit keeps its text in an inner line edit, which is what a user really clicks and
    // types into.
    auto* line = child<QDateEdit>(window, edit)->findChild<QLineEdit*>();
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
    // Arrow keys step the section that holds the cursor. End puts it in the last section, the day,
    // wherever the click landed.
    QTest::keyClick(line, Qt::Key_End);
    for (int i = 0; i < times; ++i)
        QTest::keyClick(line, key);
}

// Every text of the window's contents, one per label shown, with how tall it must be to show
// its whole text at its present width.
struct Shown {
    QLabel* label;
    int neededHeight;
};
// isVisible() is false for all labels until the window itself is shown, which would leave this
// list empty and the checks built on it without anything to check. Callers therefore show the
// window first. A wrapped label needs the height for its present width, an unwrapped one its size
// hint.
QList<Shown> labelsShown(const QWidget& window) {
    QList<Shown> shown;
    for (QLabel* label : child<QWidget>(window, "contents")->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            shown << Shown{label, label->wordWrap() ? label->heightForWidth(label->width())
                                                    : label->sizeHint().height()};
    return shown;
}

// Scrolls each label into view and checks that all of it then lies inside the viewport,
// tall and wide enough for its text.
void checkEveryLineCanBeSeen(QWidget& window) {
    auto* area = child<QScrollArea>(window, "scrollArea");
    for (const Shown& shown : labelsShown(window)) {
        QLabel& label = *shown.label;
        const QString what = label.objectName() + u": "_s + label.text();
        // A wrapped label that the layout gave too little height would lose its last lines without
        // any other sign.
        QVERIFY2(label.height() >= shown.neededHeight, qPrintable(what));
        // An unwrapped label must be as wide as its text, except the eliding one, which shortens
        // its text on purpose.
        if (!label.wordWrap())
            QVERIFY2(label.width() >= label.sizeHint().width() ||
                         label.inherits("tolvi::ElidedLabel"),
                     qPrintable(what));
        // Across, the contents may be wider than a small screen and scroll; down, every
        // label must come whole into view.
        area->ensureWidgetVisible(&label, 0, 0);
        // The position is taken relative to the viewport after scrolling. In a viewport 300 high,
        // a label 40 high passes with its top from 0 to 260; one taller than the viewport cannot
        // pass.
        const int top = label.mapTo(area->viewport(), QPoint(0, 0)).y();
        QVERIFY2(top >= 0 && top + label.height() <= area->viewport()->height(),
                 qPrintable(what + u" at "_s + QString::number(top) + u" of "_s +
                            QString::number(area->viewport()->height())));
    }
}

// The window lies on the screen, and while the screen has room it needs no scrolling.
void checkFitsTheScreen(const QWidget& window) {
    const QRect available = window.screen()->availableGeometry();
    // The frame geometry includes the title bar and borders, so these too must lie within the area
    // the screen leaves free.
    QVERIFY2(available.contains(window.frameGeometry()),
             qPrintable(u"window %1x%2 on a screen of %3x%4"_s.arg(window.width())
                            .arg(window.height())
                            .arg(available.width())
                            .arg(available.height())));
    auto* area = child<QScrollArea>(window, "scrollArea");
    // A scroll bar maximum of 0 means there is nothing to scroll. A window already as tall as the
    // screen could not grow further, so there scrolling is allowed; the same holds for the width
    // below.
    if (window.frameGeometry().height() < available.height())
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    if (window.frameGeometry().width() < available.width())
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
}

} // namespace

// QTest runs the private slots as tests in the order declared, with initTestCase once ahead of
// them. Q_OBJECT in a .cpp file needs the moc include at the end.
class TestEvaluationWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void showsThePersonOverTheDefaultPeriod();
    void userChoosesThePeriodAndRefreshKeepsIt();
    void followsThePersonAndRefreshesAfterChanges();
    void europeanMethodAveragesAllButTheFirstDay();
    void everyLineShowsAfterFollowingAPersonWithMoreLines();
    void everyLineCanBeScrolledToAtTheSmallestSize();
    void longNameIsCutNotWidened();
    void periodWithoutReadingsOffersTheLatestDays();
    void impossibleReadingIsLeftOutAndSaidSo();
    void treatedPersonSeesTheTargetAndTheChangeTheyChoose();
};

// Runs before any window is made, so that all sizes measured later come from the same fonts.
void TestEvaluationWindow::initTestCase() {
    tolvi::substituteProgramFonts();
}

void TestEvaluationWindow::showsThePersonOverTheDefaultPeriod() {
    Fixture data;
    // The window asks this function for today's date, which keeps the expected periods the same on
    // whatever day the tests run.
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"母"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), u"家庭血圧の評価"_s);
    QCOMPARE(child<QLabel>(window, "personLabel")->text(), u"氏名: 母"_s);
    QCOMPARE(dayIn(window, "firstDayEdit"), QDate(2025, 3, 25));
    QCOMPARE(dayIn(window, "lastDayEdit"), kToday);
    QCOMPARE(headerOf(window, 3), u"最高血圧(mmHg)\n平均"_s);
    QCOMPARE(headerOf(window, 9), u"脈拍(拍/分)\n平均"_s);
    QCOMPARE(cell(window, 0, 0), u"朝"_s);
    QCOMPARE(cell(window, 0, 1), u"7"_s);
    QCOMPARE(cell(window, 0, 3), meanOf(kMorningSystolic));
    QCOMPARE(cell(window, 0, 4), u"131〜141"_s);
    QCOMPARE(cell(window, 0, 6), u"82.0"_s);
    QCOMPARE(cell(window, 0, 7), u"82〜82"_s);
    // Seven equal diastolic values have no spread.
    QCOMPARE(cell(window, 0, 8), u"0.0"_s);
    QCOMPARE(cell(window, 1, 0), u"夜"_s);
    QCOMPARE(cell(window, 1, 3), meanOf(kEveningSystolic));
    QCOMPARE(cell(window, 1, 9), u"66.0"_s);
    QCOMPARE(child<QLabel>(window, "summaryLabel")->text(),
             u"朝: %1/82.0 mmHg、脈拍 70.0 拍/分(7日間のうち7日測定)\n"
             "夜: %2/72.0 mmHg、脈拍 66.0 拍/分(7日間のうち7日測定)"_s.arg(
                 meanOf(kMorningSystolic), meanOf(kEveningSystolic)));
    // The morning mean 136.4/82.0 reaches 135 but not 85, hence the isolated systolic form; the
    // evening's 121.3/72.0 stays below both. One side over the limit is enough for home
    // hypertension, and the morning alone being over makes it the morning type. The difference is
    // 136.43 − 121.29 = 15.14, shown as +15.1.
    QCOMPARE(child<QLabel>(window, "assessmentLabel")->text(),
             u"朝の平均: Ⅰ度高血圧、(孤立性)収縮期高血圧\n夜の平均: 正常高値血圧\n"
             "家庭高血圧: あり(朝または夜の平均が135/85mmHg以上)\n"
             "早朝高血圧(朝のみ高い型): あり(朝の平均が135/85mmHg以上、夜の平均は未満)\n"
             "朝夜差(ME差、最高血圧の朝−夜): +15.1mmHg"_s);
    QVERIFY(child<QLabel>(window, "assessmentLabel")->font().bold());
    // Every day has readings and none is left out, so the note and the offer of other days stay
    // hidden.
    QVERIFY(!child<QLabel>(window, "periodNoteLabel")->isVisible());
    QVERIFY(!child<QPushButton>(window, "latestDaysButton")->isVisible());
    QVERIFY(child<QLabel>(window, "methodLabel")->text().contains(u"JSH2025"_s));
    QCOMPARE(child<QLabel>(window, "noteLabel")->text(),
             u"この評価は診断ではありません。数値は医師に見せて相談してください。"_s);

    // Set to a file path, this variable keeps a picture of the window; otherwise nothing is
    // written.
    if (qEnvironmentVariableIsSet("TOLVI_KEEP_EVALUATION_PNG"))
        window.grab().save(qEnvironmentVariable("TOLVI_KEEP_EVALUATION_PNG"));
}

void TestEvaluationWindow::userChoosesThePeriodAndRefreshKeepsIt() {
    Fixture data;
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"母"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Three steps back from 03/31 leave 03/25 to 03/28, four days and so one short of the five
    // needed for a classification.
    stepDay(window, "lastDayEdit", Qt::Key_Down, 3);
    QCOMPARE(dayIn(window, "lastDayEdit"), QDate(2025, 3, 28));
    QCOMPARE(cell(window, 0, 1), u"4"_s);
    QCOMPARE(cell(window, 0, 3), meanOf(kMorningSystolic.first(4)));
    QCOMPARE(cell(window, 0, 12), u"参考値(5日未満)"_s);
    QVERIFY(child<QLabel>(window, "assessmentLabel")
                ->text()
                .startsWith(u"朝の平均: 参考値(5日未満)のため分類しません"_s));

    // A first day after the last one moves the last day along.
    stepDay(window, "firstDayEdit", Qt::Key_Up, 5);
    QCOMPARE(dayIn(window, "firstDayEdit"), QDate(2025, 3, 30));
    QCOMPARE(dayIn(window, "lastDayEdit"), QDate(2025, 3, 30));
    QCOMPARE(cell(window, 0, 1), u"1"_s);

    // New readings outside the chosen period leave it as it is.
    tolvi::test::addReadings(data.table, {u"母|2025/03/24|1|100|60|60|"_s});
    window.refresh();
    // The extra parentheses are needed because QCOMPARE is a macro: commas inside braces would
    // otherwise split its arguments.
    QCOMPARE(window.period(), (tolvi::evaluation::Period{QDate(2025, 3, 30), QDate(2025, 3, 30)}));
    QCOMPARE(cell(window, 0, 1), u"1"_s);

    QTest::mouseClick(child<QPushButton>(window, "defaultPeriodButton"), Qt::LeftButton);
    // 03/24 now has a reading too, but the default still takes the last seven days, so it begins
    // on 03/25 as before.
    QCOMPARE(window.period(), (tolvi::evaluation::Period{QDate(2025, 3, 25), kToday}));
    QCOMPARE(cell(window, 0, 1), u"7"_s);
}

void TestEvaluationWindow::followsThePersonAndRefreshesAfterChanges() {
    Fixture data;
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"母"_s);

    window.setPerson(u"父"_s);
    QCOMPARE(child<QLabel>(window, "personLabel")->text(), u"氏名: 父"_s);
    // 父 has only two days of readings, so his default period begins with the first of them instead
    // of reaching back a full week.
    QCOMPARE(window.period(), (tolvi::evaluation::Period{QDate(2025, 3, 30), kToday}));
    QCOMPARE(cell(window, 0, 1), u"2"_s);
    QCOMPARE(cell(window, 0, 3), u"152.0"_s);
    QCOMPARE(cell(window, 1, 1), u"0"_s);
    QCOMPARE(cell(window, 1, 3), u"—"_s);

    // The default period follows new readings: a week of evenings from 03/23, the evenings'
    // own seven days.
    QStringList evenings;
    // The days 23 to 29 have two digits, so they fit the date text without padding.
    for (int day = 23; day <= 29; ++day)
        evenings << u"父|2025/03/%1|9|130|80|70|"_s.arg(day);
    tolvi::test::addReadings(data.table, evenings);
    window.refresh();
    // The evenings' seven days reach back to 03/23 while the mornings end on 03/31, so the period
    // spans nine days to hold both: two mornings and seven evenings.
    QCOMPARE(window.period(), (tolvi::evaluation::Period{QDate(2025, 3, 23), kToday}));
    QCOMPARE(cell(window, 0, 1), u"2"_s);
    QCOMPARE(cell(window, 1, 1), u"7"_s);

    window.setPerson(QString());
    QCOMPARE(child<QLabel>(window, "personLabel")->text(), u"人が選ばれていません"_s);
    QCOMPARE(child<QLabel>(window, "assessmentLabel")->text(),
             u"この期間には測定値がありません。"_s);
}

void TestEvaluationWindow::europeanMethodAveragesAllButTheFirstDay() {
    Fixture data;
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"母"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* choice = child<QComboBox>(window, "methodChoice");
    // The click opens the list. The keys then go to the list's view, not to the box, since the
    // open popup is what takes them.
    QTest::mouseClick(choice, Qt::LeftButton);
    QTest::keyClick(choice->view(), Qt::Key_Down);
    QTest::keyClick(choice->view(), Qt::Key_Return);

    QCOMPARE(window.method(), tolvi::evaluation::Method::European);
    QCOMPARE(child<QTableWidget>(window, "figuresTable")->rowCount(), 3);
    QCOMPARE(cell(window, 2, 1), u"6"_s);
    QCOMPARE(cell(window, 2, 2), u"12"_s);
    // Dropping 03/25 leaves six mornings (819) and six evenings (728), pooled as 1547 / 12 =
    // 128.9. With a diastolic mean of 77 that is below 135/85, so the answer turns to "なし"
    // although the mornings alone were above it.
    QCOMPARE(cell(window, 2, 3), meanOf(kMorningSystolic.mid(1) + kEveningSystolic.mid(1)));
    QVERIFY(child<QLabel>(window, "methodLabel")->text().contains(u"ESH"_s));
    QVERIFY(child<QLabel>(window, "assessmentLabel")->text().contains(u"家庭高血圧: なし"_s));
}

// 父 has three lines, 母 five: the window grows to show them, and shrinks back.
void TestEvaluationWindow::everyLineShowsAfterFollowingAPersonWithMoreLines() {
    Fixture data;
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"父"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(child<QLabel>(window, "assessmentLabel")->text().count(u'\n'), 2);
    const int fewerLinesHeight = window.height();

    window.setPerson(u"母"_s);
    // Lets the pending layout and resize events run; measured at once, the height could still be
    // that of the previous person.
    QCoreApplication::processEvents();

    QCOMPARE(child<QLabel>(window, "assessmentLabel")->text().count(u'\n'), 4);
    QVERIFY(window.height() > fewerLinesHeight);
    checkFitsTheScreen(window);
    checkEveryLineCanBeSeen(window);

    window.setPerson(u"父"_s);
    QCoreApplication::processEvents();
    // Exactly the earlier height: a window that only ever grew would keep empty space after 母.
    QCOMPARE(window.height(), fewerLinesHeight);
    checkEveryLineCanBeSeen(window);
}

void TestEvaluationWindow::everyLineCanBeScrolledToAtTheSmallestSize() {
    Fixture data;
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"母"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.resize(window.minimumSizeHint());
    QCoreApplication::processEvents();

    QVERIFY(window.height() < 400);
    // Without something to scroll, the check below would pass without testing that the lines can
    // be scrolled to.
    QVERIFY(child<QScrollArea>(window, "scrollArea")->verticalScrollBar()->maximum() > 0);
    checkEveryLineCanBeSeen(window);
}

void TestEvaluationWindow::longNameIsCutNotWidened() {
    Fixture data;
    // Eighty characters without a space, half of them full width, so the name cannot be broken at
    // a word.
    const QString longName = QString(u"長"_s).repeated(40) + QString(u"A"_s).repeated(40);
    tolvi::test::addReadings(data.table, {u"%1|2025/03/31|1|130|80|70|"_s.arg(longName)});
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"父"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int shortNameWidth = window.width();

    window.setPerson(longName);
    QCoreApplication::processEvents();

    QVERIFY(window.width() <= shortNameWidth);
    checkFitsTheScreen(window);
    auto* label = child<QLabel>(window, "personLabel");
    // text() returns the shortened text itself, so the ellipsis can be checked here; the whole
    // name remains in the tool tip.
    QVERIFY2(label->text().endsWith(u"…"_s), qPrintable(label->text()));
    QVERIFY(label->text().startsWith(u"氏名: 長長"_s));
    QCOMPARE(label->toolTip(), u"氏名: "_s + longName);
    QVERIFY(label->geometry().right() <= child<QWidget>(window, "contents")->width());
    checkEveryLineCanBeSeen(window);
}

// 祖母's readings are 40 days old, and one is dated tomorrow: the window says when the last
// reading was, offers the latest days, and names the reading after today.
void TestEvaluationWindow::periodWithoutReadingsOffersTheLatestDays() {
    Fixture data;
    QStringList readings{u"祖母|2025/04/01|1|150|90|70|"_s};
    // Ten mornings, from 02/10 to 02/19. The latest seven therefore begin on 02/13, and the offer
    // must leave the first three out.
    for (int back = 40; back < 50; ++back)
        readings << u"祖母|%1|1|132|84|70|"_s.arg(
            kToday.addDays(-back).toString(tolvi::kDateFormat));
    tolvi::test::addReadings(data.table, readings);
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"祖母"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // With no reading in reach, the period falls back to the seven days ending today, and the
    // reading of 04/01 does not stretch it.
    QCOMPARE(window.period(), (tolvi::evaluation::Period{QDate(2025, 3, 25), kToday}));
    QCOMPARE(child<QLabel>(window, "periodNoteLabel")->text(),
             u"最後の測定は2025/02/19です。\n"
             "未来の日付の測定値が1件あり、評価に含めていません。"_s);
    auto* offer = child<QPushButton>(window, "latestDaysButton");
    QVERIFY(offer->isVisible());
    QCOMPARE(offer->text(), u"測定値のある最後の7日(2025/02/13〜2025/02/19)を表示"_s);
    checkEveryLineCanBeSeen(window);

    QTest::mouseClick(offer, Qt::LeftButton);

    QCOMPARE(window.period(), (tolvi::evaluation::Period{QDate(2025, 2, 13), QDate(2025, 2, 19)}));
    QCOMPARE(cell(window, 0, 1), u"7"_s);
    QCOMPARE(cell(window, 0, 3), u"132.0"_s);
    QVERIFY(!offer->isVisible());
    // The line about the last reading goes once that reading is in view; the one about the future
    // reading holds for any period and stays.
    QCOMPARE(child<QLabel>(window, "periodNoteLabel")->text(),
             u"未来の日付の測定値が1件あり、評価に含めていません。"_s);
    // No period reaches past today.
    QCOMPARE(child<QDateEdit>(window, "lastDayEdit")->maximumDate(), kToday);
}

// A 9999 typed for 136 among a week of mornings: the window evaluates the other six and says
// that one was left out, where it once showed Grade III hypertension with a mean of four
// figures.
void TestEvaluationWindow::impossibleReadingIsLeftOutAndSaidSo() {
    Fixture data;
    QStringList readings;
    // The reading of 03/28, 141 in the list, becomes 9999. Left in, it would lift the mean to (814
    // + 9999) / 7 = 1544.7; without it the mean is 814 / 6 = 135.7, still above 135 and so still
    // Grade I.
    for (int i = 0; i < kMorningSystolic.size(); ++i)
        readings << u"祖父|%1|1|%2|82|70|"_s
                        .arg(QDate(2025, 3, 25 + i).toString(tolvi::kDateFormat))
                        .arg(i == 3 ? 9999 : kMorningSystolic[i]);
    tolvi::test::addReadings(data.table, readings);
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"祖父"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QList<int> kept = kMorningSystolic;
    kept.removeAt(3);
    QCOMPARE(cell(window, 0, 1), u"6"_s);
    QCOMPARE(cell(window, 0, 3), meanOf(kept));
    QCOMPARE(cell(window, 0, 4), u"131〜139"_s);
    QVERIFY(child<QLabel>(window, "assessmentLabel")->text().startsWith(u"朝の平均: Ⅰ度高血圧"_s));
    QVERIFY2(
        child<QLabel>(window, "periodNoteLabel")->text().startsWith(u"範囲外の 1 件を除きました"_s),
        qPrintable(child<QLabel>(window, "periodNoteLabel")->text()));
    QVERIFY(child<QLabel>(window, "periodNoteLabel")->isVisible());
    checkEveryLineCanBeSeen(window);
}

// 祖母 started a medicine 40 days ago (150/92 before, 128/78 after) and began to eat less
// salt 30 days ago. The window puts the target first, names the medicine, compares around
// the latest change and, once the user picks the start in the list, around the start.
void TestEvaluationWindow::treatedPersonSeesTheTargetAndTheChangeTheyChoose() {
    Fixture data;
    const QDate started = kToday.addDays(-40);
    QStringList readings;
    // Sixty mornings reaching back past the start on 02/19. back % 3 varies the systolic value by
    // 0 to 2, giving 150 to 152 before the start and 128 to 130 from that day on.
    for (int back = 0; back < 60; ++back) {
        const QDate day = kToday.addDays(-back);
        const bool after = day >= started;
        readings << u"祖母|%1|1|%2|%3|70|"_s.arg(day.toString(tolvi::kDateFormat))
                        .arg(after ? 128 + back % 3 : 150 + back % 3)
                        .arg(after ? 78 : 92);
    }
    tolvi::test::addReadings(data.table, readings);
    tolvi::insertMedication(data.table, {u"祖母"_s, u"アムロジピン"_s, u"5mg"_s, started, {}});
    tolvi::insertEvent(data.table, {u"祖母"_s, kToday.addDays(-20), u"減塩を始めた"_s});
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"祖母"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QStringList lines = child<QLabel>(window, "assessmentLabel")->text().split(u'\n');
    // The first 40 characters end just before the evening's verdict, so only the target and the
    // morning's result are compared. Mornings of 128 to 130 over 78 miss 125/75.
    QCOMPARE(lines[0].left(40),
             u"治療中の降圧目標 125/75mmHg未満(JSH2025): 朝 未達成、夜 判定できません"_s.left(40));
    QCOMPARE(lines[1], u"治療中: アムロジピン 5mg(2025/02/19から)"_s);
    QVERIFY(lines[2].startsWith(u"参考 朝の平均: "_s));

    // The latest change of a medicine is shown first, the later event listed above it.
    auto* choice = child<QComboBox>(window, "changeChoice");
    QCOMPARE(choice->count(), 2);
    QCOMPARE(choice->currentText(), u"2025/02/19 アムロジピン 5mg 開始"_s);
    choice->setFocus();
    // The later event stands above the selected medicine in the list, so Up reaches it.
    QTest::keyClick(choice, Qt::Key_Up);
    QCOMPARE(choice->currentText(), u"2025/03/11 出来事: 減塩を始めた"_s);
    auto* comparison = child<QTableWidget>(window, "comparisonTable");
    // Both sides of the event lie after the start: 03/11 is 20 days back, the days before
    // it 21 to 34 back; after it only the days from 03/18 to today.
    QList<int> beforeEvent;
    for (int back = 21; back <= 34; ++back)
        beforeEvent << 128 + back % 3;
    QCOMPARE(comparison->item(0, 1)->text(), u"%1(14日)"_s.arg(meanOf(beforeEvent)));
    // The seven days from the event on are left out, so its after side runs from 03/18 to 03/31,
    // exactly fourteen days.
    QCOMPARE(comparison->item(0, 2)->text().right(5), u"(14日)"_s);

    QTest::keyClick(choice, Qt::Key_Down);
    QCOMPARE(choice->currentText(), u"2025/02/19 アムロジピン 5mg 開始"_s);
    QCOMPARE(window.chosenChange()->kind, tolvi::evaluation::ChangeKind::Start);
    // Before: 02/05 to 02/18, 150 + back % 3 for back 41 to 54; after: 02/26 to 03/11.
    QList<int> before;
    QList<int> after;
    for (int back = 41; back <= 54; ++back)
        before << 150 + back % 3;
    for (int back = 20; back <= 33; ++back)
        after << 128 + back % 3;
    QCOMPARE(comparison->item(0, 1)->text(), u"%1(14日)"_s.arg(meanOf(before)));
    QCOMPARE(comparison->item(0, 2)->text(), u"%1(14日)"_s.arg(meanOf(after)));
    // Taking the difference of rounded means could be a tenth off in general. Here both are whole,
    // 129.0 and 151.0, so −22.0 is exact.
    const double difference = meanOf(after).toDouble() - meanOf(before).toDouble();
    QVERIFY2(comparison->item(0, 3)->text().startsWith(QString::number(difference, 'f', 1) + u'('),
             qPrintable(comparison->item(0, 3)->text()));
    QVERIFY(
        child<QLabel>(window, "comparisonNoteLabel")->text().contains(u"2025/02/05〜2025/02/18"_s));

    // The long view: twelve months, the medicine as a band, the event as a mark.
    QCOMPARE(child<QTableWidget>(window, "monthsTable")->rowCount(), 12);
    const tolvi::report::ReportChart& chart =
        child<tolvi::LongViewChart>(window, "longViewChart")->chart();
    QCOMPARE(chart.bands.size(), std::size_t(1));
    // The medicine has no end date, so its band runs on to the edge of the chart.
    QCOMPARE(chart.bands[0].days, (tolvi::evaluation::Period{started, QDate(2025, 3, 31)}));
    QCOMPARE(chart.marks.size(), std::size_t(1));
    // The number ties this line to the event's mark in the chart.
    QCOMPARE(child<QLabel>(window, "eventsLabel")->text(), u"出来事 1: 2025/03/11 減塩を始めた"_s);
    checkEveryLineCanBeSeen(window);
    // Grabs the contents and not the window, so the picture also holds what is scrolled out of
    // view.
    if (qEnvironmentVariableIsSet("TOLVI_KEEP_WINDOW_PNG"))
        child<QWidget>(window, "contents")
            ->grab()
            .save(qEnvironmentVariable("TOLVI_KEEP_WINDOW_PNG"));
}

// Widgets need a QApplication, which QTEST_MAIN creates here before running the tests.
QTEST_MAIN(TestEvaluationWindow)
#include "test_evaluation_window.moc"
