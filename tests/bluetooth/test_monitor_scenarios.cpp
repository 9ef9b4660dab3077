// Monitors as they really behave, each driven through the program's own command, the real
// dialog (from the keyboard), the real Qt Bluetooth and the BlueZ double on a private bus:
// the preview shows what the case expects, the table ends holding what it should, and the
// box that closes each import says what was stored and what was left out.
#include "app/main_window.h"
#include "app/settings.h"
#include "bluetooth/monitor_readings.h"
#include "bluetooth_view/import_preview.h"
#include "bluetooth_view/monitor_import_dialog.h"
#include "bluez_double.h"
#include "data_folder.h"
#include "modal_watcher.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <memory>

using tolvi::bluetooth::ImportPreview;
using tolvi::bluetooth::MonitorImportDialog;
using tolvi::test::BluezDouble;
using tolvi::test::valueOf;

using namespace Qt::StringLiterals;

namespace {

// This address keys the settings that monitorCase writes, and the pairing case expects it after
// "bluetoothctl pair", so it has to be the address the double gives its monitor.
const QString kMonitor = u"C0:11:22:33:44:55"_s;
// monitorCase stores this name for user 1 of the monitor, and for no other user. Readings of user
// 2 or 3 therefore start without a person.
const QString kPerson = u"山田 花子"_s;

// The pattern has no seconds, and text in another form gives an invalid QDateTime, so times built
// by the cases are formatted with this same pattern first.
QDateTime at(const QString& text) {
    return QDateTime::fromString(text, u"yyyy/MM/dd HH:mm"_s);
}

// The day and time-of-day code of the slot a reading arriving now goes to.
QString arrivalSlot() {
    const auto slot = tolvi::bluetooth::slotOf(QDateTime::currentDateTime(), {});
    return slot.day.toString(Qt::ISODate) + u'|' +
           (slot.timeOfDay == tolvi::TimeOfDay::Morning ? u"1"_s : u"9"_s);
}

// A monitor that sends `connections` one after the other: each {values, after, ...}.
QJsonObject monitorWith(const QJsonArray& connections, const QJsonObject& extra = {}) {
    QJsonObject monitor = tolvi::test::monitorScript({});
    monitor[u"connections"_s] = connections;
    for (auto it = extra.begin(); it != extra.end(); ++it)
        monitor[it.key()] = it.value();
    return monitor;
}

// The values are the strings made by valueOf. With lostAfter 0 the "vanishAfter" key is left out
// altogether; 12 makes the link vanish after 12 values.
QJsonObject connection(const QStringList& values, const QString& after = u"disconnect"_s,
                       int lostAfter = 0) {
    QJsonObject c{{u"values"_s, QJsonArray::fromStringList(values)}, {u"after"_s, after}};
    if (lostAfter > 0)
        c[u"vanishAfter"_s] = lostAfter;
    return c;
}

// Searches all descendants by object name and type. A missing widget aborts the whole test run
// through qFatal, so callers use the result without a null check; renaming a widget in the dialog
// means renaming it here.
template <typename Widget> Widget* child(QWidget* parent, const QString& name) {
    auto* widget = parent->findChild<Widget*>(name);
    if (!widget)
        qFatal("no %s", qPrintable(name));
    return widget;
}

// The label is looked up again at each call, so a wait loop that calls this sees the current text.
QString label(QWidget* dialog, const char* name) {
    return child<QLabel>(dialog, QString::fromLatin1(name))->text();
}

// Page 1 of the stack is the preview; the waits in drive() depend on that order of pages.
bool previewing(QWidget* dialog) {
    return child<QStackedWidget>(dialog, u"pages"_s)->currentIndex() == 1;
}

// The key goes to whatever has the focus at that moment, as from a real keyboard, and to the
// dialog only when nothing has it. The focus is read anew for each key, which lets a run of Tabs
// travel from widget to widget.
void press(QWidget* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
    QTest::keyClick(target, key, modifiers);
}

// Runs one import's words on the dialog, from the keyboard, as a user would:
//   connect            Return on the monitor list once a monitor is found; wait for the preview
//   all                the same with Alt+A (全部取り込む)
//   press-connect      Return on the monitor list, without waiting for anything
//   type NAME          the focus is a person chooser without a person: NAME is typed into it
//   tick N             Tab into the readings, to row N, Space
//   arrival N          Tab into the readings, to row N, Alt+T
//   retry              Alt+R and wait for the preview again
//   tab-out            Tab into the readings, then Tab once more: the focus leaves them
//   shot NAME          the dialog grabbed into NAME.png in $TOLVI_SHOT_DIR, when that is set
//   import / escape    Alt+I / Esc
//   cell N C TEXT      the preview's row N, column C holds TEXT (a part of it)
//   notice TEXT        the preview's notice says TEXT
//   progress TEXT      the progress line comes to say TEXT
//   log TEXT           the double has served TEXT
//   unserved TEXT      the double has not served TEXT
//   clock              Alt+K (血圧計の時計を合わせる) and wait for its outcome
// Returns what went wrong, or empty.
QString drive(QWidget* window, const QStringList& words, BluezDouble& double_) {
    auto* dialog = qobject_cast<MonitorImportDialog*>(window);
    if (!dialog)
        return u"not the import dialog"_s;
    // Held by reference, so that "cell" and "arrival" read the model as the earlier words have
    // left it.
    const ImportPreview& preview = dialog->preview();
    auto* table = child<QTableView>(dialog, u"previewTable"_s);
    // Reaches the table by at most four Tabs, then walks to the row by keys alone. Row 2 is
    // Ctrl+Home and two Downs. An empty result means the row is current; a row past the end leaves
    // the current index short of it and gives "no row".
    const auto toRow = [&](int row) -> QString {
        for (int i = 0; i < 4 && QApplication::focusWidget() != table; ++i)
            press(dialog, Qt::Key_Tab);
        if (QApplication::focusWidget() != table)
            return u"Tab does not reach the readings"_s;
        // Start from the first cell, wherever an earlier word left the current row; otherwise the
        // Downs would be counted from there.
        press(dialog, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            press(dialog, Qt::Key_Down);
        // Checks where the keys really led, so that Space or Alt+T cannot act on another row
        // unnoticed.
        return table->currentIndex().row() == row ? QString() : u"no row %1"_s.arg(row);
    };
    for (const QString& line : words) {
        const QString word = line.section(u' ', 0, 0);
        // Everything after the first space, further spaces included: "type 佐藤 一郎" gives the whole
        // name "佐藤 一郎".
        const QString rest = line.section(u' ', 1);
        if (word == u"connect" || word == u"all" || word == u"press-connect") {
            auto* list = child<QListWidget>(dialog, u"monitorList"_s);
            // The list fills only as the scan finds something. On a timeout the progress line goes
            // into the failure, since that is where the dialog says why.
            if (!QTest::qWaitFor([list] { return list->count() > 0; }, 10000))
                return u"no monitor found: "_s + label(dialog, "progressLabel");
            // Return is sent to the focused widget, so the list must have the focus before the key
            // is pressed.
            list->setFocus();
            if (word == u"all")
                press(dialog, Qt::Key_A, Qt::AltModifier);
            else
                press(dialog, Qt::Key_Return);
            // "press-connect" is for cases where no preview comes; the "progress" or "log" word
            // after it does the waiting instead.
            if (word != u"press-connect" &&
                !QTest::qWaitFor([dialog] { return previewing(dialog); }, 15000))
                return u"no preview: "_s + label(dialog, "progressLabel");
        } else if (word == u"type") {
            // The focus is deliberately not moved here: the dialog itself has to put it on the
            // chooser that lacks a person, and the word fails when it has not.
            auto* chooser = qobject_cast<QComboBox*>(QApplication::focusWidget());
            if (!chooser || !chooser->objectName().startsWith(u"personChooser"_s))
                return u"the focus is not on a person chooser"_s;
            QLineEdit* edit = chooser->lineEdit();
            // One key event carrying the whole name, as an input method delivers it.
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, rest, Qt::NoModifier);
        } else if (word == u"tick" || word == u"arrival") {
            // Both words act on the current row, so the walk to it is shared and its failure is
            // passed on unchanged.
            if (const QString failure = toRow(rest.toInt()); !failure.isEmpty())
                return failure;
            if (word == u"tick")
                press(dialog, Qt::Key_Space);
            else if (!child<QPushButton>(dialog, u"arrivalTimeButton"_s)->isEnabled())
                return u"時刻を受信時刻にする is off for row "_s + rest;
            else {
                // A mnemonic clicks its button a moment after the key, as a click shows.
                press(dialog, Qt::Key_T, Qt::AltModifier);
                // The row has moved once the preview no longer counts its clock as suspect.
                // Without this wait the next word could read the cell before the button's click
                // has taken effect.
                const int row = rest.toInt();
                if (!QTest::qWaitFor([&] { return !preview.clockSuspect(row); }, 2000))
                    return u"時刻を受信時刻にする did not move row "_s + rest;
            }
        } else if (word == u"retry") {
            // Remembered because the dialog may still show the old preview just after Alt+R. Only
            // a preview with a different notice counts as the new one, so a retry must change the
            // notice text for this word to succeed.
            const QString before = label(dialog, "previewNotice");
            press(dialog, Qt::Key_R, Qt::AltModifier);
            if (!QTest::qWaitFor(
                    [&] { return previewing(dialog) && label(dialog, "previewNotice") != before; },
                    15000))
                return u"no preview after もう一度: "_s + label(dialog, "progressLabel");
        } else if (word == u"import") {
            // Nothing is waited for here. The box that follows is answered by the OK queued in
            // monitorCase and its text is compared there, so this is the last word of an import.
            press(dialog, Qt::Key_I, Qt::AltModifier);
        } else if (word == u"escape") {
            press(dialog, Qt::Key_Escape);
        } else if (word == u"cell") {
            // The text is all that follows the second number and may hold spaces: "cell 0 3
            // 時刻は受信時刻" is row 0, column 3 and the rest as text.
            const int row = rest.section(u' ', 0, 0).toInt();
            const int column = rest.section(u' ', 1, 1).toInt();
            const QString text = rest.section(u' ', 2);
            const QString shown = preview.index(row, column).data().toString();
            // The last two values are put into the message by a single arg() call, so a percent
            // sign in the shown text is not taken for a place marker.
            if (!shown.contains(text))
                return u"row %1 column %2 shows \"%3\", not \"%4\""_s.arg(row).arg(column).arg(
                    shown, text);
        } else if (word == u"notice") {
            // Compared at once, without a wait: "connect", "all" and "retry" return only when the
            // preview is up.
            if (!label(dialog, "previewNotice").contains(rest))
                return u"the notice does not say \"%1\": %2"_s.arg(rest,
                                                                   label(dialog, "previewNotice"));
        } else if (word == u"progress") {
            // These texts follow from answers of the service or the monitor, so they are given up
            // to ten seconds to appear.
            if (!QTest::qWaitFor([&] { return label(dialog, "progressLabel").contains(rest); },
                                 10000))
                return u"the progress line does not say \"%1\": %2"_s.arg(
                    rest, label(dialog, "progressLabel"));
        } else if (word == u"tab-out") {
            // The focus is first brought into the table, so the single Tab after it tests leaving.
            // An item view can use Tab to step between its own cells, which would trap a keyboard
            // user.
            if (const QString failure = toRow(0); !failure.isEmpty())
                return failure;
            press(dialog, Qt::Key_Tab);
            if (QApplication::focusWidget() == table)
                return u"Tab stays in the readings"_s;
        } else if (word == u"shot") {
            // Without the variable the word does nothing and succeeds, so shots can stay in the
            // cases during ordinary runs.
            const QString folder = qEnvironmentVariable("TOLVI_SHOT_DIR");
            if (!folder.isEmpty()) {
                QTest::qWait(100); // the layout follows the texts just set
                dialog->grab().save(folder + u'/' + rest + u".png"_s);
            }
        } else if (word == u"unserved") {
            // Looks at the log as it stands now. The clock cases use it before "clock" to show
            // that nothing was written until the user agreed.
            if (double_.log().contains(rest))
                return u"the double served "_s + rest;
        } else if (word == u"clock") {
            // Waits for the success text only; any other outcome shows up in the failure with what
            // the label said.
            press(dialog, Qt::Key_K, Qt::AltModifier);
            if (!QTest::qWaitFor(
                    [&] { return label(dialog, "clockLabel").contains(u"合わせました"_s); }, 10000))
                return u"the clock was not set: "_s + label(dialog, "clockLabel");
        } else if (word == u"log") {
            // A request may reach the double some time after the key that caused it, hence the
            // wait.
            if (!QTest::qWaitFor([&] { return double_.log().contains(rest); }, 10000))
                return u"the double did not serve "_s + rest;
        } else {
            // A misspelled word fails the case instead of passing as a check that never ran.
            return u"unknown word "_s + word;
        }
    }
    return {};
}

// Every record as "name|day|code|systolic|diastolic|pulse|comment", in key order.
QStringList records(const tolvi::MeasurementTable& table) {
    QStringList all;
    table.forEachRecord([&all](const tolvi::MeasurementTable::StoredRecord& r) {
        // An absent value is written "-", which keeps it distinct from a stored 0.
        const auto number = [](std::optional<int> v) {
            return v ? QString::number(*v) : u"-"_s;
        };
        all << QStringList{QString::fromUtf8(r.name),   QString::fromUtf8(r.day), number(r.code),
                           number(r.systolic),          number(r.diastolic),      number(r.pulse),
                           QString::fromUtf8(r.comment)}
                   .join(u'|');
        // Returning true keeps the walk going to the next record.
        return true;
    });
    return all;
}

// One import: the words the user acts, and the closing box's text (empty: none comes).
struct Import {
    // Interpreted by drive(), in order.
    QStringList words;
    // When this is empty no OK is queued, and any message box that still appears fails the case.
    QString closing;
};

} // namespace

// QFETCH and addColumn carry the imports in a QVariant, which needs the type declared. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Import)

class TestMonitorScenarios : public QObject {
    Q_OBJECT

    std::unique_ptr<tolvi::test::PrivateSystemBus> bus_;

private Q_SLOTS:
    // Runs once before the first case, so the private bus exists before any window or double is
    // created. All cases share it, and it stays up until the test object is destroyed.
    void initTestCase() { bus_ = std::make_unique<tolvi::test::PrivateSystemBus>(); }

    // Each row gives the double's script, the imports to perform in order, and the records
    // expected after the last of them. The expected records must be in the table's key order,
    // because monitorCase compares the lists as they are.
    void monitorCase_data() {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<QList<Import>>("imports");
        QTest::addColumn<QStringList>("table");
        // The last record numbers already stored from the monitor's users ("1:97").
        QTest::addColumn<QString>("recordNumbers");
        using tolvi::test::scenarioWith;
        // An empty time makes a reading without a time stamp. The user defaults to 1, the one with
        // a stored person, so a case has to name another user to get the person chooser involved.
        const auto v = [](double s, double d, const QString& time, int pulse, int user = 1) {
            return valueOf(s, d, time.isEmpty() ? std::nullopt : std::optional(at(time)), pulse,
                           user);
        };
        // Shared by the cases whose readings are filed under the time of arrival instead of the
        // monitor's own time.
        const QString arrival = arrivalSlot();

        // Its first import is done without the mouse, with a person the table does not know.
        {
            // User 3 has no person yet, so the first import types one. The repeated a is dropped,
            // and a and b, two minutes apart, share the morning slot as an average: (130+126)/2 =
            // 128, (80+78)/2 = 79, (70+68)/2 = 69.
            const QString a = v(130, 80, u"2026/12/10 07:00"_s, 70, 3);
            const QString b = v(126, 78, u"2026/12/10 07:02"_s, 68, 3);
            // New only in the second connection, where a and b are already recorded. No name is
            // typed then, yet c is expected under the same person: the choice for user 3 must have
            // been kept from the first import.
            const QString c = v(140, 90, u"2026/12/10 20:00"_s, 72, 3);
            QTest::newRow("a reading indicated twice, and again in the next connection")
                << scenarioWith({monitorWith({connection({a, a, b}), connection({a, b, c})})})
                << QList<Import>{{{u"connect"_s, u"notice 同じ測定値が1件"_s, u"type 佐藤 一郎"_s,
                                   u"tab-out"_s, u"import"_s},
                                  u"血圧計の測定値を1回分記録しました。\n取り込まなかった測定値:\n"
                                  u"1件: 同じ測定値"_s},
                                 {{u"connect"_s, u"cell 0 3 同じ測定値(記録済み)"_s,
                                   u"cell 1 3 同じ測定値(記録済み)"_s, u"import"_s},
                                  u"血圧計の測定値を1回分記録しました。\n取り込まなかった測定値:\n"
                                  u"2件: 同じ測定値"_s}}
                << QStringList{u"佐藤 一郎|2026-12-10|1|128|79|69|2回平均 130/80・126/78"_s,
                               u"佐藤 一郎|2026-12-10|9|140|90|72|"_s}
                << QString();
        }
        // The first 0 is alone on its day, so 2026-12-09 gets no record at all. The second lies
        // three minutes from a good reading and must stay out of its average: the record keeps
        // 134/86 and pulse 70.
        QTest::newRow("a systolic of 0, alone and beside a good reading")
            << scenarioWith({monitorWith({connection({v(0, 80, u"2026/12/09 07:00"_s, 70),
                                                      v(134, 86, u"2026/12/10 07:00"_s, 70),
                                                      v(0, 84, u"2026/12/10 07:03"_s, 71)})})})
            << QList<Import>{{{u"connect"_s, u"cell 0 3 最高血圧 0 は"_s,
                               u"cell 2 3 最高血圧 0 は"_s, u"import"_s},
                              u"血圧計の測定値を1回分記録しました。\n取り込まなかった測定値:\n"
                              u"2件: 値が範囲外"_s}}
            << QStringList{u"山田 花子|2026-12-10|1|134|86|70|"_s} << QString();
        {
            // Taken from the present time, so the reading is ahead of the computer whenever the
            // test runs, and written as text because v() parses it again through at().
            const QString ahead =
                QDateTime::currentDateTime().addDays(3).toString(u"yyyy/MM/dd HH:mm"_s);
            // Rows 0 and 1 are both suspect, but only row 0 is moved to the arrival time. It is
            // stored with the comment 受信時刻, while row 1 stays suspect and is left out: three
            // readings, two stored, one refused.
            QTest::newRow("a reset clock, and one three days ahead")
                << scenarioWith({monitorWith(
                       {connection({v(120, 80, u"2000/01/01 00:05"_s, 66), v(122, 82, ahead, 67),
                                    v(118, 76, u"2026/12/10 07:00"_s, 65)})})})
                << QList<Import>{{{u"connect"_s, u"cell 0 3 血圧計の時計を確認"_s,
                                   u"cell 1 3 血圧計の時計を確認"_s, u"notice 2件は血圧計の時計"_s,
                                   u"arrival 0"_s, u"cell 0 3 時刻は受信時刻"_s, u"import"_s},
                                  u"血圧計の測定値を2回分記録しました。\n取り込まなかった測定値:\n"
                                  u"1件: 血圧計の時計が合っていません"_s}}
                << QStringList{u"山田 花子|2026-12-10|1|118|76|65|"_s,
                               u"山田 花子|"_s + arrival + u"|120|80|66|受信時刻"_s}
                << QString();
        }
        // Notifications are refused, so no preview comes and the dialog has to give the pairing
        // command with the monitor's address. The import ends with Esc, hence no closing box and
        // an empty table.
        QTest::newRow("a monitor that must be paired")
            << scenarioWith(
                   {monitorWith({connection({v(120, 80, u"2026/12/10 07:00"_s, 60)})},
                                {{u"startNotifyError"_s, u"org.bluez.Error.NotPermitted"_s}})})
            << QList<Import>{{{u"press-connect"_s,
                               u"progress この血圧計はパソコンとのペアリングが必要です"_s,
                               u"progress bluetoothctl pair "_s + kMonitor, u"shot pairing"_s,
                               u"escape"_s},
                              {}}}
            << QStringList{} << QString();
        // The second import must change the stored record, not add one: (138+132)/2 = 135,
        // (88+84)/2 = 86, (70+66)/2 = 68. Column 6 shows the record before and after, and the
        // closing box counts the joined one separately.
        QTest::newRow("a second reading in a second connection")
            << scenarioWith({monitorWith({connection({v(138, 88, u"2026/12/10 07:00"_s, 70)}),
                                          connection({v(132, 84, u"2026/12/10 07:03"_s, 66)})})})
            << QList<Import>{{{u"connect"_s, u"import"_s},
                              u"血圧計の測定値を1回分記録しました。"_s},
                             {{u"connect"_s, u"cell 0 6 138/88 脈拍70 → 135/86 脈拍68"_s,
                               u"shot joined"_s, u"import"_s},
                              u"血圧計の測定値を1回分記録しました。"
                              u"(うち1回分は、すでに記録した測定値と合わせました。)"_s}}
            << QStringList{u"山田 花子|2026-12-10|1|135|86|68|2回平均 138/88・132/84"_s}
            << QString();
        // Unlike the first case, no name is typed. The import still goes through for user 1, and
        // the two readings of user 2, rows 2 and 3, are left out with their own reason.
        QTest::newRow("a second user with no person")
            << scenarioWith({monitorWith({connection({v(120, 80, u"2026/12/10 07:00"_s, 60),
                                                      v(121, 81, u"2026/12/10 20:00"_s, 61),
                                                      v(130, 85, u"2026/12/10 07:10"_s, 62, 2),
                                                      v(131, 86, u"2026/12/10 20:10"_s, 63, 2)})})})
            << QList<Import>{{{u"connect"_s,
                               u"notice 利用者2の測定値2件は、記録する人が選ばれていない"_s,
                               u"cell 2 3 記録する人が選ばれていません"_s, u"shot no-person"_s,
                               u"import"_s},
                              u"血圧計の測定値を2回分記録しました。\n取り込まなかった測定値:\n"
                              u"2件: 記録する人が選ばれていません"_s}}
            << QStringList{u"山田 花子|2026-12-10|1|120|80|60|"_s,
                           u"山田 花子|2026-12-10|9|121|81|61|"_s}
            << QString();
        // Readings without a time start unticked, since they would all fall into the one arrival
        // slot. Ticking row 2 stores 124/84 alone, and the other two are reported as not ticked.
        QTest::newRow("three readings without time stamps")
            << scenarioWith({monitorWith(
                   {connection({v(120, 80, {}, 60), v(122, 82, {}, 61), v(124, 84, {}, 62)})})})
            << QList<Import>{{{u"connect"_s, u"cell 0 3 時刻なし"_s, u"cell 2 3 時刻なし"_s,
                               u"tick 2"_s, u"import"_s},
                              u"血圧計の測定値を1回分記録しました。\n取り込まなかった測定値:\n"
                              u"2件: 印を付けていません"_s}}
            << QStringList{u"山田 花子|"_s + arrival + u"|124|84|62|受信時刻"_s} << QString();
        {
            QStringList thirty;
            QStringList stored;
            for (int i = 0; i < 30; ++i) {
                // Two readings a day: even i at 07:00, odd i 13 hours later at 20:00. For i = 3
                // that is 2026-11-02 20:00 with 113/73, stored under code 9. Each reading has a
                // slot to itself, so nothing is averaged and the list is already in key order.
                const QDateTime time =
                    at(u"2026/11/01 07:00"_s).addDays(i / 2).addSecs(i % 2 * 13 * 3600);
                thirty << v(110 + i, 70 + i % 10, time.toString(u"yyyy/MM/dd HH:mm"_s), 60);
                stored << u"山田 花子|%1|%2|%3|%4|60|"_s.arg(time.date().toString(Qt::ISODate))
                              .arg(i % 2 ? 9 : 1)
                              .arg(110 + i)
                              .arg(70 + i % 10);
            }
            // The first connection breaks after 12 values and the retry delivers all 30 from the
            // start. The 12 received twice are counted as the same measurement, which leaves 30
            // records and not 42.
            QTest::newRow("a link lost at 12 of 30, then もう一度")
                << scenarioWith(
                       {monitorWith({connection(thirty, u"lose"_s, 12), connection(thirty)})})
                << QList<Import>{{{u"connect"_s, u"notice 血圧計との接続が途中で切れました"_s,
                                   u"notice まだ測定値が残っているかもしれません"_s, u"retry"_s,
                                   u"notice 測定値30件を受け取りました"_s, u"shot lost-link"_s,
                                   u"import"_s},
                                  u"血圧計の測定値を30回分記録しました。\n取り込まなかった測定値:\n"
                                  u"12件: 同じ測定値"_s}}
                << stored << QString();
        }
        {
            QJsonArray records;
            QStringList stored;
            for (int i = 1; i <= 100; ++i) {
                // One reading each morning, so every record has its own slot. Record 97 falls on
                // 2026-11-06 with 137/67 and pulse 67: 97 % 60 = 37, 97 % 30 = 7, 97 % 9 = 7.
                const QDateTime time = at(u"2026/08/01 07:00"_s).addDays(i);
                records.append(QJsonArray{i, v(100 + i % 60, 60 + i % 30,
                                               time.toString(u"yyyy/MM/dd HH:mm"_s), 60 + i % 9)});
                stored << u"山田 花子|%1|1|%2|%3|%4|"_s.arg(time.date().toString(Qt::ISODate))
                              .arg(100 + i % 60)
                              .arg(60 + i % 30)
                              .arg(60 + i % 9);
            }
            // With 97 stored as the last number, the request starts at 98, sent low byte first as
            // 6200, and brings records 98 to 100. "all" then fetches 100, of which the 3 just
            // stored are repeats; row 97 is record 98. The last import asks from 101 (6500) and
            // finds nothing new, so there is no preview to wait for.
            QTest::newRow("stored records asked for from the last one stored, then all of them")
                << scenarioWith({monitorWith({connection({})}, {{u"records"_s, records}})})
                << QList<Import>{{{u"connect"_s, u"log RACP 0103016200"_s,
                                   u"notice 求めたものをすべて受け取りました"_s,
                                   u"notice 測定値3件を受け取りました"_s, u"import"_s},
                                  u"血圧計の測定値を3回分記録しました。"_s},
                                 {{u"all"_s, u"log RACP 0101"_s,
                                   u"notice 測定値100件を受け取りました"_s,
                                   u"cell 97 3 同じ測定値(記録済み)"_s, u"import"_s},
                                  u"血圧計の測定値を97回分記録しました。\n取り込まなかった測定値:\n"
                                  u"3件: 同じ測定値"_s},
                                 {{u"press-connect"_s, u"log RACP 0103016500"_s,
                                   u"progress 血圧計に新しい測定値はありません"_s, u"escape"_s},
                                  {}}}
                << stored << u"1:97"_s;
        }
        {
            const QDate today = QDate::currentDate();
            QByteArray day;
            // The year goes low byte first, then month and day: 2026-12-10 gives ea070c0a. Only
            // the date is built, and the log is searched for that beginning, so the time of day at
            // which the clock is set does not matter.
            day.append(char(today.year() & 0xFF)).append(char(today.year() >> 8));
            day.append(char(today.month())).append(char(today.day()));
            // The log is checked both before and after Alt+K, so the clock is written only on the
            // user's command. Setting it does not give the reading already received a usable time;
            // that still takes "arrival 0".
            QTest::newRow("a monitor's clock set from the computer's once the user agrees")
                << scenarioWith({monitorWith({connection({v(120, 80, u"2000/01/01 00:05"_s, 66)})},
                                             {{u"currentTime"_s, true}})})
                << QList<Import>{{{u"connect"_s, u"cell 0 3 血圧計の時計を確認"_s,
                                   u"notice 「血圧計の時計を合わせる」"_s, u"unserved set clock"_s,
                                   u"clock"_s,
                                   u"log set clock "_s + QString::fromLatin1(day.toHex()),
                                   u"shot clock"_s, u"arrival 0"_s, u"import"_s},
                                  u"血圧計の測定値を1回分記録しました。"_s}}
                << QStringList{u"山田 花子|"_s + arrival + u"|120|80|66|受信時刻"_s} << QString();
            // The same steps for a monitor that offers its clock through Date Time instead. The
            // bytes begin with the same year, month and day, so the expected log text is shared.
            QTest::newRow("a writable Date Time set once the user agrees")
                << scenarioWith({monitorWith({connection({v(120, 80, u"2000/01/01 00:05"_s, 66)})},
                                             {{u"dateTime"_s, true}})})
                << QList<Import>{{{u"connect"_s, u"cell 0 3 血圧計の時計を確認"_s,
                                   u"notice 「血圧計の時計を合わせる」"_s, u"unserved set clock"_s,
                                   u"clock"_s,
                                   u"log set clock "_s + QString::fromLatin1(day.toHex()),
                                   u"shot clock"_s, u"arrival 0"_s, u"import"_s},
                                  u"血圧計の測定値を1回分記録しました。"_s}}
                << QStringList{u"山田 花子|"_s + arrival + u"|120|80|66|受信時刻"_s} << QString();
        }
        {
            // The service falls silent only after the scan, so the monitor does get listed and can
            // be chosen; the message must then come from the connection attempt.
            QJsonObject scenario =
                scenarioWith({monitorWith({connection({v(120, 80, u"2026/12/10 07:00"_s, 60)})})});
            scenario[u"hangAfterScan"_s] = true;
            QTest::newRow("a bluetoothd that stops answering before the connection")
                << scenario
                << QList<Import>{{{u"press-connect"_s,
                                   u"progress Bluetoothのサービス(bluetoothd)が応答しません"_s,
                                   u"escape"_s},
                                  {}}}
                << QStringList{} << QString();
        }
        // No monitor can ever be listed here, so the words begin with the progress line and not
        // with a connect word, which would wait for the list.
        QTest::newRow("a bluetoothd that never answers")
            << QJsonObject{{u"hang"_s, true}}
            << QList<Import>{{{u"progress Bluetoothのサービス(bluetoothd)が応答しません"_s,
                               u"escape"_s},
                              {}}}
            << QStringList{} << QString();
    }
    // Performs the imports of one row against a fresh data folder, checks the box after each, and
    // then compares the whole table and undoes it.
    void monitorCase() {
        QFETCH(QJsonObject, scenario);
        QFETCH(QList<Import>, imports);
        QFETCH(QStringList, table);
        QFETCH(QString, recordNumbers);
        tolvi::test::DataFolder folder;
        const QString settings = folder.writeSettings();
        // Written before the main window is created from the same settings, so the dialog finds
        // user 1 already assigned to kPerson.
        tolvi::writeMonitorPerson(settings, kMonitor, 1, kPerson);
        if (!recordNumbers.isEmpty())
            tolvi::writeMonitorRecords(settings, kMonitor, recordNumbers);
        tolvi::MainWindow mainWindow(settings);
        auto* command = mainWindow.findChild<QAction*>(u"monitorImportAction"_s);
        // Triggering a disabled action does nothing, so the command has to be enabled before the
        // loop relies on it.
        QTRY_VERIFY(command->isEnabled());
        // One double serves the whole row: a second import, or a retry, gets the next of the
        // scripted connections and the log keeps growing across them.
        BluezDouble double_(scenario);

        for (const Import& import : imports) {
            // A new watcher for each import, so that the boxes seen belong to this import alone.
            tolvi::test::ModalWatcher watcher;
            // Replaced by drive()'s result. If the dialog never opens, this text remains and fails
            // the case.
            QString failure = u"the dialog did not open"_s;
            QStringList words = import.words;
            // Queued before the command is triggered, because the result is read as soon as
            // trigger() returns. The OK for the closing box comes second in the queue, in the
            // order the windows appear.
            watcher.queue([&](QWidget* window) { failure = drive(window, words, double_); });
            if (!import.closing.isEmpty())
                watcher.pressOk();
            command->trigger();
            QVERIFY2(failure.isEmpty(), qPrintable(failure + u"\n"_s + double_.log()));
            // Every queued answer has to be used: an OK still pending means the closing box never
            // came.
            QTRY_COMPARE(watcher.pendingAnswers(), 0);
            QStringList boxes;
            // The import dialog is among the windows seen too, so only message boxes are kept. The
            // exact comparison below also catches an extra box or one too many.
            for (const auto& window : watcher.seen) {
                if (window.className == u"QMessageBox")
                    boxes << window.text;
            }
            QCOMPARE(boxes, import.closing.isEmpty() ? QStringList{} : QStringList{import.closing});
        }
        QCOMPARE(records(mainWindow.table()), table);
        // Cases that store nothing have nothing to undo.
        if (table.isEmpty())
            return;
        // One step of the history each import that stored: undone, the table is as it was.
        auto* undo = mainWindow.findChild<QAction*>(u"undoAction"_s);
        // Undone until the action turns itself off; no record may be left after that, since each
        // case starts from an empty table.
        while (undo->isEnabled())
            undo->trigger();
        QCOMPARE(records(mainWindow.table()), QStringList{});
    }
};

// Creates the QApplication the widgets need. The moc output is included below because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMonitorScenarios)
#include "test_monitor_scenarios.moc"
