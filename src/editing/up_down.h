#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tolvi {

// A spin control beside an edit box: two arrows that step a position within a range and
// write it into the edit box. Unlike QSpinBox it leaves typed text alone: the box may hold
// any text until the next time a position is set, and the program reads the box's text.
//
// Setting the position (from code or by the arrows) clamps it to the range and writes it
// into the box in decimal. An arrow first takes the box's text as the position when it is a
// whole number within the range, then steps by one without wrapping. The Up and Down keys
// step it while the box has the focus. The control itself takes no focus.
class UpDown final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpDown)

public:
    explicit UpDown(QWidget* parent = nullptr);

    void setAssociate(QLineEdit* edit);
    QLineEdit* associate() const { return associate_; }

    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    int position() const { return position_; }
    void setPosition(int position);

    // What one press of the up (+1) or down (-1) arrow does.
    void step(int direction);

    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* associate_ = nullptr;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
};

} // namespace tolvi
