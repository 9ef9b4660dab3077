// The evaluation window over a real table: what it shows for a person, the period the user
// edits, following the person and refreshing after changes, and the European method.
#include "data_folder.h"
#include "evaluation_view/evaluation_window.h"
#include "readings.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "ui/program_font.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

const QDate kToday(2025, 3, 31);
const QList<int> kMorningSystolic{136, 134, 138, 141, 131, 136, 139}; // 03/25 to 03/31
const QList<int> kEveningSystolic{121, 118, 125, 122, 119, 124, 120};

// The mean as a person with a calculator writes it, one decimal.
QString meanOf(const QList<int>& values) {
    const double sum = std::accumulate(values.begin(), values.end(), 0.0);
    return QString::number(sum / values.size(), 'f', 1);
}

struct Fixture {
    Fixture() {
        tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
        table.setDatabaseName(folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
        QStringList readings;
        for (int i = 0; i < kMorningSystolic.size(); ++i) {
            const QString day = QDate(2025, 3, 25 + i).toString(tolvi::kDateFormat);
            readings << u"母|%1|1|%2|82|70|"_s.arg(day).arg(kMorningSystolic[i])
                     << u"母|%1|9|%2|72|66|"_s.arg(day).arg(kEveningSystolic[i]);
        }
        readings << u"母|2025/02/01|1|180|100|80|朝寝坊"_s << u"父|2025/03/30|1|150|95|75|"_s
                 << u"父|2025/03/31|1|154|97|74|"_s;
        tolvi::test::addReadings(table, readings);
    }

    tolvi::test::DataFolder folder;
    tolvi::MeasurementTable table;
};

template <typename Widget> Widget* child(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QLatin1String(name));
    if (!widget)
        qFatal("no %s in the window", name);
    return widget;
}

QString cell(const QWidget& window, int row, int column) {
    const QTableWidgetItem* item = child<QTableWidget>(window, "figuresTable")->item(row, column);
    return item ? item->text() : u"(none)"_s;
}

QString headerOf(const QWidget& window, int column) {
    return child<QTableWidget>(window, "figuresTable")->horizontalHeaderItem(column)->text();
}

QDate dayIn(const QWidget& window, const char* edit) {
    return child<QDateEdit>(window, edit)->date();
}

// The user clicks into a day box and steps its day with the arrow key.
void stepDay(QWidget& window, const char* edit, Qt::Key key, int times) {
    auto* line = child<QDateEdit>(window, edit)->findChild<QLineEdit*>();
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
    QTest::keyClick(line, Qt::Key_End);
    for (int i = 0; i < times; ++i)
        QTest::keyClick(line, key);
}

} // namespace

class TestEvaluationWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void showsThePersonOverTheDefaultPeriod();
    void userChoosesThePeriodAndRefreshKeepsIt();
    void followsThePersonAndRefreshesAfterChanges();
    void europeanMethodAveragesAllButTheFirstDay();
};

void TestEvaluationWindow::initTestCase() {
    tolvi::substituteProgramFonts();
}

void TestEvaluationWindow::showsThePersonOverTheDefaultPeriod() {
    Fixture data;
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"母"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), u"家庭血圧の評価"_s);
    QCOMPARE(child<QLabel>(window, "personLabel")->text(), u"氏名: 母"_s);
    QCOMPARE(dayIn(window, "firstDayEdit"), QDate(2025, 3, 25));
    QCOMPARE(dayIn(window, "lastDayEdit"), kToday);
    QCOMPARE(headerOf(window, 3), u"最高血圧\n平均"_s);
    QCOMPARE(cell(window, 0, 0), u"朝"_s);
    QCOMPARE(cell(window, 0, 1), u"7"_s);
    QCOMPARE(cell(window, 0, 3), meanOf(kMorningSystolic));
    QCOMPARE(cell(window, 0, 4), u"131〜141"_s);
    QCOMPARE(cell(window, 0, 6), u"82.0"_s);
    QCOMPARE(cell(window, 0, 7), u"82〜82"_s);
    QCOMPARE(cell(window, 0, 8), u"0.0"_s);
    QCOMPARE(cell(window, 1, 0), u"夜"_s);
    QCOMPARE(cell(window, 1, 3), meanOf(kEveningSystolic));
    QCOMPARE(cell(window, 1, 9), u"66.0"_s);
    QCOMPARE(child<QLabel>(window, "assessmentLabel")->text(),
             u"朝の平均: Ⅰ度高血圧、(孤立性)収縮期高血圧\n夜の平均: 正常高値血圧\n"
             "家庭高血圧: あり(朝または夜の平均が135/85mmHg以上)\n"
             "降圧目標(125/75mmHg未満): 未達成\n"
             "早朝高血圧: あり(朝の平均だけが135/85mmHg以上)\n"
             "朝と夜の最高血圧平均の差(朝−夜): +15.1mmHg"_s);
    QVERIFY(child<QLabel>(window, "methodLabel")->text().contains(u"JSH2019/JSH2025"_s));
    QCOMPARE(child<QLabel>(window, "noteLabel")->text(),
             u"この評価は診断ではありません。数値は医師に見せて相談してください。"_s);

    if (qEnvironmentVariableIsSet("TOLVI_KEEP_EVALUATION_PNG"))
        window.grab().save(qEnvironmentVariable("TOLVI_KEEP_EVALUATION_PNG"));
}

void TestEvaluationWindow::userChoosesThePeriodAndRefreshKeepsIt() {
    Fixture data;
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"母"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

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
    QCOMPARE(window.period(), (tolvi::evaluation::Period{QDate(2025, 3, 30), QDate(2025, 3, 30)}));
    QCOMPARE(cell(window, 0, 1), u"1"_s);

    QTest::mouseClick(child<QPushButton>(window, "defaultPeriodButton"), Qt::LeftButton);
    QCOMPARE(window.period(), (tolvi::evaluation::Period{QDate(2025, 3, 25), kToday}));
    QCOMPARE(cell(window, 0, 1), u"7"_s);
}

void TestEvaluationWindow::followsThePersonAndRefreshesAfterChanges() {
    Fixture data;
    tolvi::EvaluationWindow window(nullptr, [] { return kToday; });
    window.showFor(data.table, u"母"_s);

    window.setPerson(u"父"_s);
    QCOMPARE(child<QLabel>(window, "personLabel")->text(), u"氏名: 父"_s);
    QCOMPARE(window.period(), (tolvi::evaluation::Period{QDate(2025, 3, 30), kToday}));
    QCOMPARE(cell(window, 0, 1), u"2"_s);
    QCOMPARE(cell(window, 0, 3), u"152.0"_s);
    QCOMPARE(cell(window, 1, 1), u"0"_s);
    QCOMPARE(cell(window, 1, 3), u"—"_s);

    // The default period follows new readings: a week of evenings from 03/23.
    QStringList evenings;
    for (int day = 23; day <= 29; ++day)
        evenings << u"父|2025/03/%1|9|130|80|70|"_s.arg(day);
    tolvi::test::addReadings(data.table, evenings);
    window.refresh();
    QCOMPARE(window.period(), (tolvi::evaluation::Period{QDate(2025, 3, 25), kToday}));
    QCOMPARE(cell(window, 1, 1), u"5"_s);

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
    QTest::mouseClick(choice, Qt::LeftButton);
    QTest::keyClick(choice->view(), Qt::Key_Down);
    QTest::keyClick(choice->view(), Qt::Key_Return);

    QCOMPARE(window.method(), tolvi::evaluation::Method::European);
    QCOMPARE(child<QTableWidget>(window, "figuresTable")->rowCount(), 3);
    QCOMPARE(cell(window, 2, 1), u"6"_s);
    QCOMPARE(cell(window, 2, 2), u"12"_s);
    QCOMPARE(cell(window, 2, 3), meanOf(kMorningSystolic.mid(1) + kEveningSystolic.mid(1)));
    QVERIFY(child<QLabel>(window, "methodLabel")->text().contains(u"ESH"_s));
    QVERIFY(child<QLabel>(window, "assessmentLabel")->text().contains(u"家庭高血圧: なし"_s));
}

QTEST_MAIN(TestEvaluationWindow)
#include "test_evaluation_window.moc"
