/*
 * Builds a fixed-size form for one blood pressure reading, fills it from a Measurement or from
 * presets, and hands the typed values back as a Measurement. Construction runs in steps that
 * depend on each other: controls, base positions, fonts, widening for long captions, tab order,
 * then start values. Values go into the measures through the spin controls, while entry() and
 * accept() read the text of the edit boxes. OK goes through accept(), which checks the texts
 * before it converts them. Later changes of the window title widen or narrow the dialog through
 * changeEvent() and fitCaption().
 */
#include "entry_dialog.h"

#include "clock.h"
#include "date_picker.h"
#include "integer_text.h"
#include "reading_entry.h"
#include "store/time_of_day.h"
#include "typing_validator.h"
#include "ui/captions.h"
#include "ui/fitted_geometry.h"
#include "ui/message_box.h"
#include "ui/named.h"
#include "ui/program_font.h"
#include "up_down.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <algorithm>

namespace tolvi {
namespace {

constexpr int kCommentMaxBytes = 200;
// One range serves all three spins, so the start values in setStartValues() have to lie inside it.
constexpr int kMeasureMinimum = 0;
constexpr int kMeasureMaximum = 500;

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    return named(new QLabel(text, parent), name);
}

} // namespace

EntryDialog::EntryDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(tr("ダイアログ"));
    setFixedSize(227, 356);
    createControls();
    placeControls();
    // The fonts come before the widening steps below, because the room a caption needs depends on
    // the font it is drawn in.
    setFonts();
    // A longer caption widens its label to the right, into the room before the box beside it.
    for (QLabel* caption :
         {nameLabel_, dateLabel_, systolicLabel_, diastolicLabel_, pulseLabel_, commentLabel_})
        widenToFit(*caption);
    // Runs after the captions have their final widths, since it compares their right edges with
    // the fields. The time-of-day row follows it because that row is fitted to the moved date
    // field.
    makeRoomForCaptions();
    // A longer word for the time of day widens its buttons, which stay under the fields.
    widenSpacedRowToFit({morningButton_, eveningButton_}, nameLabel_->x(),
                        dateEdit_->geometry().right());
    setTabOrderOfFields();
    // Taken only when all widening is done. Until then it is 0, which makes fitCaption() ignore
    // the title change that setWindowTitle() above has already caused.
    baseWidth_ = width();
    connect(okButton_, &QPushButton::clicked, this, &EntryDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    setStartValues();
}

// Creates every control with the dialog as parent, so the dialog deletes them. Positions and the
// larger font are left to placeControls() and setFonts().
void EntryDialog::createControls() {
    okButton_ = named(new QPushButton(tr("登録"), this), "okButton");
    okButton_->setDefault(true);
    cancelButton_ = named(new QPushButton(tr("中止"), this), "cancelButton");

    frame_ = named(new QFrame(this), "frame");
    frame_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Puts the frame at the bottom of the stacking order, so that it lies behind the controls
    // placed inside its rectangle.
    frame_->lower();

    dateEdit_ = named(new DatePicker(this), "dateEdit");

    morningButton_ = named(new QToolButton(this), "morningButton");
    morningButton_->setText(morningText());
    eveningButton_ = named(new QToolButton(this), "eveningButton");
    eveningButton_->setText(eveningText());
    timeOfDayGroup_ = named(new QButtonGroup(this), "timeOfDayGroup");
    timeOfDayGroup_->setExclusive(true);
    for (QToolButton* button : {morningButton_, eveningButton_}) {
        button->setCheckable(true);
        button->setFocusPolicy(Qt::ClickFocus);
        // The filter lets eventFilter() see focus and arrow keys before the button does.
        button->installEventFilter(this);
        timeOfDayGroup_->addButton(button);
    }
    // An exclusive group starts with no button down, so one is pressed here. From then on the
    // group keeps one down, and entry() can decide by the morning button alone.
    morningButton_->setChecked(true);
    morningButton_->setToolTip(tr("朝 (Ctrl+1)"));
    eveningButton_->setToolTip(tr("夜 (Ctrl+9)"));
    // Both shortcuts go through chooseTimeOfDay() and not straight to the button, so a locked time
    // of day stays as it is.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_1), this), &QShortcut::activated, this,
            [this] { chooseTimeOfDay(true); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_9), this), &QShortcut::activated, this,
            [this] { chooseTimeOfDay(false); });

    dateLabel_ = label(this, "dateLabel", tr("年月日(&D)"));
    systolicLabel_ = label(this, "systolicLabel", tr("最高血圧(&S)"));
    systolicEdit_ = named(new QLineEdit(QStringLiteral("0"), this), "systolicEdit");
    systolicSpin_ = named(new UpDown(this), "systolicSpin");
    diastolicLabel_ = label(this, "diastolicLabel", tr("最低血圧(&I)"));
    diastolicEdit_ = named(new QLineEdit(QStringLiteral("0"), this), "diastolicEdit");
    diastolicSpin_ = named(new UpDown(this), "diastolicSpin");
    pulseLabel_ = label(this, "pulseLabel", tr("脈拍数(&P)"));
    pulseEdit_ = named(new QLineEdit(QStringLiteral("0"), this), "pulseEdit");
    pulseSpin_ = named(new UpDown(this), "pulseSpin");
    commentLabel_ = label(this, "commentLabel", tr("コメント(&C)"));
    commentEdit_ = named(new QLineEdit(this), "commentEdit");
    nameLabel_ = label(this, "nameLabel", tr("氏名(&N)"));
    nameEdit_ = named(new QLineEdit(this), "nameEdit");
    // The name box starts greyed; setNameEditable(true) opens it, and showEvent() then gives it
    // the first focus.
    nameEdit_->setEnabled(false);
    // Each label names its field, for its mnemonic and for a screen reader.
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {nameLabel_, nameEdit_},         {dateLabel_, dateEdit_},
        {systolicLabel_, systolicEdit_}, {diastolicLabel_, diastolicEdit_},
        {pulseLabel_, pulseEdit_},       {commentLabel_, commentEdit_}};
    for (const auto& [caption, field] : buddies)
        caption->setBuddy(field);
    morningButton_->setAccessibleName(tr("朝の測定"));
    eveningButton_->setAccessibleName(tr("夜の測定"));

    const std::pair<QLineEdit*, UpDown*> spins[] = {
        {systolicEdit_, systolicSpin_}, {diastolicEdit_, diastolicSpin_}, {pulseEdit_, pulseSpin_}};
    // In the same order as the spins above, because the loop pairs the two arrays by index.
    const QString measures[] = {tr("最高血圧"), tr("最低血圧"), tr("脈拍数")};
    for (std::size_t i = 0; i < std::size(spins); ++i) {
        const auto& [edit, spin] = spins[i];
        spin->setRange(kMeasureMinimum, kMeasureMaximum);
        spin->setAssociate(edit);
        limitTyping(edit);
        spin->setAccessibleName(measures[i]);
        spin->upArrow()->setAccessibleName(tr("%1を1増やす").arg(measures[i]));
        spin->downArrow()->setAccessibleName(tr("%1を1減らす").arg(measures[i]));
    }
    // The name and the comment are written to the exchange file as they are: they refuse
    // what the file could not carry, and say why.
    const auto explain = [this](const QString& reason) {
        showMessageBox(this, errorCaption(), reason);
    };
    connect(limitTyping(commentEdit_, commentRules(kCommentMaxBytes)), &TypingValidator::refused,
            this, explain);
    connect(limitTyping(nameEdit_, nameRules()), &TypingValidator::refused, this, explain);
}

// Base positions for captions that fit their labels. The widening steps in the constructor start
// from these numbers, so a field moved here also changes how much room its caption has.
void EntryDialog::placeControls() {
    frame_->setGeometry(8, 8, 209, 297);
    nameLabel_->setGeometry(24, 24, 32, 16);
    nameEdit_->setGeometry(72, 22, 121, 20);
    dateLabel_->setGeometry(24, 64, 48, 16);
    // Wider than the other fields' 105 pixels: "yyyy/MM/dd" in IPAPGothic at 16 pixels and the
    // calendar button need 121, and the right edge lines up with the comment box.
    dateEdit_->setGeometry(80, 60, 121, 24);
    morningButton_->setGeometry(96, 96, 33, 33);
    eveningButton_->setGeometry(152, 96, 33, 33);
    systolicLabel_->setGeometry(24, 152, 64, 16);
    systolicEdit_->setGeometry(100, 148, 65, 24);
    // Each spin starts where its edit box ends (100 + 65 = 165), so the two look like one control.
    // Both have to be moved together.
    systolicSpin_->setGeometry(165, 148, 28, 24);
    diastolicLabel_->setGeometry(24, 184, 64, 16);
    diastolicEdit_->setGeometry(100, 180, 65, 24);
    diastolicSpin_->setGeometry(165, 180, 28, 24);
    pulseLabel_->setGeometry(24, 216, 48, 16);
    pulseEdit_->setGeometry(100, 212, 65, 24);
    pulseSpin_->setGeometry(165, 212, 28, 24);
    commentLabel_->setGeometry(24, 248, 49, 16);
    commentEdit_->setGeometry(24, 264, 177, 20);
    okButton_->setGeometry(39, 316, 75, 25);
    cancelButton_->setGeometry(119, 316, 75, 25);
}

// A caption wider than the room before its field (a mnemonic's letter in brackets, a longer
// translation) moves every field right by as much, and the dialog grows by that.
void EntryDialog::makeRoomForCaptions() {
    constexpr int kGap = 4;
    // The comment label is missing because its box stands below it, not beside it.
    const std::pair<QLabel*, QWidget*> rows[] = {{nameLabel_, nameEdit_},
                                                 {dateLabel_, dateEdit_},
                                                 {systolicLabel_, systolicEdit_},
                                                 {diastolicLabel_, diastolicEdit_},
                                                 {pulseLabel_, pulseEdit_}};
    int extra = 0;
    // right() is the last pixel inside the label, hence the + 1. At its base place the systolic
    // label ends at 87, so 87 + 1 + 4 - 100 = -8 and nothing moves; widened to 80 pixels it ends
    // at 103 and asks for 8 more. The largest need of any row counts for all, which keeps the
    // fields aligned.
    for (const auto& [caption, field] : rows)
        extra = std::max(extra, caption->geometry().right() + 1 + kGap - field->x());
    if (extra <= 0)
        return;
    for (QWidget* field : std::initializer_list<QWidget*>{
             nameEdit_, dateEdit_, morningButton_, eveningButton_, systolicEdit_, systolicSpin_,
             diastolicEdit_, diastolicSpin_, pulseEdit_, pulseSpin_})
        field->move(field->x() + extra, field->y());
    // These two keep their left edge and grow instead, so their right edges stay in line with the
    // moved fields.
    for (QWidget* wide : std::initializer_list<QWidget*>{commentEdit_, frame_})
        wide->resize(wide->width() + extra, wide->height());
    // Half the growth keeps the pair where it was relative to the middle of the wider dialog.
    for (QPushButton* button : {okButton_, cancelButton_})
        button->move(button->x() + extra / 2, button->y());
    setFixedSize(width() + extra, height());
}

// The dialog's font passes down to children that have none of their own, so the name box, the
// comment box and the two push buttons stay at 12, while the listed controls get 16.
void EntryDialog::setFonts() {
    setFont(programFont(12));
    const QFont large = programFont(16);
    for (QWidget* w : std::initializer_list<QWidget*>{
             dateLabel_, systolicLabel_, diastolicLabel_, pulseLabel_, commentLabel_, nameLabel_,
             dateEdit_, morningButton_, eveningButton_, systolicEdit_, diastolicEdit_, pulseEdit_})
        w->setFont(large);
}

void EntryDialog::setTabOrderOfFields() {
    // As the dialog reads, top to bottom; the time-of-day buttons are reached by their keys.
    QWidget* const order[] = {nameEdit_,  dateEdit_,    systolicEdit_, diastolicEdit_,
                              pulseEdit_, commentEdit_, okButton_,     cancelButton_};
    // setTabOrder() links two widgets at a time, so the chain is built pair by pair and stops one
    // short of the end. The calls have to run in this order.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void EntryDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange)
        fitCaption();
}

// The window manager cuts a caption longer than the title bar (「2027/01... 朝 の修正」): the
// dialog widens for it, its controls kept centred, and narrows again for a shorter one.
void EntryDialog::fitCaption() {
    if (baseWidth_ == 0)
        return;
    // The title bar's own font is the window manager's; the program's bold font at its size
    // stands in, with room for the icon and the buttons beside the caption.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    constexpr int kTitleBarRoom = 110;
    // With a base width of 227 and a caption 150 wide, 150 + 110 = 260 is wanted. The base width
    // is the lower limit, so a short title never squeezes the controls.
    const int wanted = std::max(
        baseWidth_, QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarRoom);
    // Only the difference from the shift already applied. In the example the controls first move
    // (260 - 227) / 2 = 16 to the right; when a short title follows, 0 - 16 = -16 brings them
    // back. Without contentShift_ each new title would add to the last move.
    const int shift = (wanted - baseWidth_) / 2 - contentShift_;
    if (shift != 0) {
        // Direct children only: what lies inside a control moves along with it and would otherwise
        // be shifted twice.
        for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->move(control->x() + shift, control->y());
        contentShift_ += shift;
    }
    if (wanted != width())
        setFixedSize(wanted, height());
}

void EntryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first field a user types: the name of a new person, else the systolic value, its
    // text selected so that typing replaces it.
    QLineEdit* first = nameEdit_->isEnabled() ? nameEdit_ : systolicEdit_;
    first->setFocus(Qt::OtherFocusReason);
    first->selectAll();
}

// The time of day is not set from the clock here: morning stays pressed from createControls()
// until setEntry(), presetNewReading() or the user chooses.
void EntryDialog::setStartValues() {
    dateEdit_->setDate(currentDateTime().date());
    systolicSpin_->setPosition(130);
    diastolicSpin_->setPosition(80);
    pulseSpin_->setPosition(80);
}

void EntryDialog::setEntry(const Measurement& entry) {
    nameEdit_->setText(entry.name);
    dateEdit_->setDate(entry.date);
    // Checking a button from code works even while it is greyed, so this line does not respect a
    // lock. Call unlockKey() before showing another reading and lockKey() after it.
    pressTimeOfDay(entry.timeOfDay == TimeOfDay::Morning);
    systolicSpin_->setPosition(entry.systolic);
    diastolicSpin_->setPosition(entry.diastolic);
    pulseSpin_->setPosition(entry.pulse);
    commentEdit_->setText(entry.comment);
}

// Reads the measures from the typed text, so integerFromText() may throw. The initialisers follow
// the order of Measurement's members.
Measurement EntryDialog::entry() const {
    return {nameEdit_->text(),
            dateEdit_->date(),
            morningButton_->isChecked() ? TimeOfDay::Morning : TimeOfDay::Evening,
            integerFromText(systolicEdit_->text()),
            integerFromText(diastolicEdit_->text()),
            integerFromText(pulseEdit_->text()),
            commentEdit_->text()};
}

void EntryDialog::presetNewReading(const QString& name, const QDateTime& now) {
    nameEdit_->setText(name);
    commentEdit_->clear();
    dateEdit_->setDate(now.date());
    // 11:59 presses morning, 12:00 presses evening.
    pressTimeOfDay(isMorningTime(now.time()));
}

void EntryDialog::setName(const QString& name) {
    nameEdit_->setText(name);
}

void EntryDialog::setNameEditable(bool editable) {
    nameEdit_->setEnabled(editable);
}

// Greys whichever button is not down at this moment, so the reading has to be set first. Locking
// again after the choice has changed, without unlockKey() between, would leave both buttons
// greyed.
void EntryDialog::lockKey() {
    dateEdit_->setEnabled(false);
    (morningButton_->isChecked() ? eveningButton_ : morningButton_)->setEnabled(false);
}

// Enables both buttons, as nothing records which of them lockKey() greyed.
void EntryDialog::unlockKey() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{dateEdit_, morningButton_, eveningButton_})
        control->setEnabled(true);
}

// Two stages: a problem in the texts ends the attempt with a message, while unlikely values only
// need a yes. Returning without QDialog::accept() is what keeps the dialog open with everything
// typed still in it.
void EntryDialog::accept() {
    const QString problem = firstEntryProblem(nameEdit_->text(), systolicEdit_->text(),
                                              diastolicEdit_->text(), pulseEdit_->text());
    if (!problem.isEmpty()) {
        showMessageBox(this, errorCaption(), problem);
        return;
    }
    // Converted only now, after the texts have passed, because entry() throws on a measure that is
    // no whole number.
    const Measurement typed = entry();
    const QString question = implausibleEntryQuestion(typed.systolic, typed.diastolic, typed.pulse);
    if (!question.isEmpty() && !confirmed(question))
        return;
    QDialog::accept();
}

bool EntryDialog::confirmed(const QString& question) {
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), question, QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("implausibleQuestion"));
    // Shows the question literally, where the automatic format might take part of it for markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(tr("はい"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(tr("いいえ"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    // Escape or closing the box counts as no, so the values are stored only after a click on yes.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void EntryDialog::chooseTimeOfDay(bool morning) {
    // With a morning reading locked the evening button is greyed, so Ctrl+9 and the right arrow
    // change nothing.
    if ((morning ? morningButton_ : eveningButton_)->isEnabled())
        pressTimeOfDay(morning);
}

bool EntryDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool toggle = watched == morningButton_ || watched == eveningButton_;
    if (toggle && event->type() == QEvent::FocusIn) {
        // A button of a group that takes the focus makes itself a Tab stop as it handles the
        // event; Tab passes these two by, so they go back to taking the focus only from a click.
        auto* button = static_cast<QToolButton*>(watched);
        // The filter is taken off while the event is delivered by hand; otherwise sendEvent()
        // would come back into this function without end. It has to be put on again, or the next
        // focus change and the arrow keys would be missed.
        button->removeEventFilter(this);
        QCoreApplication::sendEvent(button, event);
        button->installEventFilter(this);
        for (QToolButton* b : {morningButton_, eveningButton_})
            b->setFocusPolicy(Qt::ClickFocus);
        // The button has already handled the event above, so it must not be delivered a second
        // time.
        return true;
    }
    if (toggle && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            // Left and up always mean morning, right and down evening, so pressing the same arrow
            // again changes nothing. Moving the focus sends a FocusIn through the branch above,
            // and returning true keeps the button from acting on the arrow itself.
            chooseTimeOfDay(true);
            morningButton_->setFocus();
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            chooseTimeOfDay(false);
            eveningButton_->setFocus();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Presses the wanted button and lets the exclusive group release the other; unchecking the pressed
// one would have no effect. It does not look at the lock, unlike chooseTimeOfDay().
void EntryDialog::pressTimeOfDay(bool morning) {
    (morning ? morningButton_ : eveningButton_)->setChecked(true);
}

} // namespace tolvi
