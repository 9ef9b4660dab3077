/*
 * Keeps a number within a range and mirrors it into an associated line edit. Arrow clicks and the
 * Up and Down keys both end in step(), which goes through setPosition(), where the clamping and
 * writing happen. The line edit is held by plain pointer, so it must outlive this control or be
 * detached with setAssociate(nullptr).
 */
#include "up_down.h"

#include "integer_text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace tolvi {

namespace {

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType type) {
    auto* arrow = new QToolButton(parent);
    arrow->setArrowType(type);
    // Without focus of its own, a clicked arrow leaves the cursor in the edit box.
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
    return arrow;
}

} // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent)
    , up_(makeArrow(this, Qt::UpArrow))
    , down_(makeArrow(this, Qt::DownArrow)) {
    setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setAssociate(QLineEdit* edit) {
    if (associate_)
        associate_->removeEventFilter(this);
    associate_ = edit;
    if (associate_) {
        associate_->installEventFilter(this);
        associate_->setText(QString::number(position_));
    }
}

// A maximum below the minimum is raised to it, so setRange(5, 3) allows only 5. The position is
// then clamped again, which rewrites the box even when the number stays the same.
void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    setPosition(position_);
}

void UpDown::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
    if (associate_)
        associate_->setText(QString::number(position_));
}

// With range 0 to 100 and position 50, a box holding "72" steps up to 73, but "abc" or "500" is
// ignored and gives 51. At 100 a step up is clamped back to 100.
void UpDown::step(int direction) {
    if (associate_) {
        const std::optional<int> typed = parseInteger(associate_->text());
        if (typed && *typed >= minimum_ && *typed <= maximum_)
            position_ = *typed;
    }
    // The position lies within the range, so one step cannot overflow.
    setPosition(position_ + (direction > 0 ? 1 : -1));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == associate_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys on the keypad carry KeypadModifier, so it is allowed; combinations such as
        // Shift+Up go on to the edit box.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Up) {
                step(+1);
                // Returning true consumes the key, so the line edit does not see it.
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                step(-1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int upper = height() / 2;
    up_->setGeometry(0, 0, width(), upper);
    // The lower arrow takes the spare pixel of an odd height: 21 splits into 10 and 11.
    down_->setGeometry(0, upper, width(), height() - upper);
}

} // namespace tolvi
