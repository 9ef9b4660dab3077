// The monitor import through the real dialog, the real Qt Bluetooth and the BlueZ double on a
// private bus: what a scripted monitor sends lands in the preview as the rules say, and every
// failure is told.
#include "app/main_window.h"
#include "app/settings.h"
#include "bluetooth/blood_pressure_measurement.h"
#include "bluetooth_link/monitor_link.h"
#include "bluetooth_view/monitor_import_dialog.h"
#include "bluez_double.h"
#include "data_folder.h"
#include "modal_watcher.h"
#include "readings.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

using tolvi::Measurement;
using tolvi::NullableMeasurement;
using tolvi::ReadingKey;
using tolvi::TimeOfDay;
using tolvi::bluetooth::BloodPressureMeasurement;
using tolvi::bluetooth::DeviceTime;
using tolvi::bluetooth::ImportPreview;
using tolvi::bluetooth::LinkFailure;
using tolvi::bluetooth::MeasurementStatus;
using tolvi::bluetooth::MonitorImportDialog;
using tolvi::bluetooth::MonitorLink;
using tolvi::test::BluezDouble;
using tolvi::test::monitorScript;
using tolvi::test::scenarioWith;

using namespace Qt::StringLiterals;

namespace {

// The address the tests expect the scripted monitor to have. The remembered-person lookup answers
// for it alone, and the person choices and the settings are compared with it, so it has to agree
// with what the double announces.
const QString kMonitor = QStringLiteral("C0:11:22:33:44:55");

using tolvi::test::valueOf;

// Text that does not fit the pattern gives an invalid QDateTime rather than an error, so a
// mistyped stamp shows up as a wrong slot. Seconds are 0 and the time is local.
QDateTime at(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy/MM/dd HH:mm"));
}

// Finds a widget by object name at any depth. A missing one ends the whole run through qFatal, so
// callers use the pointer without a null check, and renaming a widget in the dialog stops these
// tests at once.
template <typename Widget> Widget* child(QWidget* parent, const QString& name) {
    auto* widget = parent->findChild<Widget*>(name);
    if (!widget)
        qFatal("no %s", qPrintable(name));
    return widget;
}

// The dialog over a stand-in for the table that holds `stored`.
class Run {
public:
    // Both arguments are copied into the callbacks below, because the dialog goes on calling them
    // long after this constructor has returned.
    explicit Run(std::vector<NullableMeasurement> stored = {}, QMap<int, QString> remembered = {}) {
        MonitorImportDialog::Setup setup;
        setup.persons = {QStringLiteral("山田 花子"), QStringLiteral("山田 太郎")};
        // Gives an empty name for another address or a user number not in the map, which stands
        // for no remembered person. With {1: 山田 花子}, user 1 is preset and user 2 is left open.
        setup.rememberedPerson = [remembered](const QString& address, int user) {
            return address == kMonitor ? remembered.value(user) : QString();
        };
        // A stored reading is found by person, day and time of day together, so the same morning
        // under another name counts as free. An empty optional means nothing is stored in that
        // slot.
        setup.storedReading =
            [stored](const ReadingKey& key) -> std::optional<NullableMeasurement> {
            for (const NullableMeasurement& m : stored) {
                if (m.name == key.name && m.date == key.day && m.timeOfDay == key.timeOfDay)
                    return m;
            }
            return std::nullopt;
        };
        setup.scanDuration = 3000;
        // The dialog is shown rather than executed, so control comes back to the test, and the
        // dialog's events run while the test waits.
        owned_ = std::make_unique<MonitorImportDialog>(setup);
        dialog = owned_.get();
        dialog->show();
    }
    // Drives the dialog the main window opened.
    explicit Run(QWidget* opened)
        : dialog(qobject_cast<MonitorImportDialog*>(opened)) {
        // The cast gives null for any other window, such as a message box. owned_ stays empty on
        // this path, so the end of this Run leaves the dialog to whoever opened it.
        if (!dialog)
            qFatal("not the monitor import dialog");
    }

    // The line on which the dialog tells how the link is doing. Tests compare it with failure
    // messages and print it when a wait runs out, as it then holds the likeliest reason.
    QString progress() const { return child<QLabel>(dialog, u"progressLabel"_s)->text(); }
    QString notice() const { return child<QLabel>(dialog, u"previewNotice"_s)->text(); }
    // Page 1 of the stack is the preview. Inserting a page before it would break every wait that
    // relies on this number.
    bool previewing() const {
        return child<QStackedWidget>(dialog, u"pages"_s)->currentIndex() == 1;
    }
    QPushButton* button(const char* name) const {
        return child<QPushButton>(dialog, QString::fromLatin1(name));
    }
    const ImportPreview& preview() const { return dialog->preview(); }
    // Reads the display text straight from the model, so a cell can be checked without being
    // scrolled into view.
    QString cell(int row, int column) const {
        return preview().index(row, column).data().toString();
    }

    // Chooses the first monitor found, as the user does, and presses 「接続」.
    bool connectToMonitor() {
        // The dialog looks for monitors by itself once shown, so there is no scan button to press
        // first; the list fills while qWaitFor runs the events, for at most 10 seconds.
        auto* list = child<QListWidget>(dialog, u"monitorList"_s);
        if (!QTest::qWaitFor([list] { return list->count() > 0; }, 10000))
            return false;
        // An item view takes its mouse events on the viewport, and visualItemRect is in viewport
        // coordinates, so the click has to go there and not to the list itself.
        const QRect first = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseClick(button("connectButton"), Qt::LeftButton);
        // True says that the button was pressed, not that a connection stands. The caller still
        // has to wait for the preview or for a failure in progress().
        return true;
    }
    bool waitForPreview() {
        // Gives up after 10 seconds and returns false, which the callers report together with
        // progress().
        return QTest::qWaitFor([this] { return previewing(); }, 10000);
    }
    void choosePerson(int user, const QString& person) {
        // The dialog has one chooser for each user number, named after it: user 3 is found as
        // personChooser3. Asking for a user that sent no reading ends the run in child().
        auto* chooser = child<QComboBox>(dialog, QStringLiteral("personChooser%1").arg(user));
        chooser->lineEdit()->setFocus();
        // Selects what the field already holds, so that the name replaces it. Without this, typing
        // 山田 太郎 over a remembered 山田 花子 would join the two names.
        QTest::keyClick(chooser->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        // One key event carrying the whole name, as an input method delivers Japanese text.
        QTest::sendKeyEvent(QTest::Click, chooser->lineEdit(), Qt::Key_unknown, person,
                            Qt::NoModifier);
    }

    // Destroys the dialog, as the main window's dialog ends when exec() returns.
    void close() {
        // The pointer is cleared after the dialog is gone so that nothing reaches the dead object.
        // For a dialog opened by the main window owned_ is empty, and this only forgets the
        // pointer.
        owned_.reset();
        dialog = nullptr;
    }

    // Set by both constructors and not owned through this pointer. It is null after close(), when
    // none of the helpers may be called any more.
    MonitorImportDialog* dialog = nullptr;

private:
    // Holds the dialog only when this Run built it. Those tests declare Run after the BluezDouble,
    // so the dialog is destroyed first, while the double can still answer it.
    std::unique_ptr<MonitorImportDialog> owned_;
};

// The slot a reading without a time stamp goes to: the one it arrives in, now.
QString arrivalSlot() {
    // Goes through slotOf with the default boundaries instead of using today's date, since shortly
    // after midnight the slot is the evening of the day before.
    const tolvi::bluetooth::Slot slot =
        tolvi::bluetooth::slotOf(QDateTime::currentDateTime(), tolvi::bluetooth::SlotBoundaries{});
    return slot.day.toString(tolvi::kDateFormat) +
           (slot.timeOfDay == TimeOfDay::Morning ? u" 朝"_s : u" 夜"_s);
}

// Gives one line such as "2026/12/10 朝 126/81 69 2回平均 128/82・124/80". The comment is filled in
// last, so a percent sign in it cannot be taken for a place marker. With no comment the line ends
// in a space.
QString pressures(const Measurement& m) {
    return QStringLiteral("%1 %2 %3/%4 %5 %6")
        .arg(m.date.toString(tolvi::kDateFormat),
             m.timeOfDay == TimeOfDay::Morning ? u"朝"_s : u"夜"_s)
        .arg(m.systolic)
        .arg(m.diastolic)
        .arg(m.pulse)
        .arg(m.comment);
}

} // namespace

// Qt Test runs each private slot as a test, once for each row where a slot of the same name ending
// in _data exists. The bus is shared by the whole run, while each test puts its own BluezDouble on
// it, so no scenario reaches the next test.
class TestMonitorImport : public QObject {
    Q_OBJECT

    std::unique_ptr<tolvi::test::PrivateSystemBus> bus_;

private Q_SLOTS:
    // Runs once before the first test, so the bus stands before any double or dialog needs it. The
    // member keeps it up until the test object is destroyed.
    void initTestCase() { bus_ = std::make_unique<tolvi::test::PrivateSystemBus>(); }

    // The scripted monitor of the description: five stored readings, two of them in one
    // morning, one in kPa, one without a time stamp, one with an irregular pulse.
    void fiveStoredReadingsLandAsTheRulesSay() {
        // After the two pressures come the time stamp, the pulse, the user number, the kPa mark
        // and the irregular pulse mark. The third value is therefore in kPa, and the fifth has an
        // irregular pulse.
        const QStringList values = {
            valueOf(128, 82, at(u"2026/12/10 07:00"_s), 70, 1),
            valueOf(124, 80, at(u"2026/12/10 07:01"_s), 68, 1),
            valueOf(17.3, 10.7, at(u"2026/12/10 21:30"_s), 66, 1, true),
            valueOf(118, 76, std::nullopt, 64, 1),
            valueOf(140, 90, at(u"2026/12/11 01:15"_s), 88, 1, false, true),
        };
        // The double has to be up before Run shows the dialog, because the dialog starts its
        // search without being asked.
        BluezDouble double_(scenarioWith({monitorScript(values)}));
        Run run({}, {{1, u"山田 花子"_s}});
        QVERIFY(run.connectToMonitor());
        QVERIFY2(run.waitForPreview(), qPrintable(run.progress()));
        QCOMPARE(run.preview().rowCount(), 5);
        // Both readings of the morning keep a row of their own here. They are joined later, in
        // occasions().
        QCOMPARE(run.cell(0, ImportPreview::SlotColumn), u"2026/12/10 朝"_s);
        QCOMPARE(run.cell(1, ImportPreview::SlotColumn), u"2026/12/10 朝"_s);
        // 17.3 kPa times about 7.5006 is 129.8 and 10.7 kPa is 80.3, which round to 130 and 80
        // mmHg.
        QCOMPARE(run.cell(2, ImportPreview::ValuesColumn), u"130/80"_s);
        QVERIFY(run.cell(2, ImportPreview::FlagsColumn).contains(u"kPa"_s));
        QVERIFY(run.cell(3, ImportPreview::FlagsColumn).contains(u"受信時刻"_s));
        // 01:15 on the 11th still belongs to the evening of the 10th, so this reading shares a
        // slot with the one taken at 21:30.
        QCOMPARE(run.cell(4, ImportPreview::SlotColumn), u"2026/12/10 夜"_s);
        QVERIFY(run.cell(4, ImportPreview::FlagsColumn).contains(u"不規則脈波"_s));
        // The name is there before anyone typed it: it came from the remembered person for user 1.
        // That is also why the import button is enabled straight away below.
        QCOMPARE(run.cell(0, ImportPreview::UserColumn), u"1 山田 花子"_s);

        QVERIFY(run.button("importButton")->isEnabled());
        QTest::mouseClick(run.button("importButton"), Qt::LeftButton);
        // Checked right after the click, without a wait, as the dialog closes within it. The
        // dialog object lives on in Run, so its occasions can still be read.
        QCOMPARE(run.dialog->result(), int(QDialog::Accepted));
        QStringList occasions;
        for (const Measurement& m : run.dialog->occasions()) {
            QCOMPARE(m.name, u"山田 花子"_s);
            occasions << pressures(m);
        }
        // Five readings make three occasions: the morning pair, the evening pair and the one
        // placed by its arrival.
        QCOMPARE(occasions.size(), 3);
        // The two morning readings are averaged: (128+124)/2 = 126, (82+80)/2 = 81 and a pulse of
        // (70+68)/2 = 69. The comment keeps the single values.
        QVERIFY2(occasions[0].startsWith(u"2026/12/10 朝 126/81 69 2回平均 128/82・124/80"_s),
                 qPrintable(occasions.join(u'\n')));
        QVERIFY2(occasions[1].startsWith(u"2026/12/10 夜"_s), qPrintable(occasions[1]));
        // Only the 01:15 reading had the irregular pulse, yet the mark has to reach the comment of
        // the occasion it was averaged into.
        QVERIFY2(occasions[1].contains(u"不規則脈波"_s), qPrintable(occasions[1]));
        // Five readings of user 1 give one choice to remember, not five.
        QCOMPARE(run.dialog->personChoices().size(), std::size_t{1});
        QCOMPARE(run.dialog->personChoices()[0].address, kMonitor);
    }

    // What one connection can bring, each through the double and the dialog.
    void transferShowsInThePreview_data() {
        // `after` is what the monitor does once its values are sent. Each entry of `rows` is one
        // preview row with its cells joined by "|": values, pulse, flags, slot and, where there is
        // one, the user.
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("rows");
        const QString morning = u"2026/12/10 07:00"_s;
        QTest::newRow("several stored readings in one connection")
            << QStringList{valueOf(120, 80, at(morning), 60),
                           valueOf(130, 85, at(u"2026/12/09 20:00"_s), 61),
                           valueOf(125, 82, at(u"2026/12/08 06:30"_s), 62)}
            << u"disconnect"_s
            << QStringList{u"120/80|60||2026/12/10 朝"_s, u"130/85|61||2026/12/09 夜"_s,
                           u"125/82|62||2026/12/08 朝"_s};
        // 16 kPa is 120.01 mmHg and 10.7 kPa is 80.3, so the row reads 120/80. The flag tells the
        // user that the figures were converted.
        QTest::newRow("kPa converted and flagged")
            << QStringList{valueOf(16, 10.7, at(morning), 60, std::nullopt, true)}
            << u"disconnect"_s << QStringList{u"120/80|60|kPaから換算|2026/12/10 朝"_s};
        // The fifth cell appears only in this row, because the test leaves out an empty user cell.
        QTest::newRow("a user ID is shown")
            << QStringList{valueOf(120, 80, at(morning), 60, 2)} << u"disconnect"_s
            << QStringList{u"120/80|60||2026/12/10 朝|2"_s};
        QTest::newRow("two readings a minute apart go to one slot")
            << QStringList{valueOf(128, 82, at(morning), 70),
                           valueOf(124, 80, at(u"2026/12/10 07:01"_s), 68)}
            << u"disconnect"_s
            << QStringList{u"128/82|70||2026/12/10 朝"_s, u"124/80|68||2026/12/10 朝"_s};
        // The refused value keeps its place as a row after the good one. The test checks that a
        // reason is given but not its wording, so the expected row has empty cells.
        QTest::newRow("a malformed value is refused with its reason")
            << QStringList{valueOf(120, 80, at(morning), 60), u"1e80"_s} << u"disconnect"_s
            << QStringList{u"120/80|60||2026/12/10 朝"_s, u"読めない値|||"_s};
        // The flag is only a warning: the reading is still placed by the stamp it came with.
        QTest::newRow("a clock set before 2001 is flagged")
            << QStringList{valueOf(120, 80, at(u"1999/01/01 07:00"_s), 60)} << u"disconnect"_s
            << QStringList{u"120/80|60|血圧計の時計を確認|1999/01/01 朝"_s};
        QTest::newRow("no time stamp takes the time of arrival")
            << QStringList{valueOf(120, 80, std::nullopt, 60)} << u"disconnect"_s
            << QStringList{u"120/80|60|時刻なし(受信時刻)|"_s + arrivalSlot()};
        QTest::newRow("the monitor stays connected until 完了")
            << QStringList{valueOf(120, 80, at(morning), 60)} << u"stay"_s
            << QStringList{u"120/80|60||2026/12/10 朝"_s};
    }
    void transferShowsInThePreview() {
        QFETCH(QStringList, values);
        QFETCH(QString, after);
        QFETCH(QStringList, rows);
        // The value list and the closing behaviour are the whole difference between the rows; from
        // here on each goes through the same steps.
        BluezDouble double_(scenarioWith({monitorScript(values, after)}));
        Run run;
        QVERIFY(run.connectToMonitor());
        // While the monitor stays connected nothing ends the transfer by itself, so the button has
        // to do it. The log is awaited first, to be sure the value was sent before the button is
        // pressed.
        if (after == u"stay") {
            QTRY_VERIFY(run.button("finishButton")->isEnabled());
            QTRY_VERIFY(double_.log().contains(u"send"_s));
            // Gives the dialog time to move to the preview on its own, which it must not do.
            // Without the pause the next check would pass before anything could have gone wrong.
            QTest::qWait(200);
            QVERIFY(!run.previewing());
            QTest::mouseClick(run.button("finishButton"), Qt::LeftButton);
        }
        QVERIFY2(run.waitForPreview(), qPrintable(run.progress()));
        QStringList shown;
        for (int row = 0; row < run.preview().rowCount(); ++row) {
            QStringList cells;
            // This order of columns is the order of the cells in the expected rows; the two have
            // to be changed together.
            for (int column : {ImportPreview::ValuesColumn, ImportPreview::PulseColumn,
                               ImportPreview::FlagsColumn, ImportPreview::SlotColumn})
                cells << run.cell(row, column);
            const QString user = run.cell(row, ImportPreview::UserColumn);
            if (!user.isEmpty())
                cells << user;
            // A refused value has its reason in the flags column and not the missing-person flag,
            // so it is checked apart and then reduced to the fixed text of the expected row.
            if (cells[0] == u"読めない値") {
                QVERIFY(!run.cell(row, ImportPreview::FlagsColumn).isEmpty());
            } else {
                // No person is chosen: every reading says so first.
                QStringList flags = cells[2].split(u"・"_s);
                QCOMPARE(flags.takeFirst(), u"記録する人が選ばれていません"_s);
                cells[2] = flags.join(u"・"_s);
            }
            shown << (cells[0] == u"読めない値" ? u"読めない値|||"_s : cells.join(u'|'));
        }
        QCOMPARE(shown, rows);
        // Pressing the button must also end the connection, not just turn the page.
        if (after == u"stay")
            QVERIFY(double_.log().contains(u"Disconnect"_s));
    }

    // A monitor that vanishes part way: what came before it is offered, and the loss is told.
    void monitorVanishingMidTransferKeepsWhatCame() {
        QJsonObject monitor = monitorScript({valueOf(120, 80, at(u"2026/12/10 07:00"_s), 60),
                                             valueOf(121, 81, at(u"2026/12/10 20:00"_s), 61),
                                             valueOf(122, 82, at(u"2026/12/11 07:00"_s), 62)},
                                            u"vanish"_s);
        // Two of the three scripted values go out before the monitor disappears, so exactly two
        // rows are expected below.
        monitor[u"vanishAfter"_s] = 2;
        BluezDouble double_(scenarioWith({monitor}));
        Run run;
        QVERIFY(run.connectToMonitor());
        QVERIFY2(run.waitForPreview(), qPrintable(run.progress()));
        QCOMPARE(run.preview().rowCount(), 2);
        // The loss is told on the preview page, since the dialog has left the page that holds the
        // progress line.
        QVERIFY2(run.notice().contains(MonitorLink::failureMessage(LinkFailure::DeviceLost)),
                 qPrintable(run.notice()));
    }

    // Every failure before anything arrived is told in the dialog, which stays on its list.
    void failuresAreTold_data() {
        // The failure travels as an int and is turned back into a LinkFailure in the test.
        // `connect` tells whether the failure shows only after a monitor has been chosen; the
        // first two rows fail before there is anything to choose.
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("connect");
        QTest::newRow("no adapter")
            << QJsonObject{{u"adapter"_s, false}} << int(LinkFailure::NoAdapter) << false;
        // The adapter is there and a monitor is scripted, so the power switch alone causes this
        // failure.
        QJsonObject off = scenarioWith({monitorScript({})});
        off[u"powered"_s] = false;
        QTest::newRow("Bluetooth off") << off << int(LinkFailure::BluetoothOff) << false;
        // An empty list of values: the connection succeeds, but nothing is ever sent over it.
        QTest::newRow("nothing received")
            << scenarioWith({monitorScript({})}) << int(LinkFailure::NothingReceived) << true;
        // The monitor has a value to send, but it offers the standard heart rate service (0x180D)
        // in place of the blood pressure one, so the link finds nothing to read from.
        QJsonObject heartRate = monitorScript({valueOf(120, 80)});
        heartRate[u"service"_s] = u"0000180d-0000-1000-8000-00805f9b34fb"_s;
        QTest::newRow("service missing")
            << scenarioWith({heartRate}) << int(LinkFailure::ServiceMissing) << true;
    }
    void failuresAreTold() {
        QFETCH(QJsonObject, scenario);
        QFETCH(int, failure);
        QFETCH(bool, connect);
        BluezDouble double_(scenario);
        Run run;
        if (connect)
            QVERIFY(run.connectToMonitor());
        // Taken from the same function the dialog uses, so the wording can change without touching
        // the test, while a mix-up between two failures is still caught.
        const QString message = MonitorLink::failureMessage(LinkFailure(failure));
        QTRY_COMPARE_WITH_TIMEOUT(run.progress(), message, 10000);
        QVERIFY(!run.previewing());
        // With nothing received there is nothing to finish, so the button must not offer it.
        QVERIFY(!run.button("finishButton")->isEnabled());
    }

    // A bluetoothd that hangs at any step is told while the window goes on running its
    // events, and 「キャンセル」 closes the dialog at once, even while the link is stuck in a
    // call to it.
    void aBluetoothdThatStopsAnsweringIsTold_data() {
        // Four steps, each once waited out and once cancelled, make eight rows.
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("cancelWhileStuck");
        for (const QString& step : {u"scan"_s, u"afterScan"_s, u"connect"_s, u"services"_s}) {
            QTest::addRow("%s, told", qPrintable(step)) << step << false;
            QTest::addRow("%s, cancelled", qPrintable(step)) << step << true;
        }
    }
    void aBluetoothdThatStopsAnsweringIsTold() {
        QFETCH(QString, step);
        QFETCH(bool, cancelWhileStuck);
        // The timer runs on the same thread as the dialog, so the count grows only while the event
        // loop turns. A blocking call to bluetoothd on that thread would make it stand still.
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(50);
        // The counter is taken by reference; it is declared before the timer and so outlives it.
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start();
        {
            QJsonObject scenario = scenarioWith(
                {monitorScript({valueOf(120, 80, at(u"2026/12/10 07:00"_s), 60)}, u"stay"_s)});
            scenario[u"stopAnswering"_s] = step;
            BluezDouble double_(scenario);
            Run run;
            // In the two scan steps the double stops before a monitor need be chosen, so
            // connecting is left out here.
            if (step == u"connect" || step == u"services")
                QVERIFY(run.connectToMonitor());
            // Waits until the double itself has reached the chosen step. Checking earlier would
            // test a bluetoothd that still answers.
            QTRY_VERIFY2_WITH_TIMEOUT(double_.log().contains(u"no longer answering"_s),
                                      qPrintable(double_.log() + run.progress()), 10000);
            const QString message = MonitorLink::failureMessage(LinkFailure::NotAnswering);
            if (step == u"afterScan") {
                // The scan has ended; connecting is what reaches the stuck bluetoothd.
                QTRY_VERIFY(run.progress() == message || run.button("connectButton")->isEnabled());
                if (run.progress() != message)
                    QVERIFY(run.connectToMonitor());
            }
            const int ticksWhenStuck = ticks;
            if (!cancelWhileStuck) {
                QTRY_COMPARE_WITH_TIMEOUT(run.progress(), message, 5000);
                // Ten ticks of 50 ms mean the loop ran for about half a second while the link was
                // stuck. Missed timeouts are not made up later, so a frozen window cannot reach
                // this number.
                QVERIFY2(
                    ticks - ticksWhenStuck >= 10,
                    qPrintable(u"the window ran %1 timer events"_s.arg(ticks - ticksWhenStuck)));
                QVERIFY(!run.previewing());
                // After the failure the user must be able to start a new search from the same
                // dialog.
                QVERIFY(run.button("scanButton")->isEnabled());
            }
            // In the cancelled rows this click comes while the link is still waiting for an
            // answer. The next check has no wait, so the dialog must be hidden by the time the
            // click returns.
            QTest::mouseClick(run.button("cancelButton"), Qt::LeftButton);
            QVERIFY(!run.dialog->isVisible());
            // Destroying the dialog must not wait for the stuck call either. At least four more
            // ticks afterwards show that the event loop still runs.
            run.close();
            const int ticksWhenClosed = ticks;
            QTRY_VERIFY(ticks > ticksWhenClosed + 3);
        }
    }

    // A monitor that only notifies is asked for notifications, and its values come through.
    void notifyingMonitorIsHeardToo() {
        QJsonObject monitor = monitorScript({valueOf(120, 80, at(u"2026/12/10 07:00"_s), 60)});
        // The only difference from an ordinary monitor. The log line checked at the end shows that
        // the link really asked for notifications, and did not get the value another way.
        monitor[u"notifyOnly"_s] = true;
        BluezDouble double_(scenarioWith({monitor}));
        Run run;
        QVERIFY(run.connectToMonitor());
        QVERIFY2(run.waitForPreview(), qPrintable(run.progress()));
        QCOMPARE(run.preview().rowCount(), 1);
        QVERIFY(double_.log().contains(u"StartNotify"_s));
    }

    // A slot that already holds a reading is shown with its values and starts unticked; the
    // remembered person is chosen, and choosing another person checks again.
    void conflictingSlotStartsUnticked() {
        // Lies in the slot that the 07:00 value falls into, under the person remembered for user
        // 1. All three parts of the key have to agree for a conflict.
        const NullableMeasurement stored{
            u"山田 花子"_s, QDate(2026, 12, 10), TimeOfDay::Morning, 135, 88, 72, QString()};
        BluezDouble double_(
            scenarioWith({monitorScript({valueOf(120, 80, at(u"2026/12/10 07:00"_s), 60, 1),
                                         valueOf(121, 81, at(u"2026/12/10 20:00"_s), 61, 1)})}));
        Run run({stored}, {{1, u"山田 花子"_s}});
        QVERIFY(run.connectToMonitor());
        QVERIFY2(run.waitForPreview(), qPrintable(run.progress()));
        QVERIFY(run.preview().conflicts(0));
        // A conflicting reading is left out unless the user asks for it, so pressing import
        // without looking cannot overwrite a record. The free evening slot starts ticked.
        QVERIFY(!run.preview().isTicked(0));
        QVERIFY(run.preview().isTicked(1));
        QVERIFY(run.cell(0, ImportPreview::StoredColumn).startsWith(u"135/88 脈拍72"_s));
        // Only ticked rows become occasions, so the evening is the single one here.
        QCOMPARE(run.dialog->occasions().size(), std::size_t{1});

        // The user ticks the conflicting reading: it replaces the stored one.
        auto* table = child<QTableView>(run.dialog, u"previewTable"_s);
        const QRect cell = table->visualRect(run.preview().index(0, ImportPreview::TimeColumn));
        // The tick box sits at the left edge of the time cell. Ten pixels in hits it, while a
        // click at the centre of the cell would only select the row.
        const QPoint box(cell.left() + 10, cell.center().y());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box);
        QVERIFY(run.preview().isTicked(0));
        QCOMPARE(run.dialog->occasions().size(), std::size_t{2});

        // Nothing is stored for 山田 太郎 that morning, so the lookup under the new name finds the
        // slot free and the conflict goes.
        run.choosePerson(1, u"山田 太郎"_s);
        QVERIFY(!run.preview().conflicts(0));
        QVERIFY(run.preview().isTicked(0));
        QCOMPARE(run.dialog->personChoices()[0].person, u"山田 太郎"_s);
    }

    // Closing the dialog while it scans or while a monitor sends stops both quietly.
    void closingMidwayIsQuiet() {
        QJsonObject monitor = monitorScript({valueOf(120, 80, at(u"2026/12/10 07:00"_s), 60),
                                             valueOf(121, 81, at(u"2026/12/10 20:00"_s), 61)},
                                            u"stay"_s);
        BluezDouble double_(scenarioWith({monitor}));
        {
            // The first Run goes out of scope with a monitor listed but never connected, without
            // 「キャンセル」 being pressed. Its destructor alone has to stop the search.
            Run run;
            auto* list = child<QListWidget>(run.dialog, u"monitorList"_s);
            QTRY_VERIFY(list->count() > 0);
            QVERIFY(run.button("connectButton")->isEnabled());
        }
        {
            Run run;
            QVERIFY(run.connectToMonitor());
            // The monitor has to be sending before the block ends; otherwise this would only
            // repeat the case above.
            QTRY_VERIFY(double_.log().contains(u"send"_s));
        }
        // Checked after the dialog is gone: destroying it must end the connection. The first
        // dialog never connected, so the entry comes from the second.
        QTRY_VERIFY(double_.log().contains(u"Disconnect"_s));
    }

    // Without a person nothing can be stored.
    void nothingIsStoredWithoutAPerson() {
        BluezDouble double_(
            scenarioWith({monitorScript({valueOf(120, 80, at(u"2026/12/10 07:00"_s), 60)})}));
        Run run;
        QVERIFY(run.connectToMonitor());
        QVERIFY2(run.waitForPreview(), qPrintable(run.progress()));
        QVERIFY(!run.button("importButton")->isEnabled());
        // The value carries no user number, so its chooser goes under kUnknownUser. One name typed
        // there is enough to enable the import.
        run.choosePerson(tolvi::bluetooth::kUnknownUser, u"山田 花子"_s);
        QVERIFY(run.button("importButton")->isEnabled());
    }
    // The command: what the user ticks is stored, the person list and the grid follow, the
    // person is remembered for the monitor's user, and a slot left unticked keeps its reading.
    void commandStoresTheTickedReadingsAndRemembersThePerson() {
        // Declared before the main window so that the folder with the settings outlives the window
        // using them.
        tolvi::test::DataFolder folder;
        const QString settings = folder.writeSettings();
        tolvi::MainWindow mainWindow(settings);
        // The 1 after the date is the morning slot, the one the 07:00 value will fall into.
        tolvi::test::addReadings(mainWindow.table(), {u"山田 花子|2026/12/10|1|135|88|72|"_s});
        auto* command = mainWindow.findChild<QAction*>(u"monitorImportAction"_s);
        QVERIFY(command);
        // The command need not be enabled the moment the window exists, and triggering a disabled
        // action does nothing.
        QTRY_VERIFY(command->isEnabled());

        BluezDouble double_(
            scenarioWith({monitorScript({valueOf(120, 80, at(u"2026/12/10 07:00"_s), 60, 3),
                                         valueOf(121, 81, at(u"2026/12/10 20:00"_s), 61, 3)})}));
        tolvi::test::ModalWatcher watcher;
        bool previewed = false;
        // trigger() does not return while the dialog is open, so the steps are queued beforehand.
        // A failing QVERIFY would only leave this function and not the test, so the outcome goes
        // out through `previewed`, which stays false on an early return.
        watcher.queue([&](QWidget* window) {
            Run run(window);
            if (!run.connectToMonitor() || !run.waitForPreview())
                return;
            // Nobody is remembered for user 3 yet. Choosing the name brings up the conflict with
            // the stored morning, so only the second row stays ticked.
            run.choosePerson(3, u"山田 花子"_s);
            previewed = !run.preview().isTicked(0) && run.preview().isTicked(1);
            QTest::mouseClick(run.button("importButton"), Qt::LeftButton);
        });
        // The second window is the message that sums up the import; it is queued after the dialog
        // because the windows come in that order.
        watcher.pressOk();
        command->trigger();
        QVERIFY(previewed);
        QCOMPARE(watcher.seen.size(), 2);
        // One occasion was stored and one was left out, and the message gives the reason for the
        // latter.
        QCOMPARE(
            watcher.seen[1].text,
            u"血圧計の測定値を1回分記録しました。\n取り込まなかった測定値:\n1件: すでに記録があります"_s);

        const auto morning = mainWindow.table().storedReading(
            {u"山田 花子"_s, QDate(2026, 12, 10), TimeOfDay::Morning});
        QVERIFY(morning);
        // Still the 135 entered at the start, not the 120 from the monitor.
        QCOMPARE(morning->systolic, 135);
        const auto evening = mainWindow.table().storedReading(
            {u"山田 花子"_s, QDate(2026, 12, 10), TimeOfDay::Evening});
        QVERIFY(evening);
        QCOMPARE(evening->systolic, 121);
        QCOMPARE(evening->diastolic, 81);
        QCOMPARE(tolvi::readMonitorPerson(settings, kMonitor, 3), u"山田 花子"_s);

        // What was stored is one step of the history.
        auto* undo = mainWindow.findChild<QAction*>(u"undoAction"_s);
        QCOMPARE(undo->text(), u"元に戻す(&U): 血圧計からの取り込み (1件)"_s);
        undo->trigger();
        QVERIFY(!mainWindow.table().storedReading(
            {u"山田 花子"_s, QDate(2026, 12, 10), TimeOfDay::Evening}));
        // Undo takes back what the import added and nothing else, so the morning reading is the
        // one record left.
        QCOMPARE(mainWindow.table().recordCount(), 1);
        mainWindow.findChild<QAction*>(u"redoAction"_s)->trigger();
        QCOMPARE(mainWindow.table()
                     .storedReading({u"山田 花子"_s, QDate(2026, 12, 10), TimeOfDay::Evening})
                     ->systolic,
                 121);
    }
};

// The dialog and the main window are widgets, so the test needs the full application object this
// macro makes.
QTEST_MAIN(TestMonitorImport)
#include "test_monitor_import.moc"
