/*
 * Builds the dialog that plans a measurement week and turns its fields back into a
 * MeasurementPlan. The constructor creates and connects the widgets once; setPlan then fills them
 * for one person and has to run before plan, which needs the name and the day it stores. The
 * chosen days and times live in the widgets alone: plan computes its result from them at each
 * call, and showDays writes the resulting range into a label when the choice of days changes. The
 * buttons record choice_ before they close the dialog, so the caller can read it afterwards.
 */
#include "measurement_week_dialog.h"

#include "plan/measuring_advice.h"
#include "plan/plan_progress.h"
#include "ui/named.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace tolvi {
namespace {

QLabel* wrappedLabel(QWidget* parent, const char* name) {
    auto* label = named(new QLabel(parent), name);
    label->setWordWrap(true);
    return label;
}

// Asks for the whole of its contents, so that the dialog takes that size where the screen has
// the room; where it has less (large text on a small screen), the contents scroll.
class ContentsArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea limits its own hint however large its contents are, hence the override. The
    // frame takes room on both sides, so its width counts twice. Until a widget is set, the base
    // class answers.
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }
};

QTimeEdit* timeEdit(QWidget* parent, const char* name) {
    auto* edit = named(new QTimeEdit(parent), name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

} // namespace

MeasurementWeekDialog::MeasurementWeekDialog(QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("測定週間"));
    auto* outer = new QVBoxLayout(this);
    auto* contentsArea = named(new ContentsArea(this), "contentsArea");
    contentsArea->setFrameShape(QFrame::NoFrame);
    // Lets the contents follow the width of the visible area, so that the wrapped labels break
    // their lines anew instead of keeping a fixed width.
    contentsArea->setWidgetResizable(true);
    contentsArea->setAccessibleName(windowTitle());
    auto* contents = new QWidget(contentsArea);
    auto* layout = new QVBoxLayout(contents);
    // The outer layout already leaves a margin around the scroll area.
    layout->setContentsMargins(0, 0, 0, 0);
    // Created with the dialog as parent; adding it to the layout moves it into contents, the
    // widget that layout belongs to. The same holds for the group boxes and check boxes below.
    personLabel_ = wrappedLabel(this, "personLabel");
    layout->addWidget(personLabel_);

    auto* days = new QGroupBox(tr("測る日"), this);
    auto* daysLayout = new QVBoxLayout(days);
    auto* visitRow = new QHBoxLayout;
    // Both radio buttons have the group box as parent, which makes them exclude each other:
    // checking one clears the other.
    beforeVisitButton_ =
        named(new QRadioButton(tr("受診日の前の7日間(&V):"), days), "beforeVisitButton");
    visitEdit_ = named(new QDateEdit(days), "visitEdit");
    visitEdit_->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    visitEdit_->setCalendarPopup(true);
    // Named for the day it holds; its group's title names the days measured.
    visitEdit_->setAccessibleName(tr("受診日"));
    visitRow->addWidget(beforeVisitButton_);
    visitRow->addWidget(visitEdit_);
    visitRow->addStretch();
    daysLayout->addLayout(visitRow);
    nextDaysButton_ = named(new QRadioButton(tr("今日から7日間(&N)"), days), "nextDaysButton");
    daysLayout->addWidget(nextDaysButton_);
    daysLabel_ = wrappedLabel(days, "daysLabel");
    daysLayout->addWidget(daysLabel_);
    layout->addWidget(days);

    auto* times = new QGroupBox(tr("お知らせの時刻"), this);
    auto* timesLayout = new QFormLayout(times);
    morningTimeEdit_ = timeEdit(times, "morningTimeEdit");
    eveningTimeEdit_ = timeEdit(times, "eveningTimeEdit");
    timesLayout->addRow(tr("朝(&M):"), morningTimeEdit_);
    timesLayout->addRow(tr("夜(&E):"), eveningTimeEdit_);
    layout->addWidget(times);

    auto* advice = new QGroupBox(tr("測り方"), this);
    auto* adviceLayout = new QVBoxLayout(advice);
    adviceLabel_ = wrappedLabel(advice, "adviceLabel");
    adviceLabel_->setText(morningAdvice() + u'\n' + eveningAdvice() + u'\n' + adviceForBoth() +
                          u'\n' + adviceSource());
    methodLabel_ = wrappedLabel(advice, "methodLabel");
    methodLabel_->setText(methodsText());
    adviceLayout->addWidget(adviceLabel_);
    adviceLayout->addWidget(methodLabel_);
    layout->addWidget(advice);

    closeToTrayBox_ =
        named(new QCheckBox(tr("ウィンドウを閉じてもトレイでお知らせを続ける(&T)"), this),
              "closeToTrayBox");
    startWithSessionBox_ =
        named(new QCheckBox(tr("ログインしたらトレイで起動する(&L)"), this), "startWithSessionBox");
    layout->addWidget(closeToTrayBox_);
    layout->addWidget(startWithSessionBox_);
    layout->addStretch();
    // Set once the layout is filled. The scroll area owns contents from here on, and its size hint
    // follows from it.
    contentsArea->setWidget(contents);
    outer->addWidget(contentsArea);

    // The buttons stay outside the scroll area, so they remain in reach when the contents scroll.
    buttons_ = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
                     "buttons");
    // A button of this role triggers neither accepted nor rejected of the box, so it has its own
    // connection below.
    removeButton_ =
        named(buttons_->addButton(tr("測定週間を取り消す(&R)"), QDialogButtonBox::DestructiveRole),
              "removeButton");
    outer->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] {
        choice_ = Choice::Set;
        accept();
    });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Closes with accept like OK does, so an accepted dialog alone does not mean a plan to set:
    // the caller must look at choice.
    connect(removeButton_, &QPushButton::clicked, this, [this] {
        choice_ = Choice::Remove;
        accept();
    });
    // One connection covers both buttons, since this one also toggles when the other is checked.
    connect(beforeVisitButton_, &QRadioButton::toggled, this, [this] { showDays(); });
    // Picking a visit day selects the plan before the visit. showDays is called as well because
    // setChecked emits nothing when the button was checked already.
    connect(visitEdit_, &QDateEdit::dateChanged, this, [this] {
        beforeVisitButton_->setChecked(true);
        showDays();
    });
}

void MeasurementWeekDialog::setPlan(const QString& name, const std::optional<MeasurementPlan>& plan,
                                    const QDate& today, const ReminderTimes& defaults) {
    name_ = name;
    today_ = today;
    defaults_ = defaults;
    // The dialog may be filled again for another person; a Remove from the last time must not
    // remain.
    choice_ = Choice::Set;
    personLabel_->setText(tr("%1 さんの測定週間").arg(name));
    // The earliest visit that can be entered is tomorrow. Moving the limit can change the date
    // shown and so run the dateChanged handler; the button checked further down settles the
    // choice.
    visitEdit_->setMinimumDate(today.addDays(1));
    // The extra day lets a new week begin tomorrow: with seven days and today 12/13, the visit is
    // 12/21 and the days before it are 12/14 to 12/20.
    const MeasurementPlan shown =
        plan ? *plan : planBeforeVisit(name, today.addDays(kMeasurementWeekDays + 1), defaults);
    {
        // Filling in the date is not a choice by the user, so the handler that checks
        // beforeVisitButton_ must not run.
        const QSignalBlocker blocker(visitEdit_);
        // A plan without a visit still gets a usable date here, ready for a switch to the other
        // button.
        visitEdit_->setDate(shown.visit.isValid() ? shown.visit
                                                  : today.addDays(kMeasurementWeekDays + 1));
    }
    (shown.visit.isValid() ? beforeVisitButton_ : nextDaysButton_)->setChecked(true);
    morningTimeEdit_->setTime(slotTime(shown, TimeOfDay::Morning, defaults));
    eveningTimeEdit_->setTime(slotTime(shown, TimeOfDay::Evening, defaults));
    removeButton_->setEnabled(plan.has_value());
    // Called outright, because a blocked date change and a button already checked emit nothing;
    // the label could otherwise keep the days of the person shown before.
    showDays();
    // Shown the first time at the size of its whole contents; left to itself a dialog takes at
    // most two thirds of the screen's height, and its contents would scroll with room to spare.
    // Where the screen is smaller than that, the window shrinks to it as it shows.
    if (!testAttribute(Qt::WA_Resized))
        resize(sizeHint());
}

// The visit date is ignored while the next days are chosen. Those count from the day given to
// setPlan, not from the clock, so a dialog left open past midnight keeps its days.
MeasurementPlan MeasurementWeekDialog::plan() const {
    const ReminderTimes times{morningTimeEdit_->time(), eveningTimeEdit_->time()};
    return beforeVisitButton_->isChecked() ? planBeforeVisit(name_, visitEdit_->date(), times)
                                           : planOfNextDays(name_, today_, times);
}

void MeasurementWeekDialog::showDays() {
    const MeasurementPlan planned = plan();
    daysLabel_->setText(tr("%1〜%2 の朝と夜")
                            .arg(planned.start.toString(QStringLiteral("yyyy/MM/dd")),
                                 planned.end.toString(QStringLiteral("yyyy/MM/dd"))));
}

void MeasurementWeekDialog::setTrayChoices(bool trayAvailable, bool closeToTray,
                                           bool startWithSession) {
    closeToTrayBox_->setVisible(trayAvailable);
    // A hidden box still has a state, so it is cleared where there is no tray: closeToTray then
    // returns false even if true was passed in.
    closeToTrayBox_->setChecked(trayAvailable && closeToTray);
    startWithSessionBox_->setChecked(startWithSession);
}

bool MeasurementWeekDialog::closeToTray() const {
    return closeToTrayBox_->isChecked();
}

bool MeasurementWeekDialog::startWithSession() const {
    return startWithSessionBox_->isChecked();
}

} // namespace tolvi
