// The entry dialog on its own: what it shows, its checks, its spin controls and the limits
// on what can be typed into it. The dialog runs modally; the watcher answers it.
#include "children.h"
#include "editing/clock.h"
#include "editing/entry_dialog.h"
#include "editing/up_down.h"
#include "editing_test_support.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Each test builds its own EntryDialog, finds controls by name and drives them as a user would,
// then compares texts, focus or the entry read back. Tests of the modal run queue answers on a
// ModalWatcher before calling exec(), which returns only once the dialog has closed; afterwards
// they read which windows the watcher saw. The other tests send keys and clicks straight to the
// controls, and those that depend on focus first show the dialog and wait until its window is
// active. Functions ending in _data supply the rows for the test of the same name, and the
// metatype declared here lets those rows carry a Measurement.
Q_DECLARE_METATYPE(tolvi::Measurement)
#include <QToolButton>

using namespace Qt::StringLiterals;
using tolvi::EntryDialog;
using tolvi::Measurement;
using tolvi::test::child;
using tolvi::test::confirmEntry;
using tolvi::test::ModalWatcher;
using tolvi::test::ScopedClock;

namespace {

// Expected on both kinds of message: a failed check at confirmation and a refused input while
// typing.
const QString kErrorCaption = QStringLiteral("エラー");

// What a user sees of the dialog's values.
QStringList shownValues(const EntryDialog& dialog) {
    // Tests compare this list by position: name, date, time of day, systolic, diastolic, pulse,
    // comment. Only the morning button is asked for the time of day, so 夜 here means "morning not
    // checked"; that the two buttons exclude each other is tested in timeOfDayButtonsAreOneChoice.
    return {child<QLineEdit>(dialog, "nameEdit")->text(),
            child<QDateEdit>(dialog, "dateEdit")->date().toString(QStringLiteral("yyyy/MM/dd")),
            child<QToolButton>(dialog, "morningButton")->isChecked() ? QStringLiteral("朝")
                                                                     : QStringLiteral("夜"),
            child<QLineEdit>(dialog, "systolicEdit")->text(),
            child<QLineEdit>(dialog, "diastolicEdit")->text(),
            child<QLineEdit>(dialog, "pulseEdit")->text(),
            child<QLineEdit>(dialog, "commentEdit")->text()};
}

// Which control of the dialog holds the focus, by its name.
QString focusedControl(const EntryDialog& dialog) {
    // Null while no window of the application is active, which is why callers wait for the dialog
    // to become active first.
    const QWidget* focus = QApplication::focusWidget();
    for (const char* name : {"okButton", "cancelButton", "dateEdit", "systolicEdit",
                             "diastolicEdit", "pulseEdit", "commentEdit", "nameEdit"}) {
        const QWidget* control = child<QWidget>(dialog, name);
        // A compound control such as the date edit may have the focus on a widget inside it, so an
        // ancestor of the focused widget counts as holding the focus too.
        if (focus == control || (focus && control->isAncestorOf(focus)))
            return QString::fromLatin1(name);
    }
    // The class name or "(none)" matches no control name, so a failing comparison also tells where
    // the focus went instead.
    return focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("(none)");
}

// These three texts are compared whole with the message shown, so a change of wording in the
// dialog has to be made here as well.
const QString kControlRefusal = u"改行やタブなどの制御文字は入力できません。"_s;
const QString kCommaRefusal = u"氏名にカンマ（,）は使えません。"_s;
const QString kHashRefusal = u"氏名の先頭に「#」は使えません。"_s;

// Puts `input` into the edit as the user would: "type" key by key, "commit" as an input
// method's text, "paste" with Ctrl+V, "paste over all" with Ctrl+A then Ctrl+V; "delete
// first" presses Home and Delete and ignores `input`.
void enterAsUser(QLineEdit* edit, const QString& how, const QString& input) {
    // The cursor goes to the end with nothing selected, so that what follows is added to the text
    // instead of replacing a selection.
    edit->setFocus();
    edit->end(false);
    if (how == u"type"_s) {
        tolvi::test::typeText(edit, input);
    } else if (how == u"commit"_s) {
        tolvi::test::commitText(edit, input);
    } else if (how.startsWith(u"paste"_s)) {
        // The clipboard is filled anew for each paste, so no row depends on what an earlier one
        // left there.
        QGuiApplication::clipboard()->setText(input);
        // "paste over all" enters this branch through the prefix "paste" as well; it differs only
        // in selecting the whole text first, so that Ctrl+V replaces it.
        if (how == u"paste over all"_s)
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        // Any other word in `how` ends up here. Home puts the cursor before the first character
        // and Delete removes it: "a#b" would become "#b".
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
    }
}

} // namespace

// Qt Test runs the private slots as test functions, so a helper added among them would be run as a
// test too; helpers belong in the namespace above. A slot ending in _data is not a test but fills
// the table for its namesake, which then runs once for each row.
class TestEntryDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createdWithItsTextsAndStartValues() {
        // Set before the dialog is constructed, because the start date 2024/07/01 expected below
        // is taken from this clock.
        const ScopedClock clock(QDateTime(QDate(2024, 7, 1), QTime(9, 0)));
        EntryDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ダイアログ"));
        // Wide enough that each caption, with its mnemonic, stands clear of its field.
        QCOMPARE(dialog.height(), 356);
        // Equal minimum and maximum mean that the user cannot resize the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        for (const char* row : {"name", "date", "systolic", "diastolic", "pulse", "comment"}) {
            // The control names are built from the row word: "name" gives "nameLabel". The
            // temporary byte array lives until the end of the full expression, so the pointer
            // stays valid during the call.
            const auto* caption = child<QLabel>(dialog, (QByteArray(row) + "Label").constData());
            // The buddy is the field that the label's mnemonic leads to. `row` as the message
            // tells which caption failed, as the line is the same for all six.
            QVERIFY2(caption->buddy() != nullptr, row);
            // The gap is measured only where the field starts no lower than its caption; a field
            // whose top lies further down need not stand to the right of it.
            if (caption->buddy()->y() <= caption->y())
                QVERIFY2(caption->geometry().right() < caption->buddy()->x(), row);
            QVERIFY2(dialog.rect().contains(caption->buddy()->geometry()), row);
        }
        const QStringList texts{child<QLabel>(dialog, "nameLabel")->text(),
                                child<QLabel>(dialog, "dateLabel")->text(),
                                child<QToolButton>(dialog, "morningButton")->text(),
                                child<QToolButton>(dialog, "eveningButton")->text(),
                                child<QLabel>(dialog, "systolicLabel")->text(),
                                child<QLabel>(dialog, "diastolicLabel")->text(),
                                child<QLabel>(dialog, "pulseLabel")->text(),
                                child<QLabel>(dialog, "commentLabel")->text(),
                                child<QPushButton>(dialog, "okButton")->text(),
                                child<QPushButton>(dialog, "cancelButton")->text()};
        // The & marks the mnemonic: "氏名(&N)" is reached with Alt+N. The time of day and the two
        // push buttons have none.
        QCOMPARE(texts, (QStringList{QStringLiteral("氏名(&N)"), QStringLiteral("年月日(&D)"),
                                     QStringLiteral("朝"), QStringLiteral("夜"),
                                     QStringLiteral("最高血圧(&S)"), QStringLiteral("最低血圧(&I)"),
                                     QStringLiteral("脈拍数(&P)"), QStringLiteral("コメント(&C)"),
                                     QStringLiteral("登録"), QStringLiteral("中止")}));
        QCOMPARE(shownValues(dialog),
                 (QStringList{QString(), QStringLiteral("2024/07/01"), QStringLiteral("朝"),
                              QStringLiteral("130"), QStringLiteral("80"), QStringLiteral("80"),
                              QString()}));
        // The name is locked at the start, as for a reading of a person already shown;
        // setNameEditable(true) opens it for a new person, see newPersonStartsAtTheName.
        QVERIFY(!child<QLineEdit>(dialog, "nameEdit")->isEnabled());
        QVERIFY(child<QDateEdit>(dialog, "dateEdit")->isEnabled() &&
                child<QDateEdit>(dialog, "dateEdit")->calendarPopup());
        QCOMPARE(child<QDateEdit>(dialog, "dateEdit")->displayFormat(),
                 QStringLiteral("yyyy/MM/dd"));
        QVERIFY(child<QPushButton>(dialog, "okButton")->isDefault());
        // Two sizes are in use: 12 pixels for the dialog, its comment and its buttons, 16 for the
        // systolic box and the date caption checked here.
        QCOMPARE(dialog.font().pixelSize(), 12);
        QCOMPARE(child<QLineEdit>(dialog, "systolicEdit")->font().pixelSize(), 16);
        QCOMPARE(child<QLabel>(dialog, "dateLabel")->font().pixelSize(), 16);
        QCOMPARE(child<QLineEdit>(dialog, "commentEdit")->font().pixelSize(), 12);
        QCOMPARE(child<QPushButton>(dialog, "okButton")->font().pixelSize(), 12);
        // The associate is the edit box that the spin control writes its position into; a wrong
        // pairing would make the arrows of one value change another.
        QCOMPARE(child<tolvi::UpDown>(dialog, "systolicSpin")->associate(),
                 child<QLineEdit>(dialog, "systolicEdit"));
        QCOMPARE(child<tolvi::UpDown>(dialog, "pulseSpin")->associate(),
                 child<QLineEdit>(dialog, "pulseEdit"));
    }

    // The dialog opens on the first field a user types, its text selected: the systolic
    // value for a reading of a person shown, the name for a new person. Tab then goes as the
    // dialog reads, passing the disabled name box by; each label's mnemonic reaches its field.
    void firstFocusTabOrderAndMnemonics() {
        EntryDialog dialog;
        dialog.show();
        // Without an active window there is no focus widget, and both focusedControl and the key
        // clicks below depend on one.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(focusedControl(dialog), QStringLiteral("systolicEdit"));
        QCOMPARE(child<QLineEdit>(dialog, "systolicEdit")->selectedText(), u"130"_s);
        QStringList order;
        // Eight rounds for seven stops: the control is noted before Tab is pressed, so the eighth
        // entry is the first control again and shows that the chain closes.
        for (int i = 0; i < 8; ++i) {
            order.append(focusedControl(dialog));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The name box is missing because it is disabled, the time of day buttons because Tab does
        // not stop at them. The date comes after the buttons, since the chain starts at the
        // systolic value and wraps round.
        QCOMPARE(order, (QStringList{u"systolicEdit"_s, u"diastolicEdit"_s, u"pulseEdit"_s,
                                     u"commentEdit"_s, u"okButton"_s, u"cancelButton"_s,
                                     u"dateEdit"_s, u"systolicEdit"_s}));
        // Alt+N is left out, as the name box is disabled. Systolic stands last because the focus
        // is already there when the loop begins; tried first, it would pass even if its mnemonic
        // did nothing.
        const std::pair<Qt::Key, const char*> mnemonics[] = {{Qt::Key_P, "pulseEdit"},
                                                             {Qt::Key_C, "commentEdit"},
                                                             {Qt::Key_D, "dateEdit"},
                                                             {Qt::Key_I, "diastolicEdit"},
                                                             {Qt::Key_S, "systolicEdit"}};
        for (const auto& [key, field] : mnemonics) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            QCOMPARE(focusedControl(dialog), QString::fromLatin1(field));
        }
    }

    // A caption longer than the title bar widens the dialog, its controls kept centred; a
    // short one gives the dialog its own width back.
    void captionIsNeverCut() {
        EntryDialog dialog;
        const int own = dialog.width();
        // A function and not a value, because the frame moves whenever the title changes the width
        // and has to be measured again each time.
        const auto frameCentre = [&dialog] {
            const QRect frame = child<QFrame>(dialog, "frame")->geometry();
            return frame.left() + frame.width() / 2;
        };
        // The frame's distance from the middle of the dialog at its own width. It need not be
        // zero; the test only asks that it stays the same.
        const int centred = frameCentre() - own / 2;
        const QString caption = u"Edit 2027/01/02 Morning reading of 山田はな子"_s;
        dialog.setWindowTitle(caption);
        // The title is measured in bold, and 100 pixels are asked for on top of it, so the dialog
        // has to leave room beyond the bare text.
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY(dialog.width() >= QFontMetrics(bold).horizontalAdvance(caption) + 100);
        // Widening has to move both limits together, or the dialog would become resizable.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        // One pixel of play, because both halves are integer divisions: a width of 401 gives 200
        // and loses half a pixel.
        QVERIFY(std::abs(frameCentre() - dialog.width() / 2 - centred) <= 1);
        dialog.setWindowTitle(u"データ追加"_s);
        // Back at the original width the rounding is the same as at the start, so here exact
        // equality is asked for.
        QCOMPARE(dialog.width(), own);
        QCOMPARE(frameCentre() - own / 2, centred);
    }

    void newPersonStartsAtTheName() {
        EntryDialog dialog;
        // Called before show(), so that the name box is already enabled when the dialog chooses
        // the field to start in.
        dialog.setNameEditable(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(focusedControl(dialog), QStringLiteral("nameEdit"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedControl(dialog), QStringLiteral("dateEdit"));
        // From the date, the first Shift+Tab returns to the name and the second wraps backwards to
        // the last stop, the cancel button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusedControl(dialog), QStringLiteral("cancelButton"));
    }

    // Checks stop at the first that fails, show its message and keep the dialog open.
    void confirmationChecksInOrder_data() {
        // The columns are set into the boxes by index in the test below, so each row has to keep
        // this order.
        QTest::addColumn<QStringList>("fields"); // name, systolic, diastolic, pulse
        QTest::addColumn<QString>("message");    // empty: the dialog closes with OK
        const QString ok;
        QTest::newRow("all good") << QStringList{u"山田"_s, u"130"_s, u"80"_s, u"70"_s} << ok;
        // All three numbers are bad as well, yet the message about the name is expected: this
        // fixes the name as the first check.
        QTest::newRow("empty name, numbers not looked at")
            << QStringList{u""_s, u"x"_s, u"y"_s, u"z"_s}
            << QStringLiteral("氏名を入力して下さい。");
        QTest::newRow("a name of one blank is a name")
            << QStringList{u" "_s, u"120"_s, u"80"_s, u"70"_s} << ok;
        QTest::newRow("all three numbers bad: systolic first")
            << QStringList{u"山田"_s, u"abc"_s, u"def"_s, u"ghi"_s}
            << QStringLiteral("最高血圧の値が不正です。");
        // Together with the row above this fixes the order of the numbers: once systolic is good,
        // diastolic is reported although the pulse is still bad.
        QTest::newRow("systolic mended: diastolic next")
            << QStringList{u"山田"_s, u"120"_s, u"def"_s, u"ghi"_s}
            << QStringLiteral("最低血圧の値が不正です。");
        // 7.5 is refused because a value has to be a whole number.
        QTest::newRow("pulse last") << QStringList{u"山田"_s, u"120"_s, u"80"_s, u"7.5"_s}
                                    << QStringLiteral("脈拍数の値が不正です。");
        QTest::newRow("empty systolic") << QStringList{u"山田"_s, u""_s, u"80"_s, u"70"_s}
                                        << QStringLiteral("最高血圧の値が不正です。");
        // With 0 over 0 the systolic value is not above the diastolic one, and still no question
        // comes: zero is exempt from the range and from the comparison of the two pressures.
        QTest::newRow("zero is not measured, and asks nothing")
            << QStringList{u"山田"_s, u"0"_s, u"0"_s, u"0"_s} << ok;
        // Systolic is 41 and not 40 because it must be greater than the diastolic 40; equal values
        // would bring up a question, as the row "equal" of the next test shows.
        QTest::newRow("the plausible bounds ask nothing")
            << QStringList{u"山田"_s, u"41"_s, u"40"_s, u"250"_s} << ok;
        // 2147483648 is one more than the largest 32-bit signed integer, 2147483647. It has to be
        // reported as invalid and not wrap to a negative number.
        QTest::newRow("beyond a 32-bit integer")
            << QStringList{u"山田"_s, u"120"_s, u"80"_s, u"2147483648"_s}
            << QStringLiteral("脈拍数の値が不正です。");
    }

    void confirmationChecksInOrder() {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        EntryDialog dialog;
        ModalWatcher watcher;
        // Everything is queued before exec(), in the order in which the windows will appear: the
        // dialog first, then the message, then the dialog again.
        watcher.queue(confirmEntry([&fields](EntryDialog& d) {
            // setText works although the name box is disabled; only input by the user is barred.
            child<QLineEdit>(d, "nameEdit")->setText(fields[0]);
            child<QLineEdit>(d, "systolicEdit")->setText(fields[1]);
            child<QLineEdit>(d, "diastolicEdit")->setText(fields[2]);
            child<QLineEdit>(d, "pulseEdit")->setText(fields[3]);
        }));
        if (!message.isEmpty()) {
            watcher.pressOk();                  // the check's message
            // A failed check leaves the dialog running, so without this third answer exec() would
            // not return.
            watcher.queue([](QWidget* window) { // the dialog, still open
                child<QPushButton>(*window, "cancelButton")->click();
            });
        }
        const int result = dialog.exec();
        QCOMPARE(result, message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Zero means that every window expected did appear; an answer left over would point to a
        // message that never came.
        QCOMPARE(watcher.pendingAnswers(), 0);
        if (message.isEmpty()) {
            QCOMPARE(watcher.seen.size(), 1);
        } else {
            // Three windows: the dialog, the message, and the dialog once more after the message
            // was closed. That third sighting is the proof that it stayed open.
            QCOMPARE(watcher.seen.size(), 3);
            QCOMPARE(watcher.seen[1].caption, kErrorCaption);
            QCOMPARE(watcher.seen[1].text, message);
            QCOMPARE(watcher.seen[2].className, QStringLiteral("tolvi::EntryDialog"));
        }
    }

    // A value no body shows is stored only after a yes to the question naming it; the
    // default answer keeps the dialog open with the value typed, to mend it.
    void implausibleValuesAskFirst_data() {
        // Only the numbers vary; the test fills in a name itself, since an empty one would stop
        // the confirmation before the values are looked at.
        QTest::addColumn<QStringList>("fields"); // systolic, diastolic, pulse
        QTest::addColumn<QString>("question");
        QTest::newRow("systolic 600") << QStringList{u"600"_s, u"80"_s, u"70"_s}
                                      << u"最高血圧 600 は範囲外です。このまま登録しますか"_s;
        QTest::newRow("systolic 39") << QStringList{u"39"_s, u"30"_s, u"70"_s}
                                     << u"最高血圧 39 は範囲外です。このまま登録しますか"_s;
        // The question names the systolic value first. With yes the test still expects just two
        // windows, so one answer settles the whole entry and no second question follows for the
        // diastolic value.
        QTest::newRow("diastolic 201, systolic too")
            << QStringList{u"301"_s, u"201"_s, u"70"_s}
            << u"最高血圧 301 は範囲外です。このまま登録しますか"_s;
        // A negative number is read as a number and leads to the question, not to the message for
        // an invalid value.
        QTest::newRow("diastolic -5") << QStringList{u"120"_s, u"-5"_s, u"70"_s}
                                      << u"最低血圧 -5 は範囲外です。このまま登録しますか"_s;
        QTest::newRow("pulse 999") << QStringList{u"120"_s, u"80"_s, u"999"_s}
                                   << u"脈拍数 999 は範囲外です。このまま登録しますか"_s;
        // Both values pass as sizes; it is their order that raises the question.
        QTest::newRow("systolic not above diastolic")
            << QStringList{u"80"_s, u"120"_s, u"70"_s}
            << u"最高血圧 80 が最低血圧 120 より高くありません。このまま登録しますか"_s;
        // The systolic value must be strictly greater, so 90 over 90 asks as well.
        QTest::newRow("equal")
            << QStringList{u"90"_s, u"90"_s, u"70"_s}
            << u"最高血圧 90 が最低血圧 90 より高くありません。このまま登録しますか"_s;
    }

    void implausibleValuesAskFirst() {
        QFETCH(QStringList, fields);
        QFETCH(QString, question);
        // Each row is played through with both answers, on a new dialog and a new watcher, so that
        // neither values nor the list of windows seen carry over.
        for (const bool yes : {false, true}) {
            EntryDialog dialog;
            ModalWatcher watcher;
            watcher.queue([&fields](QWidget* window) {
                auto& d = *qobject_cast<EntryDialog*>(window);
                child<QLineEdit>(d, "nameEdit")->setText(u"山田"_s);
                child<QLineEdit>(d, "systolicEdit")->setText(fields[0]);
                child<QLineEdit>(d, "diastolicEdit")->setText(fields[1]);
                child<QLineEdit>(d, "pulseEdit")->setText(fields[2]);
                QTest::keyClick(child<QLineEdit>(d, "pulseEdit"), Qt::Key_Return);
            });
            if (yes) {
                watcher.pressButton(u"はい"_s);
            } else {
                // Enter takes the default answer; the dialog stays open with the values.
                watcher.queue([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
                // After the no the dialog is open again and has to be cancelled for exec() to
                // return.
                watcher.queue(
                    [](QWidget* window) { child<QPushButton>(*window, "cancelButton")->click(); });
            }
            const int result = dialog.exec();
            QCOMPARE(watcher.pendingAnswers(), 0);
            // With yes the dialog and the question are seen; with no the dialog comes up a second
            // time, which makes three.
            QCOMPARE(watcher.seen.size(), yes ? 2 : 3);
            QCOMPARE(watcher.seen[1].text, question);
            QCOMPARE(result, yes ? int(QDialog::Accepted) : int(QDialog::Rejected));
            // Read after the dialog has closed: the text typed is kept whichever answer was given.
            QCOMPARE(child<QLineEdit>(dialog, "systolicEdit")->text(), fields[0]);
            // The value goes through unchanged: 600 is stored as 600 although the spin control
            // ends at 500. Only values set by the program are drawn to the bounds, see
            // entryShowsAReadingAndReadsItBack.
            if (yes)
                QCOMPARE(dialog.entry().systolic, fields[0].toInt());
        }
    }

    void cancelEscapeAndCloseBoxCheckNothing_data() {
        // The number selects the branch in the test: 0 clicks the button, 1 presses Esc in an edit
        // box, 2 closes the window.
        QTest::addColumn<int>("way");
        QTest::newRow("中止") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }

    void cancelEscapeAndCloseBoxCheckNothing() {
        QFETCH(int, way);
        EntryDialog dialog; // the name box is empty: a check would complain
        ModalWatcher watcher;
        watcher.queue([way](QWidget* window) {
            auto* d = qobject_cast<EntryDialog*>(window);
            if (way == 0)
                child<QPushButton>(*d, "cancelButton")->click();
            else if (way == 1)
                QTest::keyClick(child<QLineEdit>(*d, "systolicEdit"), Qt::Key_Escape);
            else
                d->close();
        });
        QVERIFY(dialog.exec() != QDialog::Accepted);
        // The dialog is the only window seen. Had a check run, the empty name would have brought
        // up a message as a second one.
        QCOMPARE(watcher.seen.size(), 1);
    }

    void enterInAnEditBoxConfirms() {
        EntryDialog dialog;
        // The name is needed here, since confirming with an empty one would show a message and
        // leave the dialog open. The other boxes keep their start values, which pass the checks.
        child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("山田"));
        ModalWatcher watcher;
        watcher.queue([](QWidget* window) {
            QTest::keyClick(child<QLineEdit>(*window, "diastolicEdit"), Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }

    void valuesStayBetweenOpenings() {
        EntryDialog dialog;
        // The same dialog object is opened twice. The first opening changes three values and is
        // cancelled, so what the second one shows was kept without having been confirmed.
        child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("山田"));
        ModalWatcher watcher;
        watcher.queue([](QWidget* window) {
            auto* d = qobject_cast<EntryDialog*>(window);
            child<QLineEdit>(*d, "systolicEdit")->setText(QStringLiteral("141"));
            child<QToolButton>(*d, "eveningButton")->click();
            child<QLineEdit>(*d, "commentEdit")->setText(QStringLiteral("薬を飲んだ"));
            child<QPushButton>(*d, "cancelButton")->click();
        });
        QVERIFY(dialog.exec() != QDialog::Accepted);
        QStringList seen;
        // The values are read while the dialog is open for the second time, so anything reset on
        // opening would be noticed. `seen` is captured by reference and filled before exec()
        // returns.
        watcher.queue([&seen](QWidget* window) {
            auto* d = qobject_cast<EntryDialog*>(window);
            seen = shownValues(*d);
            child<QPushButton>(*d, "cancelButton")->click();
        });
        dialog.exec();
        // mid(2) leaves out the name and the date; the date follows the clock, which this test
        // does not set. The two 80s are the untouched start values of diastolic and pulse.
        QCOMPARE(seen.mid(2),
                 (QStringList{QStringLiteral("夜"), QStringLiteral("141"), QStringLiteral("80"),
                              QStringLiteral("80"), QStringLiteral("薬を飲んだ")}));
    }

    void timeOfDayButtonsAreOneChoice() {
        EntryDialog dialog;
        QToolButton* morning = child<QToolButton>(dialog, "morningButton");
        QToolButton* evening = child<QToolButton>(dialog, "eveningButton");
        QCOMPARE(dialog.entry().timeOfDay, tolvi::TimeOfDay::Morning);
        evening->click();
        QVERIFY(!morning->isChecked());
        QCOMPARE(dialog.entry().timeOfDay, tolvi::TimeOfDay::Evening);
        // A checkable button outside an exclusive group would pop up on the second press and leave
        // no time of day chosen.
        evening->click(); // pressing the one that is down changes nothing
        QVERIFY(evening->isChecked());
        QTest::mouseClick(morning, Qt::LeftButton);
        QVERIFY(morning->isChecked() && !evening->isChecked());
        QVERIFY(child<QButtonGroup>(dialog, "timeOfDayGroup")->exclusive());
        // A click may give them the focus; Tab passes them by.
        QCOMPARE(morning->focusPolicy(), Qt::ClickFocus);
    }

    // A reading shown with one call reads back as shown; the key stays locked until unlocked.
    void entryShowsAReadingAndReadsItBack_data() {
        // `readBack` is a column of its own because the dialog cannot give back every reading
        // unchanged: values beyond the spin range and unusual codes for the time of day come back
        // altered.
        QTest::addColumn<Measurement>("reading");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<Measurement>("readBack");

        const Measurement morning{
            u"山田"_s, QDate(2024, 3, 5), tolvi::timeOfDayOfStoredCode(1), 120, 80, 70, u"薬"_s};
        QTest::newRow("morning reading")
            << morning
            << QStringList{u"山田"_s, u"2024/03/05"_s, u"朝"_s, u"120"_s, u"80"_s, u"70"_s, u"薬"_s}
            << morning;
        // setEntry passes the numbers through the spin controls: 650 becomes 500 and -3 becomes 0,
        // and entry() returns these bounds, not the values given.
        QTest::newRow("evening reading above the spin range shows the bound")
            << Measurement{u"佐藤"_s, QDate(2024, 2, 29), tolvi::timeOfDayOfStoredCode(9), 650, -3,
                           0,         QString()}
            << QStringList{u"佐藤"_s, u"2024/02/29"_s, u"夜"_s, u"500"_s, u"0"_s, u"0"_s, QString()}
            << Measurement{u"佐藤"_s, QDate(2024, 2, 29), tolvi::timeOfDayOfStoredCode(9), 500, 0,
                           0,         QString()};
        // Any code but morning's is shown as 夜. The button cannot remember which code it was, so
        // code 4 reads back as the value belonging to code 9.
        QTest::newRow("another code shows as evening")
            << Measurement{u"山田"_s, QDate(2024, 3, 5), tolvi::timeOfDayOfStoredCode(4), 120, 80,
                           70,        QString()}
            << QStringList{u"山田"_s, u"2024/03/05"_s, u"夜"_s,  u"120"_s,
                           u"80"_s,   u"70"_s,         QString()}
            << Measurement{u"山田"_s, QDate(2024, 3, 5), tolvi::timeOfDayOfStoredCode(9), 120, 80,
                           70,        QString()};
    }

    void entryShowsAReadingAndReadsItBack() {
        QFETCH(Measurement, reading);
        QFETCH(QStringList, shown);
        QFETCH(Measurement, readBack);

        EntryDialog dialog;
        dialog.setEntry(reading);
        QCOMPARE(shownValues(dialog), shown);
        QCOMPARE(dialog.entry(), readBack);

        QDateEdit* date = child<QDateEdit>(dialog, "dateEdit");
        QToolButton* morning = child<QToolButton>(dialog, "morningButton");
        QToolButton* evening = child<QToolButton>(dialog, "eveningButton");
        // Locking disables the date and the time of day that is not chosen; the chosen button
        // stays enabled, so it does not look greyed out. For code 4 that is the evening button, as
        // the comparison is with Morning only.
        dialog.lockKey();
        QVERIFY(!date->isEnabled());
        QCOMPARE(morning->isEnabled(), reading.timeOfDay == tolvi::TimeOfDay::Morning);
        QCOMPARE(evening->isEnabled(), reading.timeOfDay != tolvi::TimeOfDay::Morning);
        dialog.unlockKey();
        QVERIFY(date->isEnabled() && morning->isEnabled() && evening->isEnabled());
    }

    void spinPositionFromCodeShowsTheNearestBound_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside") << 123 << QStringLiteral("123");
        QTest::newRow("lower bound") << 0 << QStringLiteral("0");
        QTest::newRow("upper bound") << 500 << QStringLiteral("500");
        QTest::newRow("730 shows 500") << 730 << QStringLiteral("500");
        QTest::newRow("-3 shows 0") << -3 << QStringLiteral("0");
    }

    void spinPositionFromCodeShowsTheNearestBound() {
        QFETCH(int, position);
        QFETCH(QString, shown);
        EntryDialog dialog;
        // Setting the position also writes it into the associated edit box, which is where the
        // user sees it.
        child<tolvi::UpDown>(dialog, "systolicSpin")->setPosition(position);
        QCOMPARE(child<QLineEdit>(dialog, "systolicEdit")->text(), shown);
        // The position itself has to be bounded and not just the text: after 730 both say 500, so
        // the next step starts from 500.
        QCOMPARE(child<tolvi::UpDown>(dialog, "systolicSpin")->position(), shown.toInt());
    }

    void spinArrowsAndKeysStepWithinTheRange() {
        EntryDialog dialog;
        tolvi::UpDown& spin = *child<tolvi::UpDown>(dialog, "diastolicSpin");
        QCOMPARE(spin.minimum(), 0);
        QCOMPARE(spin.maximum(), 500);
        // The start value is 80, so one step up gives 81, and the two Down keys below lead to 79.
        // The keys are sent to the edit box, which means that the spin control has to react to
        // keys pressed there.
        spin.upArrow()->click();
        QCOMPARE(child<QLineEdit>(dialog, "diastolicEdit")->text(), QStringLiteral("81"));
        QTest::keyClick(child<QLineEdit>(dialog, "diastolicEdit"), Qt::Key_Down);
        QTest::keyClick(child<QLineEdit>(dialog, "diastolicEdit"), Qt::Key_Down);
        QCOMPARE(child<QLineEdit>(dialog, "diastolicEdit")->text(), QStringLiteral("79"));

        // At a bound a further step does nothing; it does not wrap from 500 to 0 or from 0 to 500.
        spin.setPosition(500);
        spin.upArrow()->click();
        QCOMPARE(child<QLineEdit>(dialog, "diastolicEdit")->text(), QStringLiteral("500"));
        spin.setPosition(0);
        QTest::keyClick(child<QLineEdit>(dialog, "diastolicEdit"), Qt::Key_Down);
        QCOMPARE(child<QLineEdit>(dialog, "diastolicEdit")->text(), QStringLiteral("0"));

        // Typed text stays as typed; an arrow goes on from it when it is a number in range.
        child<QLineEdit>(dialog, "diastolicEdit")->clear();
        // Typing is not held to the range, and the arrow then counts from the typed text: 95
        // becomes 96, although the position set last was 0.
        QTest::keyClicks(child<QLineEdit>(dialog, "diastolicEdit"), QStringLiteral("95"));
        QCOMPARE(child<QLineEdit>(dialog, "diastolicEdit")->text(), QStringLiteral("95"));
        spin.upArrow()->click();
        QCOMPARE(child<QLineEdit>(dialog, "diastolicEdit")->text(), QStringLiteral("96"));
        child<QLineEdit>(dialog, "diastolicEdit")->clear();
        QTest::keyClicks(child<QLineEdit>(dialog, "diastolicEdit"), QStringLiteral("999"));
        QCOMPARE(child<QLineEdit>(dialog, "diastolicEdit")->text(), QStringLiteral("999"));
        // 999 cannot serve as a starting point, so the step goes from the last valid position, 96,
        // and gives 97.
        QTest::keyClick(child<QLineEdit>(dialog, "diastolicEdit"),
                        Qt::Key_Up); // out of range: from the last position
        QCOMPARE(child<QLineEdit>(dialog, "diastolicEdit")->text(), QStringLiteral("97"));
        child<QLineEdit>(dialog, "diastolicEdit")->clear();
        // Letters are accepted in a number box; they are reported only at confirmation, by the
        // check for an invalid value.
        QTest::keyClicks(child<QLineEdit>(dialog, "diastolicEdit"), QStringLiteral("abc"));
        QCOMPARE(child<QLineEdit>(dialog, "diastolicEdit")->text(), QStringLiteral("abc"));
        // Without focus of their own, the arrows leave it in the edit box when they are clicked.
        QCOMPARE(spin.upArrow()->focusPolicy(), Qt::NoFocus);
    }

    void commentTakesAtMost200Bytes() {
        EntryDialog dialog;
        QLineEdit* comment = child<QLineEdit>(dialog, "commentEdit");
        // The limit counts bytes in code page 932, where a kanji takes two: 99 of them are 198
        // bytes. The comparisons of size() below count characters, so 100 kanji are a full box.
        const QString kanji99 = QString(99, QChar(u'血'));
        tolvi::test::typeText(comment, kanji99); // 198 bytes
        QCOMPARE(comment->text(), kanji99);
        tolvi::test::typeText(comment, QStringLiteral("圧")); // would be 200: fits
        QCOMPARE(comment->text().size(), 100);
        tolvi::test::typeText(comment, QStringLiteral("a")); // 201: refused
        QCOMPARE(comment->text().size(), 100);

        // 198 bytes and one for the letter make 199. A kanji needs two and is refused, while
        // half-width kana needs one and fills the box at 200 bytes with 101 characters.
        comment->setText(QString(99, QChar(u'血')) + u'a');   // 199 bytes
        tolvi::test::typeText(comment, QStringLiteral("圧")); // a double byte would make 201
        QCOMPARE(comment->text().size(), 100);
        tolvi::test::typeText(comment, QStringLiteral("ｱ")); // half-width kana is one byte
        QCOMPARE(comment->text().size(), 101);

        comment->clear();
        // Text from an input method arrives in one piece; exactly 200 bytes must go in uncut.
        tolvi::test::commitText(comment, QString(100, QChar(u'圧')));
        QCOMPARE(comment->text().size(), 100);
    }

    void longerCommentFromTheProgramCanShrinkButNotGrow() {
        EntryDialog dialog;
        QLineEdit* comment = child<QLineEdit>(dialog, "commentEdit");
        const QString stored = QString(150, QChar(u'薬')); // 300 bytes, as an import may bring
        // The limit holds for input by the user and not for setText, so a stored comment that is
        // too long is shown whole instead of being cut unnoticed.
        comment->setText(stored);
        QCOMPARE(comment->text(), stored);
        comment->setFocus();
        comment->end(false);
        tolvi::test::typeText(comment, QStringLiteral("a"));
        QCOMPARE(comment->text(), stored);
        // Deleting has to be allowed even though the result is still over the limit: 149 kanji are
        // 298 bytes.
        QTest::keyClick(comment, Qt::Key_Backspace);
        QCOMPARE(comment->text().size(), 149);
        // Only 200 bytes count as the limit, not the length the text came with: 299 would be less
        // than the original 300 and is refused all the same.
        tolvi::test::typeText(comment, QStringLiteral("a"));
        QCOMPARE(comment->text().size(), 149);
    }

    void everyEditBoxRefusesCharactersOutsideCp932() {
        EntryDialog dialog;
        child<QLineEdit>(dialog, "nameEdit")->setEnabled(true);
        for (QLineEdit* edit :
             {child<QLineEdit>(dialog, "systolicEdit"), child<QLineEdit>(dialog, "diastolicEdit"),
              child<QLineEdit>(dialog, "pulseEdit"), child<QLineEdit>(dialog, "commentEdit"),
              child<QLineEdit>(dialog, "nameEdit")}) {
            edit->clear();
            // One good character first, so that a refused one is seen to leave the existing text
            // alone.
            tolvi::test::typeText(edit, QStringLiteral("1"));
            // The wave dash 〜 (U+301C) looks like the full-width tilde ～ (U+FF5E) used below, but
            // code page 932 holds only the latter. The emoji takes two UTF-16 units, and the last
            // one is a no-break space.
            for (const QString& foreign : {QStringLiteral("é"), QStringLiteral("〜"),
                                           QStringLiteral("😀"), QStringLiteral("\u00a0")}) {
                // Both ways in are tried, since key presses and input method text reach the edit
                // box through different events.
                tolvi::test::typeText(edit, foreign);
                tolvi::test::commitText(edit, foreign);
            }
            // 髙 and ～ belong to code page 932, so they have to pass even in the number boxes,
            // which limit the characters but not to digits.
            tolvi::test::commitText(edit, QStringLiteral("髙～"));
            QCOMPARE(edit->text(), QStringLiteral("1髙～"));
        }
    }

    void nameAndCommentRefuseWhatAFileCannotCarry_data() {
        QTest::addColumn<bool>("nameBox");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");

        // The paste is refused as a whole: "AB" and "CD" do not go in with the line break taken
        // out.
        QTest::newRow("comment: pasted line break")
            << false << u"薬"_s << u"paste"_s << u"AB\r\nCD"_s << u"薬"_s << kControlRefusal;
        QTest::newRow("comment: pasted tab")
            << false << QString() << u"paste"_s << u"a\tb"_s << QString() << kControlRefusal;
        QTest::newRow("comment: control character from the input method")
            << false << u"x"_s << u"commit"_s << u"\u0001"_s << u"x"_s << kControlRefusal;
        // U+007F and U+0085 lie outside the range below the blank, so a test for small codes alone
        // would let them through.
        QTest::newRow("comment: DEL and C1 controls")
            << false << QString() << u"paste"_s << u"a\u007f\u0085"_s << QString()
            << kControlRefusal;
        // The comma and the leading # are barred from the name only.
        QTest::newRow("comment: comma and # are fine")
            << false << QString() << u"type"_s << u"#1,2"_s << u"#1,2"_s << QString();
        QTest::newRow("name: pasted line break")
            << true << QString() << u"paste"_s << u"AB\nCD"_s << QString() << kControlRefusal;
        QTest::newRow("name: typed comma")
            << true << u"山田"_s << u"type"_s << u","_s << u"山田"_s << kCommaRefusal;
        QTest::newRow("name: pasted comma")
            << true << QString() << u"paste"_s << u"山田,花子"_s << QString() << kCommaRefusal;
        QTest::newRow("name: leading #")
            << true << QString() << u"type"_s << u"#"_s << QString() << kHashRefusal;
        // Deleting can break the rule too: without the "a" the name would start with #. The
        // deletion is taken back and "a#b" stays.
        QTest::newRow("name: # uncovered by deleting what stood before it")
            << true << u"a#b"_s << u"delete first"_s << QString() << u"a#b"_s << kHashRefusal;
        QTest::newRow("name: # after the first character is fine")
            << true << u"a"_s << u"type"_s << u"#"_s << u"a#"_s << QString();
        // The full-width forms are other characters than the ASCII comma and #, and so may stand
        // anywhere, even at the start.
        QTest::newRow("name: full-width comma and number sign are fine")
            << true << QString() << u"paste"_s << u"＃山田，花子"_s << u"＃山田，花子"_s
            << QString();
    }

    void nameAndCommentRefuseWhatAFileCannotCarry() {
        QFETCH(bool, nameBox);
        QFETCH(QString, before);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, after);
        QFETCH(QString, message);

        // No answers are queued; the watcher serves here to record which messages appeared.
        ModalWatcher watcher;
        EntryDialog dialog;
        child<QLineEdit>(dialog, "nameEdit")->setEnabled(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QLineEdit* edit = nameBox ? child<QLineEdit>(dialog, "nameEdit")
                                  : child<QLineEdit>(dialog, "commentEdit");
        // The starting text is entered the user's way as well, so it has to obey the same rules;
        // it is compared before the actual input begins.
        enterAsUser(edit, u"type"_s, before);
        QCOMPARE(edit->text(), before);

        enterAsUser(edit, how, input);
        QCOMPARE(edit->text(), after);
        if (message.isEmpty()) {
            // A message may open only after control returns to the event loop, so the test lets it
            // run for a moment before concluding that none came.
            QTest::qWait(20);
            QCOMPARE(watcher.seen.size(), 0);
        } else {
            // Keeps the event loop running until the message has been seen, as it need not be
            // there when the key press returns.
            QTRY_COMPARE(watcher.seen.size(), 1);
            QCOMPARE(watcher.seen.first().caption, kErrorCaption);
            QCOMPARE(watcher.seen.first().text, message);
        }
        // The box stays usable: the next good character goes in.
        enterAsUser(edit, u"type"_s, u"z"_s);
        // enterAsUser moves to the end first, so the letter stands last even after the refused
        // deletion, which had the cursor at the start: "a#b" becomes "a#bz".
        QCOMPARE(edit->text(), after + u"z"_s);
    }

    void commentPasteIsCutToFit_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");

        const QString kanji = u"血"_s;
        // 150 kanji are 300 bytes; the first 100 fill the 200 allowed and the rest is dropped.
        QTest::newRow("300 bytes into an empty box")
            << QString() << u"paste"_s << kanji.repeated(150) << kanji.repeated(100);
        QTest::newRow("input method text of 202 bytes")
            << QString() << u"commit"_s << kanji.repeated(101) << kanji.repeated(100);
        // 90 kanji take 180 bytes and leave 20, enough for the letters a to t.
        QTest::newRow("the rest of the room, 20 of 26 letters")
            << kanji.repeated(90) << u"paste"_s << u"abcdefghijklmnopqrstuvwxyz"_s
            << kanji.repeated(90) + u"abcdefghijklmnopqrst"_s;
        // "a" and 98 kanji make 197 bytes, so "xyz" fills the box to 200 and the kanji after it is
        // dropped whole.
        QTest::newRow("a double-byte character is never halved")
            << u"a"_s + kanji.repeated(98) << u"paste"_s << u"xyz圧"_s
            << u"a"_s + kanji.repeated(98) + u"xyz"_s;
        // The selected text is about to go, so its bytes count as free: of the 240 bytes pasted
        // 200 go in, although the box was full before.
        QTest::newRow("over a full box: the pasted text replaces it, cut")
            << kanji.repeated(100) << u"paste over all"_s << u"圧"_s.repeated(120)
            << u"圧"_s.repeated(100);
    }

    void commentPasteIsCutToFit() {
        QFETCH(QString, before);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, after);

        ModalWatcher watcher;
        EntryDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QLineEdit* comment = child<QLineEdit>(dialog, "commentEdit");
        // Committed in one piece; each row's starting text is within 200 bytes and so has to
        // arrive uncut.
        enterAsUser(comment, u"commit"_s, before);
        QCOMPARE(comment->text(), before);

        enterAsUser(comment, how, input);
        QCOMPARE(comment->text(), after);
        // The cursor belongs behind the part that went in, not where the uncut text would have
        // ended.
        QCOMPARE(comment->cursorPosition(), after.size());
        // Full now: one more character is refused.
        tolvi::test::typeText(comment, u"a"_s);
        QCOMPARE(comment->text(), after);
        QTest::qWait(20);
        // Cutting and refusing for lack of room are silent, unlike the refusal of control
        // characters, which shows a message.
        QCOMPARE(watcher.seen.size(), 0);
    }

    void nameBoxHasNoLengthLimit() {
        EntryDialog dialog;
        child<QLineEdit>(dialog, "nameEdit")->setEnabled(true);
        // 300 kanji are 600 bytes, three times what the comment may hold.
        const QString longName = QString(300, QChar(u'名'));
        tolvi::test::commitText(child<QLineEdit>(dialog, "nameEdit"), longName);
        QCOMPARE(child<QLineEdit>(dialog, "nameEdit")->text(), longName);
    }
};

// Creates the QApplication that widgets need and runs the tests. Because the class with Q_OBJECT
// stands in a source file and not in a header, the generated .moc file has to be included after
// it.
QTEST_MAIN(TestEntryDialog)
#include "test_entry_dialog.moc"
