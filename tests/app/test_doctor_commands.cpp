// The main window's commands for the doctor: the evaluation window that follows the person
// and every change of readings, the chart's reference lines kept in the settings file, and
// the report saved as PDF or printed from the file menu.
#include "../editing/editing_test_support.h"
#include "app/main_window.h"
#include "children.h"
#include "data_folder.h"
#include "editing/entry_dialog.h"
#include "evaluation_view/evaluation_window.h"
#include "exchange/cp932.h"
#include "file_dialog_answers.h"
#include "files.h"
#include "main_window_fixture.h"
#include "modal_watcher.h"
#include "pdf_tools.h"
#include "readings.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "store/treatment.h"
#include "ui/program_font.h"
#include "views/pressure_chart.h"
#include "views/trend_chart.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <numeric>

using tolvi::EvaluationWindow;
using tolvi::MainWindow;
using tolvi::test::child;
using tolvi::test::ModalWatcher;
using namespace Qt::StringLiterals;

namespace {

// The morning after the last reading. A reading entered now falls on 04/01, a day without any, and
// the report's date and its offered file name follow from this day as well.
const QDateTime kNow(QDate(2025, 4, 1), QTime(8, 0));
// 母's readings from 03/25 to 03/31, a morning and an evening each day.
const QList<int> kMorningSystolic{128, 137, 131, 142, 135, 129, 140};
// The four lists run in parallel: index i is the day 03/25 + i. They have to stay equally long,
// because familyReadings() counts by the first one and indexes the others with it.
const QList<int> kMorningDiastolic{82, 86, 80, 88, 84, 79, 85};
const QList<int> kEveningSystolic{118, 125, 121, 130, 122, 119, 127};
const QList<int> kEveningDiastolic{72, 76, 70, 78, 73, 71, 75};

// Each day gives two lines, with 1 for the morning and 9 for the evening. For i = 2 they hold
// 131/80 with pulse 62, and 121/70 with pulse 66.
QStringList familyReadings() {
    QStringList readings;
    for (int i = 0; i < kMorningSystolic.size(); ++i) {
        // With seven values the day runs from 25 to 31. An eighth would ask for March 32nd, which
        // is no valid QDate.
        const QString day = QDate(2025, 3, 25 + i).toString(tolvi::kDateFormat);
        readings << u"母|%1|1|%2|%3|%4|"_s.arg(day)
                        .arg(kMorningSystolic[i])
                        .arg(kMorningDiastolic[i])
                        .arg(60 + i)
                 << u"母|%1|9|%2|%3|%4|"_s.arg(day)
                        .arg(kEveningSystolic[i])
                        .arg(kEveningDiastolic[i])
                        .arg(64 + i);
    }
    // 父 has this one reading and no evening, so the tests can show a person with an empty half,
    // and one whose last reading is deleted.
    readings << u"父|2025/03/30|1|150|95|70|"_s;
    return readings;
}

// The mean in tenths as one works it out by hand: the sum over the count, rounded half up.
int meanTenths(const QList<int>& values) {
    // No values give 0, which is also what the evaluation is expected to hold for a half without
    // readings. It keeps the division below from dividing by zero.
    if (values.isEmpty())
        return 0;
    const int sum = std::accumulate(values.begin(), values.end(), 0);
    // Works in whole numbers: the mean in hundredths, cut off, then plus 5 and divided by 10. The
    // seven morning systolic values add up to 942: 94200 / 7 is 13457, plus 5 is 13462, and that
    // gives 1346, or 134.6. This rounds half up only for sums that are not negative.
    return (sum * 100 / static_cast<int>(values.size()) + 5) / 10;
}

// Keeps the decimal even when it is zero: 1346 becomes "134.6" and 1300 becomes "130.0".
QString meanText(const QList<int>& values) {
    const int tenths = meanTenths(values);
    return u"%1.%2"_s.arg(tenths / 10).arg(tenths % 10);
}

// The family's table, and the main window over it with its entry dialog, on a fixed clock.
struct Window : tolvi::test::MainWindowFixture {
    // The fixture is told to open later, so that a settings file given by the test is in place
    // before the main window reads it. The text's %1 can be filled only here, once the folder
    // exists.
    explicit Window(const QString& settingsText = {})
        : MainWindowFixture(familyReadings(), OpenLater) {
        if (!settingsText.isEmpty())
            tolvi::test::writeFile(settings, settingsText.arg(folder.path()).toUtf8());
        open();
    }

    EvaluationWindow& evaluation() const {
        return *child<EvaluationWindow>(*mainWindow, "evaluationWindow");
    }

    // Members are built after the base class but before the constructor's body. The clock is
    // therefore fixed and the watcher ready when open() runs there.
    const tolvi::test::ScopedClock clock{kNow};
    ModalWatcher watcher;
};

// The captions of a menu's items, a separator as "-".
QString captions(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? u"-"_s : action->text());
    return texts.join(u" | "_s);
}

QString menuBarCaptions(const MainWindow& mainWindow) {
    QStringList texts;
    for (const QAction* action : mainWindow.menuBar()->actions())
        texts << action->text();
    return texts.join(u" | "_s);
}

} // namespace

// Every test builds its own Window, so the tests share no data and may run in any order. Answers
// to dialogs are queued in the watcher before the action is triggered, because the checks follow
// as soon as trigger() returns.
class TestDoctorCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void menusHoldTheDoctorsCommands();
    void evaluationFollowsThePersonAndEveryChange_data();
    void evaluationFollowsThePersonAndEveryChange();
    void evaluationChosenAgainKeepsTheUsersPeriod();
    void referenceLinesAreKeptInTheSettingsFile_data();
    void referenceLinesAreKeptInTheSettingsFile();
    void reportIsSavedAsTwoA4Pages_data();
    void reportIsSavedAsTwoA4Pages();
    void reportComparesAroundTheChangeChosenInTheWindow();
    void reportThatCannotBeSavedIsReported();
    void reportIsNeverSavedOverTheTable();
    void reportPrintingWithoutAPrinterReachesTheExceptionBox();
};

// Qt Test runs this once before the other slots, so the fonts are set before the first window is
// made or report drawn.
void TestDoctorCommands::initTestCase() {
    tolvi::substituteProgramFonts();
}

void TestDoctorCommands::menusHoldTheDoctorsCommands() {
    Window w;
    QCOMPARE(menuBarCaptions(*w.mainWindow), u"ファイル(&F) | 編集(&E) | 表示(&V) | ヘルプ(&H)"_s);
    // One string holds order, separators and access keys, so a change to any of them shows here.
    // Within a menu each letter after & occurs once; a new item needs one that is still free.
    QCOMPARE(captions(*child<QMenu>(*w.mainWindow, "fileMenu")),
             u"インポート(&I)... | エクスポート(&E)... | 表計算ソフト用にエクスポート(&S)... | "
             u"血圧計から取り込む(&B)... | ほかのソフトから取り込む(&O)... | "
             u"FHIR形式で書き出す(&H)... | - | バックアップを保存(&U)... | "
             u"バックアップから復元(&T)... | - | グラフを印刷(&G) | "
             u"医師用レポートを保存(&R)... | 医師用レポートを印刷(&P) | - | 終了(&X)"_s);
    QCOMPARE(captions(*child<QMenu>(*w.mainWindow, "viewMenu")),
             u"家庭血圧の評価(&V)... | - | 朝のみ表示(&M) | 夜のみ表示(&N) | 朝、夜表示(&B) | - | "
             u"最高血圧のグラフ(&S) | 最低血圧のグラフ(&D) | 脈拍数のグラフ(&P) | - | "
             u"グラフに基準線を表示(&L) | グラフに服薬を表示(&K)"_s);
    QVERIFY(w.action("referenceLinesAction").isCheckable());
    // This Window was given no settings text. The menu item and the chart each hold their own
    // state, so both are checked.
    QVERIFY(!w.action("referenceLinesAction").isChecked());
    QVERIFY(
        !child<tolvi::TrendChart>(*w.mainWindow, "chart")->pressureChart()->referenceLinesShown());
}

// Each row changes the readings or the person as a user does, with the evaluation window
// open on 母; the window then shows the person and the systolic values of the default
// period's mornings and evenings.
void TestDoctorCommands::evaluationFollowsThePersonAndEveryChange_data() {
    // The command is a small script which the test reads by its beginning, its end and the words
    // in it. The two lists are the values whose count and mean the window has to show.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("personShown");
    QTest::addColumn<QList<int>>("mornings");
    QTest::addColumn<QList<int>>("evenings");
    // 03/25 with its 128 drops out and 04/01 with 150 comes in, so there are still seven mornings.
    // The sum is 964 and the mean 137.7.
    const QList<int> movedOn = kMorningSystolic.mid(1) + QList<int>{150};
    // The mornings move on; the evenings keep their own seven days.
    QTest::newRow("a reading added today moves the period on")
        << u"add"_s << u"氏名: 母"_s << movedOn << kEveningSystolic;
    QTest::newRow("an added reading undone, then redone")
        << u"add, undo, redo"_s << u"氏名: 母"_s << movedOn << kEveningSystolic;
    QTest::newRow("an added reading undone")
        << u"add, undo"_s << u"氏名: 母"_s << kMorningSystolic << kEveningSystolic;
    // The newest reading is the evening of 03/31, so 127 becomes 140 and the mornings stay as they
    // were.
    QTest::newRow("the newest reading corrected")
        << u"correct"_s << u"氏名: 母"_s << kMorningSystolic
        << kEveningSystolic.first(6) + QList<int>{140};
    // There is no older evening to move up, so six remain: 735 / 6 gives a mean of 122.5.
    QTest::newRow("the newest reading deleted")
        << u"delete"_s << u"氏名: 母"_s << kMorningSystolic << kEveningSystolic.first(6);
    QTest::newRow("a reading imported")
        << u"import"_s << u"氏名: 母"_s << movedOn << kEveningSystolic;
    QTest::newRow("another person chosen")
        << u"choose 父"_s << u"氏名: 父"_s << QList<int>{150} << QList<int>{};
    // The window does not go over to 母, who still has readings; it says that nobody is chosen and
    // shows empty halves.
    QTest::newRow("the chosen person's last reading deleted")
        << u"choose 父, delete"_s << u"人が選ばれていません"_s << QList<int>{} << QList<int>{};
}

void TestDoctorCommands::evaluationFollowsThePersonAndEveryChange() {
    QFETCH(QString, command);
    QFETCH(QString, personShown);
    QFETCH(QList<int>, mornings);
    QFETCH(QList<int>, evenings);
    Window w;
    w.action("evaluationAction").trigger();
    QVERIFY(w.evaluation().isVisible());
    QCOMPARE(child<QLabel>(w.evaluation(), "personLabel")->text(), u"氏名: 母"_s);
    // The state before the change is checked first; otherwise a row that expects the old values
    // could pass with a window that never showed them.
    QCOMPARE(w.evaluation().shownEvaluation().morning.systolic.meanTenths,
             meanTenths(kMorningSystolic));

    if (command.startsWith(u"add")) {
        // Only the three values are typed. Name, day and time of day stay as the dialog offers
        // them, and these have to be 母 and the morning of 04/01 for the expected means to come
        // out.
        w.watcher.queue(tolvi::test::confirmEntry([](tolvi::EntryDialog& d) {
            child<QLineEdit>(d, "systolicEdit")->setText(u"150"_s);
            child<QLineEdit>(d, "diastolicEdit")->setText(u"90"_s);
            child<QLineEdit>(d, "pulseEdit")->setText(u"70"_s);
        }));
        w.action("addReadingAction").trigger();
        // Undo comes before redo, so "add, undo, redo" ends with the reading back in the table.
        if (command.contains(u"undo"))
            w.action("undoAction").trigger();
        if (command.contains(u"redo"))
            w.action("redoAction").trigger();
    } else if (command == u"correct") {
        w.watcher.queue(tolvi::test::confirmEntry(
            [](tolvi::EntryDialog& d) { child<QLineEdit>(d, "systolicEdit")->setText(u"140"_s); }));
        w.action("correctReadingAction").trigger();
    } else if (command == u"import") {
        // The file carries the same reading as the typed one, 150/90 with pulse 70 on the morning
        // of 04/01, so both ways have to lead to the same result.
        const QString file = w.folder.file(u"取り込み.csv"_s);
        tolvi::test::writeFile(
            file, tolvi::Cp932Codec()
                      .encode(u"#名前,年月日,朝/夜,最高血圧,最低血圧,脈拍数,コメント\r\n"
                              u"母,2025/04/01,1,150,90,70,\r\n")
                      .value());
        w.watcher.queue(tolvi::test::chooseFile(file));
        w.action("importAction").trigger();
    } else {
        // Two separate conditions: "choose 父, delete" goes through both, plain "delete" only
        // through the second and so acts on 母.
        if (command.startsWith(u"choose 父"))
            w.pickPerson(u"父"_s);
        if (command.endsWith(u"delete")) {
            w.watcher.pressOk();
            w.action("deleteReadingAction").trigger();
        }
    }
    // An answer left over would mean that a dialog the row counts on never came up.
    QCOMPARE(w.watcher.pendingAnswers(), 0);

    const tolvi::evaluation::Evaluation& shown = w.evaluation().shownEvaluation();
    QVERIFY(w.evaluation().isVisible());
    QCOMPARE(child<QLabel>(w.evaluation(), "personLabel")->text(), personShown);
    // The days are compared as well as the means, since a mean alone does not tell how many
    // readings went into it.
    QCOMPARE(shown.morning.days, static_cast<int>(mornings.size()));
    QCOMPARE(shown.evening.days, static_cast<int>(evenings.size()));
    QCOMPARE(shown.morning.systolic.meanTenths, meanTenths(mornings));
    QCOMPARE(shown.evening.systolic.meanTenths, meanTenths(evenings));
    // When nobody is chosen the command is disabled, though the window opened earlier stays
    // visible.
    QCOMPARE(w.action("evaluationAction").isEnabled(), !w.mainWindow->currentName().isEmpty());
}

void TestDoctorCommands::evaluationChosenAgainKeepsTheUsersPeriod() {
    Window w;
    w.action("evaluationAction").trigger();
    // The first day differs from the default 03/25, so a window that went back to its default
    // period would be noticed.
    const tolvi::evaluation::Period chosen{QDate(2025, 3, 27), QDate(2025, 3, 31)};
    w.evaluation().setPeriod(chosen);

    w.action("evaluationAction").trigger();
    QCOMPARE(w.evaluation().period(), chosen);

    // Closed and opened again, the window starts afresh from the default period.
    w.evaluation().close();
    w.action("evaluationAction").trigger();
    QCOMPARE(w.evaluation().period().first, QDate(2025, 3, 25));
}

// The settings file around the key: a comment, the two table keys and another section.
// %1 is the data folder, %2 the key's line (empty when absent).
const QString kSettingsAround =
    u"; mine\n[Config]\nDatabaseName=%1\nTableName=血圧表.db\n%2\n[Other]\nk=v\n"_s;

void TestDoctorCommands::referenceLinesAreKeptInTheSettingsFile_data() {
    QTest::addColumn<QString>("keyBefore");
    QTest::addColumn<bool>("shownAtStart");
    QTest::addColumn<bool>("userToggles");
    QTest::addColumn<QString>("keyAfter");
    // Each key line brings its own line end, so the empty line before [Other] is there in every
    // row. A key added by the program has to land above it, inside [Config].
    QTest::newRow("absent key: hidden, shown by the user")
        << QString() << false << true << u"ReferenceLines=1\n"_s;
    // Closing the window must not write a key the user never touched: the file stays as it was.
    QTest::newRow("absent key, left alone: stays absent")
        << QString() << false << false << QString();
    QTest::newRow("shown, hidden by the user")
        << u"ReferenceLines=1\n"_s << true << true << u"ReferenceLines=0\n"_s;
    QTest::newRow("shown, left alone")
        << u"ReferenceLines=1\n"_s << true << false << u"ReferenceLines=1\n"_s;
    // Here the file changes without the user's doing: on closing, the unreadable value is replaced
    // by 0, the state that was shown.
    QTest::newRow("text that is no number reads as hidden")
        << u"ReferenceLines=yes\n"_s << false << false << u"ReferenceLines=0\n"_s;
}

void TestDoctorCommands::referenceLinesAreKeptInTheSettingsFile() {
    QFETCH(QString, keyBefore);
    QFETCH(bool, shownAtStart);
    QFETCH(bool, userToggles);
    QFETCH(QString, keyAfter);
    // The folder does not exist yet, so %1 is replaced by itself and left for Window to fill. Both
    // arguments go into one arg() call, which does not look for places again in the text it has
    // just put in.
    Window w(kSettingsAround.arg(u"%1"_s, keyBefore));
    // Looks the chart up at each call, because the window is opened a second time further down and
    // a kept pointer might belong to the first.
    const auto shown = [&w] {
        return child<tolvi::TrendChart>(*w.mainWindow, "chart")
            ->pressureChart()
            ->referenceLinesShown();
    };
    QCOMPARE(w.action("referenceLinesAction").isChecked(), shownAtStart);
    QCOMPARE(shown(), shownAtStart);

    if (userToggles)
        w.action("referenceLinesAction").trigger();
    // The toggle turns the state round, so it is shown at the end when exactly one of the two is
    // true: shown and toggled gives hidden.
    const bool shownAtClose = shownAtStart != userToggles;
    QCOMPARE(w.action("referenceLinesAction").isChecked(), shownAtClose);
    QCOMPARE(shown(), shownAtClose);
    w.mainWindow->close();

    // The file is read only after the window has closed. The whole text is compared, so the
    // comment, the other keys and the foreign section have to survive in their places.
    QCOMPARE(QString::fromUtf8(tolvi::test::fileBytes(w.settings)),
             kSettingsAround.arg(w.folder.path(), keyAfter));
    w.open();
    QCOMPARE(w.action("referenceLinesAction").isChecked(), shownAtClose);
    QCOMPARE(shown(), shownAtClose);
}

// The report over the default period with the window closed, or over the period and
// method the open evaluation window shows.
void TestDoctorCommands::reportIsSavedAsTwoA4Pages_data() {
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<QString>("periodText");
    QTest::addColumn<int>("firstDay"); // index of the period's first day in the readings
    QTest::newRow("default period") << false << u"2025/03/25〜2025/03/31"_s << 0;
    // Index 2 is 03/27. The morning systolic values from there are 131, 142, 135, 129 and 140,
    // whose mean is 135.4 instead of the week's 134.6, so a report over the wrong period is
    // noticed.
    QTest::newRow("the evaluation window's period") << true << u"2025/03/27〜2025/03/31"_s << 2;
}

void TestDoctorCommands::reportIsSavedAsTwoA4Pages() {
    QFETCH(bool, windowOpen);
    QFETCH(QString, periodText);
    QFETCH(int, firstDay);
    Window w;
    if (windowOpen) {
        w.action("evaluationAction").trigger();
        w.evaluation().setPeriod({QDate(2025, 3, 27), QDate(2025, 3, 31)});
    }
    const QString pdf = w.folder.file(u"母のレポート.pdf"_s);
    QString offered;
    // Besides giving the answer, this keeps the file name the dialog proposed, which is checked
    // further down.
    w.watcher.queue(tolvi::test::chooseFile(pdf, &offered));

    // The second answer is for the message after the save. It is queued now too, as both dialogs
    // appear within the one trigger() below.
    w.watcher.pressOk();
    w.action("saveReportAction").trigger();

    // The message after the save says where the file went.
    QCOMPARE(w.watcher.seen.size(), 2);
    QCOMPARE(w.watcher.seen[1].text,
             u"医師用レポートを「%1」に保存しました。"_s.arg(QDir::toNativeSeparators(pdf)));
    // The name is made of the person and the fixed day. The date goes without slashes, which would
    // be read as folders.
    QCOMPARE(QFileInfo(offered).fileName(), u"医師用レポート_母_20250401.pdf"_s);
    const QString info = tolvi::test::pdfInfo(pdf);
    // The line end after the 2 matters: without it a report of 20 pages would pass too.
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+2\\n"_s)), qPrintable(info));
    QVERIFY2(info.contains(u"(A4)"_s), qPrintable(info));
    const QString text = tolvi::test::pdfText(pdf);
    const QStringList expected{u"氏名: 母"_s,
                               u"評価期間: "_s + periodText,
                               u"作成日: 2025/04/01"_s,
                               meanText(kMorningSystolic.mid(firstDay)),
                               meanText(kMorningDiastolic.mid(firstDay)),
                               meanText(kEveningSystolic.mid(firstDay)),
                               meanText(kEveningDiastolic.mid(firstDay))};
    for (const QString& part : expected)
        QVERIFY2(text.contains(part), qPrintable(part + u" missing from:\n"_s + text));
}

// 母 started a medicine on 03/20 and saw the doctor on 03/28. The report compares around the
// start; once the user picks the visit in the evaluation window, around the visit.
void TestDoctorCommands::reportComparesAroundTheChangeChosenInTheWindow() {
    Window w;
    {
        // A second table object writes to the same files while the main window is already open.
        // The block ends its life before the first report is made.
        tolvi::MeasurementTable table;
        table.setDatabaseName(w.folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
        // The empty last date means that the medicine has not been stopped, which is why the
        // report has to list it as still being taken.
        tolvi::insertMedication(table,
                                {u"母"_s, u"アムロジピン"_s, u"5mg"_s, QDate(2025, 3, 20), {}});
        tolvi::insertEvent(table, {u"母"_s, QDate(2025, 3, 28), u"受診"_s});
    }
    // Text taken from a PDF breaks where the page's lines do, so the line ends are removed before
    // searching for a whole sentence. Each call gets a new file name, so no question about
    // replacing a file comes up.
    const auto savedText = [&w](const QString& name) {
        const QString pdf = w.folder.file(name);
        w.watcher.queue(tolvi::test::chooseFile(pdf));
        w.action("saveReportAction").trigger();
        return tolvi::test::pdfText(pdf).remove(u'\n');
    };
    const QString started = u"服薬の変更の前後: 2025/03/20 アムロジピン 5mg 開始"_s;
    const QString visit = u"服薬の変更の前後: 2025/03/28 出来事: 受診"_s;

    // The evaluation window has not been opened yet. The report then takes the start of the
    // medicine, though the visit is the later of the two dates.
    QString text = savedText(u"1.pdf"_s);
    QVERIFY2(text.contains(started), qPrintable(text));
    QVERIFY(text.contains(u"治療中: アムロジピン 5mg(2025/03/20から)"_s));

    w.action("evaluationAction").trigger();
    auto* choice = child<QComboBox>(w.evaluation(), "changeChoice");
    QCOMPARE(choice->currentText(), u"2025/03/20 アムロジピン 5mg 開始"_s);
    choice->setFocus();
    // The visit stands above the start in the list, so one step up reaches it. The key goes
    // through the box as a user's would.
    QTest::keyClick(choice, Qt::Key_Up);
    QCOMPARE(choice->currentText(), u"2025/03/28 出来事: 受診"_s);

    text = savedText(u"2.pdf"_s);
    QVERIFY2(text.contains(visit), qPrintable(text));
    QVERIFY(!text.contains(started));
}

void TestDoctorCommands::reportThatCannotBeSavedIsReported() {
    Window w;
    // The folder in this path is never created, so the file cannot be written.
    w.watcher.queue(tolvi::test::chooseFile(w.folder.file(u"無い/レポート.pdf"_s)));

    w.action("saveReportAction").trigger();

    // The file dialog and one message: the failure is reported once, and no message of success
    // follows.
    QCOMPARE(w.watcher.seen.size(), 2);
    QCOMPARE(w.watcher.seen[1].caption, u"エラー"_s);
    QVERIFY2(w.watcher.seen[1].text.contains(u"レポート.pdf"_s),
             qPrintable(w.watcher.seen[1].text));
    QVERIFY(!QFile::exists(w.folder.file(u"無い/レポート.pdf"_s)));
}

void TestDoctorCommands::reportIsNeverSavedOverTheTable() {
    Window w;
    const QString table = w.mainWindow->table().filePath();
    // Size and record count are compared at the end to show that the table was not replaced by a
    // PDF.
    const qint64 size = QFileInfo(table).size();
    w.watcher.queue(tolvi::test::chooseFile(table));
    // The dialog's own question is answered with yes, so the refusal that follows has to come from
    // the program.
    w.watcher.pressButton(u"&Yes"_s); // replace the file? yes

    w.action("saveReportAction").trigger();

    // The last box is looked at, not one by number, since the question about replacing the file
    // comes in between.
    QCOMPARE(w.watcher.seen.last().caption, u"エラー"_s);
    QVERIFY2(w.watcher.seen.last().text.contains(u"テーブルのファイル"_s),
             qPrintable(w.watcher.seen.last().text));
    QCOMPARE(QFileInfo(table).size(), size);
    QVERIFY(w.mainWindow->table().recordCount() > 0);
}

void TestDoctorCommands::reportPrintingWithoutAPrinterReachesTheExceptionBox() {
    // With a default printer the command could really print, so the test runs only where there is
    // none.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    Window w;
    // The command is offered even without a printer; the user learns of it only on choosing it.
    QVERIFY(w.action("printReportAction").isEnabled());

    w.action("printReportAction").trigger();

    // The message is the only box: no print dialog comes up before it.
    QCOMPARE(w.watcher.seen.size(), 1);
    QVERIFY2(w.watcher.seen[0].text.contains(u"プリンタ"_s), qPrintable(w.watcher.seen[0].text));
}

// These tests open windows and menus, so they need a full QApplication.
QTEST_MAIN(TestDoctorCommands)
#include "test_doctor_commands.moc"
