// A measurement week as a family lives it, on the program's clock moved through each morning
// and evening: the progress above the chart at each step, the reminders a real notification
// service (dunst, on a private session bus and a screen of its own) received, none for a slot
// that holds a reading and none twice, not even across a restart; the reminder's action
// opening the entry dialog preset to the person, day and slot; a week another program writes
// into the table file taken up; the evaluation and the report over the week's days.
#include "../editing/editing_test_support.h"
#include "app/main_window.h"
#include "children.h"
#include "commands/table_commands.h"
#include "data_folder.h"
#include "editing/entry_dialog.h"
#include "evaluation_view/evaluation_window.h"
#include "file_dialog_answers.h"
#include "files.h"
#include "main_window_fixture.h"
#include "modal_watcher.h"
#include "notification_service.h"
#include "pdf_tools.h"
#include "plan/autostart.h"
#include "plan/clock.h"
#include "plan_view/measurement_week_dialog.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/table_files.h"
#include "ui/program_font.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using tolvi::Clock;
using tolvi::MainWindow;
using tolvi::test::child;
using namespace Qt::StringLiterals;

namespace {

QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

QString reading(int day, char slot) {
    return u"花子|2026/12/%1|%2|128|82|66|"_s.arg(day).arg(slot == 'm' ? 1 : 9);
}

const QString kMorning = u"花子 さん、朝の血圧を測りましょう"_s;
const QString kEvening = u"花子 さん、夜の血圧を測りましょう"_s;
const QString kHead = u"測定週間 12/14〜12/20: "_s;

// The main window over 花子's and 太郎's readings, the reminders' times in its settings file,
// 花子 chosen in the list.
struct Window : tolvi::test::MainWindowFixture {
    Window()
        : MainWindowFixture({u"花子|2026/12/10|1|131|84|70|"_s, u"太郎|2026/12/10|1|140|90|72|"_s},
                            OpenLater) {
        tolvi::test::writeFile(settings, tolvi::test::fileBytes(settings) +
                                             "[Reminders]\nMorning=07:00\nEvening=21:30\n");
        start();
    }

    void start() {
        open();
        pickPerson(u"花子"_s);
        // The first reminder check runs once the start-up's own work is done.
        QCoreApplication::processEvents();
    }

    // Readings another program (a second copy, the monitor import) stores meanwhile.
    void addReadings(const QStringList& readings) const {
        tolvi::MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
        tolvi::test::addReadings(table, readings);
    }

    QString progress() const {
        const QLabel* strip = child<QLabel>(*mainWindow, "planStrip");
        return strip->isVisibleTo(mainWindow.get()) ? strip->text() : u"(hidden)"_s;
    }

    tolvi::test::ModalWatcher watcher;
};

// Plans the current person's week in the dialog as a user does: the visit day typed in,
// the rest as offered.
void planWeek(Window& w, const QDate& visit, bool startWithSession = false) {
    w.watcher.queue([visit, startWithSession](QWidget* window) {
        auto* dialog = qobject_cast<tolvi::MeasurementWeekDialog*>(window);
        if (!dialog) {
            window->close();
            return;
        }
        child<QDateEdit>(*dialog, "visitEdit")->setDate(visit);
        child<QCheckBox>(*dialog, "startWithSessionBox")->setChecked(startWithSession);
        child<QDialogButtonBox>(*dialog, "buttons")->button(QDialogButtonBox::Ok)->click();
    });
    w.action("measurementWeekAction").trigger();
    QCOMPARE(w.watcher.pendingAnswers(), 0);
}

} // namespace

class TestMeasurementWeek final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void aWeekRunsWithItsProgressAndReminders();
    void evaluationAndReportTakeTheWeeksDays();
    void autostartEntryIsWrittenAndRemovedFromTheDialog();
    void aWeekSetIsUndoneAndRedoneFromTheEditMenu();
    void aPersonDeletedTakesTheirWeekAlong();

private:
    std::unique_ptr<tolvi::test::NotificationService> service_;
    // Where the autostart entry goes.
    QTemporaryDir config_;
};

void TestMeasurementWeek::initTestCase() {
    // Before anything reaches the session bus.
    service_ = std::make_unique<tolvi::test::NotificationService>();
    tolvi::substituteProgramFonts();
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
}

void TestMeasurementWeek::cleanup() {
    Clock::program().setSource({});
}

void TestMeasurementWeek::aWeekRunsWithItsProgressAndReminders() {
    struct Step {
        const char* what;
        QDateTime moment;
        // Stored by another program just before the clock reaches the moment.
        QStringList readings;
        QString progress;
        // The notifications the service receives at this step.
        QStringList reminders;
        // How many reminders the slots' readings have answered so far, each taken off the
        // screen.
        int answered;
    };
    const QString pending = u"　今日の朝・夜がまだです"_s;
    const QString evening = u"　今日の夜がまだです"_s;
    const QString visit = u"(受診 12/21)"_s;
    const QList<Step> steps = {
        {"the first morning's time",
         at(14, 7),
         {},
         kHead + u"朝 0/7・夜 0/7"_s + visit + pending,
         {kMorning},
         0},
        {"the morning measured",
         at(14, 7, 20),
         {reading(14, 'm')},
         kHead + u"朝 1/7・夜 0/7"_s + visit + evening,
         {},
         1},
        {"the evening's time",
         at(14, 21, 30),
         {},
         kHead + u"朝 1/7・夜 0/7"_s + visit + evening,
         {kEvening},
         1},
        {"the evening measured",
         at(14, 22),
         {reading(14, 'e')},
         kHead + u"朝 1/7・夜 1/7"_s + visit,
         {},
         2},
        {"a morning measured before its time",
         at(15, 6, 50),
         {reading(15, 'm')},
         kHead + u"朝 2/7・夜 1/7"_s + visit + evening,
         {},
         2},
        {"its time: the slot holds a reading",
         at(15, 7),
         {},
         kHead + u"朝 2/7・夜 1/7"_s + visit + evening,
         {},
         2},
        {"the evening's time",
         at(15, 21, 30),
         {},
         kHead + u"朝 2/7・夜 1/7"_s + visit + evening,
         {kEvening},
         2},
        {"later the same evening: not twice",
         at(15, 23),
         {},
         kHead + u"朝 2/7・夜 1/7"_s + visit + evening,
         {},
         2},
        {"the next morning: the evening before is lost",
         at(16, 7),
         {},
         kHead + u"朝 2/7・夜 1/7"_s + visit + pending + u"　12/15 はそろいません"_s,
         {kMorning},
         2},
        {"the morning is over unmeasured",
         at(16, 12),
         {},
         kHead + u"朝 2/7・夜 1/7"_s + visit + evening + u"　12/15・12/16 はそろいません"_s,
         {},
         2},
    };
    Window w;
    Clock::program().setFixed(at(13, 20));
    planWeek(w, QDate(2026, 12, 21));
    QCOMPARE(w.progress(), kHead + u"朝 0/7・夜 0/7(受診 12/21)　12/14 から"_s);
    QCOMPARE(w.mainWindow->commands().stack().undoText(), u"花子 さんの測定週間の設定"_s);

    const qsizetype before = service_->received().size();
    const int closedBefore = service_->closeRequests();
    QStringList expected;
    const auto received = [&] {
        return service_->titles().mid(before);
    };
    for (const Step& step : steps) {
        if (!step.readings.isEmpty())
            w.addReadings(step.readings);
        Clock::program().setFixed(step.moment);
        QVERIFY2(w.progress() == step.progress,
                 qPrintable(u"%1: %2"_s.arg(QLatin1String(step.what), w.progress())));
        expected += step.reminders;
        QTRY_COMPARE(received(), expected);
        QTRY_COMPARE(service_->closeRequests() - closedBefore, step.answered);
    }
    // Restarted within the morning's slot: the reminder it sent is not sent again.
    w.start();
    Clock::program().setFixed(at(16, 7, 30));
    QTest::qWait(300);
    QCOMPARE(received(), expected);

    // The evening's reminder: its action opens the entry dialog on 花子, the 16th, evening.
    service_->closeAll();
    Clock::program().setFixed(at(16, 21, 30));
    expected << kEvening;
    QTRY_COMPARE(received(), expected);
    const tolvi::test::NotificationService::Received sent = service_->received().last();
    QCOMPARE(sent.text, u"測定週間の 12/16 夜の記録がまだありません。"_s);
    QVERIFY2(sent.actions.contains(u"default"_s), qPrintable(sent.actions.join(u',')));
    std::optional<tolvi::Measurement> preset;
    w.watcher.queue(tolvi::test::confirmEntry([&preset](tolvi::EntryDialog& dialog) {
        preset = dialog.entry();
        child<QLineEdit>(dialog, "systolicEdit")->setText(u"126"_s);
        child<QLineEdit>(dialog, "diastolicEdit")->setText(u"80"_s);
        child<QLineEdit>(dialog, "pulseEdit")->setText(u"64"_s);
    }));
    service_->chooseDefaultAction();
    QTRY_VERIFY(preset.has_value());
    QCOMPARE(preset->name, u"花子"_s);
    QCOMPARE(preset->date, QDate(2026, 12, 16));
    QCOMPARE(preset->timeOfDay, tolvi::TimeOfDay::Evening);
    QTRY_COMPARE(w.progress(),
                 kHead + u"朝 2/7・夜 2/7"_s + visit + u"　12/15・12/16 はそろいません"_s);

    // 太郎's week, written into the table file by another program, is taken up at the next
    // check: his evening is asked for, and his line follows 花子's.
    tolvi::test::sqliteShell(
        w.mainWindow->table().filePath(),
        u"INSERT INTO 測定計画 VALUES ('太郎', '2026-12-17', '2026-12-23', NULL, NULL, '22:00')"_s);
    w.addReadings({reading(17, 'm'), reading(17, 'e')});
    Clock::program().setFixed(at(17, 22));
    expected << u"太郎 さん、夜の血圧を測りましょう"_s;
    QTRY_COMPARE(received(), expected);
    QCOMPARE(
        w.progress(),
        kHead + u"朝 3/7・夜 3/7"_s + visit + u"　12/15・12/16 はそろいません\n"_s +
            u"太郎: 測定週間 12/17〜12/23: 朝 0/7・夜 0/7　今日の夜がまだです　12/17 はそろいません"_s);

    // The rest of the week measured in time: no reminder at all.
    w.addReadings({reading(18, 'm'), reading(18, 'e'), reading(19, 'm'), reading(19, 'e'),
                   reading(20, 'm'), reading(20, 'e')});
    tolvi::test::sqliteShell(w.mainWindow->table().filePath(),
                             u"DELETE FROM 測定計画 WHERE 氏名 = '太郎'"_s);
    for (int day = 18; day <= 20; ++day) {
        Clock::program().setFixed(at(day, 7));
        Clock::program().setFixed(at(day, 21, 30));
    }
    Clock::program().setFixed(at(21, 9));
    QCOMPARE(w.progress(),
             kHead + u"朝 6/7・夜 6/7"_s + visit + u"　12/15・12/16 はそろいません"_s);
    Clock::program().setFixed(at(22, 9));
    QCOMPARE(w.progress(), u"(hidden)"_s);
    QTest::qWait(300);
    QCOMPARE(received(), expected);
    QCOMPARE(service_->closeRequests() - closedBefore, 2);
}

void TestMeasurementWeek::evaluationAndReportTakeTheWeeksDays() {
    Window w;
    Clock::program().setFixed(at(13, 20));
    planWeek(w, QDate(2026, 12, 21));
    w.addReadings({reading(14, 'm'), reading(14, 'e'), reading(15, 'm'), reading(16, 'm'),
                   reading(16, 'e'), reading(17, 'm'), reading(17, 'e'), reading(18, 'm'),
                   reading(18, 'e'), reading(19, 'm'), reading(19, 'e'), reading(20, 'm'),
                   reading(20, 'e'), reading(21, 'm')});
    Clock::program().setFixed(at(21, 9));

    // The report first, with the evaluation window closed.
    const QString pdf = w.folder.file(u"レポート.pdf"_s);
    w.watcher.queue(tolvi::test::chooseFile(pdf));
    w.action("saveReportAction").trigger();
    const QString text = tolvi::test::pdfText(pdf);
    QVERIFY2(text.contains(u"測定週間: 朝 7/7・夜 6/7"_s), qPrintable(text));
    QVERIFY2(text.contains(u"2026/12/14〜2026/12/20"_s), qPrintable(text));

    w.action("evaluationAction").trigger();
    auto& evaluation = *child<tolvi::EvaluationWindow>(*w.mainWindow, "evaluationWindow");
    QCOMPARE(evaluation.period(),
             (tolvi::evaluation::Period{QDate(2026, 12, 14), QDate(2026, 12, 20)}));
    QVERIFY2(child<QLabel>(evaluation, "periodNoteLabel")
                 ->text()
                 .startsWith(u"測定週間: 朝 7/7・夜 6/7"_s),
             qPrintable(child<QLabel>(evaluation, "periodNoteLabel")->text()));
    // The week removed from the evaluation window: the window and the line above the chart go
    // back to the latest days; undone, both take the week again.
    w.watcher.queue([](QWidget* window) {
        if (auto* dialog = qobject_cast<tolvi::MeasurementWeekDialog*>(window))
            child<QPushButton>(*dialog, "removeButton")->click();
        else
            window->close();
    });
    child<QPushButton>(evaluation, "measurementWeekButton")->click();
    QCOMPARE(w.watcher.pendingAnswers(), 0);
    // The latest days of each series: the mornings 12/15〜12/21, the evenings 12/14〜12/20.
    const tolvi::evaluation::Period latestDays{QDate(2026, 12, 14), QDate(2026, 12, 21)};
    QCOMPARE(evaluation.period(), latestDays);
    QCOMPARE(w.progress(), u"(hidden)"_s);
    w.mainWindow->commands().undo();
    QCOMPARE(evaluation.period(),
             (tolvi::evaluation::Period{QDate(2026, 12, 14), QDate(2026, 12, 20)}));
    QVERIFY(w.progress().startsWith(kHead));

    // Going back to the latest days leaves the week for them.
    child<QPushButton>(evaluation, "defaultPeriodButton")->click();
    QCOMPARE(evaluation.period(), latestDays);
    evaluation.close();
}

void TestMeasurementWeek::autostartEntryIsWrittenAndRemovedFromTheDialog() {
    Window w;
    Clock::program().setFixed(at(13, 20));
    const QString entry = tolvi::autostartEntryPath();
    QFile::remove(entry);
    planWeek(w, QDate(2026, 12, 21), true);
    const QString text = QString::fromUtf8(tolvi::test::fileBytes(entry));
    QVERIFY2(text.contains(u" --tray "_s + w.settings + u'\n'), qPrintable(text));
    planWeek(w, QDate(2026, 12, 21), false);
    QVERIFY(!QFile::exists(entry));
}

// The week is a step of the window's one history: the edit menu names it, Ctrl+Z takes the
// row out of the table file and the line off the screen, Ctrl+Shift+Z brings both back.
void TestMeasurementWeek::aWeekSetIsUndoneAndRedoneFromTheEditMenu() {
    Window w;
    w.mainWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(w.mainWindow.get()));
    Clock::program().setFixed(at(13, 20));
    const QString row = u"花子|2026-12-14|2026-12-20|2026-12-21|07:00|21:30\n"_s;
    const QString plans = u"SELECT * FROM 測定計画"_s;
    planWeek(w, QDate(2026, 12, 21));
    QCOMPARE(w.shell(plans), row);
    QCOMPARE(w.action("undoAction").text(), u"元に戻す(&U): 花子 さんの測定週間の設定"_s);

    w.press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.shell(plans), QString());
    QCOMPARE(w.progress(), u"(hidden)"_s);
    QCOMPARE(w.action("redoAction").text(), u"やり直し(&R): 花子 さんの測定週間の設定"_s);
    QVERIFY(!w.action("undoAction").isEnabled());

    w.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.shell(plans), row);
    QVERIFY(w.progress().startsWith(kHead));
    QCOMPARE(w.action("undoAction").text(), u"元に戻す(&U): 花子 さんの測定週間の設定"_s);
}

// The deletion's question says that the week goes too; undone, the week is back in the table
// file and above the chart.
void TestMeasurementWeek::aPersonDeletedTakesTheirWeekAlong() {
    Window w;
    Clock::program().setFixed(at(13, 20));
    planWeek(w, QDate(2026, 12, 21));
    const QString plans = u"SELECT 氏名 FROM 測定計画"_s;
    w.watcher.pressOk();
    w.action("deletePersonAction").trigger();
    QVERIFY2(w.watcher.seen.last().text.endsWith(u"\n測定週間も削除します。"_s),
             qPrintable(w.watcher.seen.last().text));
    QCOMPARE(w.shell(plans), QString());
    QCOMPARE(w.names(), QStringList{u"太郎"_s});
    QCOMPARE(w.progress(), u"(hidden)"_s);

    w.mainWindow->commands().undo();
    QCOMPARE(w.shell(plans), u"花子\n"_s);
    QVERIFY(w.progress().startsWith(kHead));
}

QTEST_MAIN(TestMeasurementWeek)
#include "test_measurement_week.moc"
