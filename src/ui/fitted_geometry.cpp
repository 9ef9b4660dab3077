/*
 * Widens controls whose text needs more room than their given geometry, as can happen with another
 * language or font. captionWidth() measures what a control needs, and the row functions use it to
 * move the neighbours along. Controls grow but never shrink, and rows must be listed from left to
 * right.
 */
#include "fitted_geometry.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace tolvi {
namespace {

// Room on each side of a button's text, inside its frame.
constexpr int kButtonPadding = 4;

// The text as drawn: a mnemonic's "&" is not shown, "&&" shows one "&".
QString shownText(QString text) {
    // "&&" is parked as a control character while single "&" are removed: "A && B &C" becomes "A &
    // B C".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Moves the control right by `shift` and widens it to fit; returns how much it grew.
int placeFitted(QWidget& control, int shift) {
    QRect place = control.geometry().translated(shift, 0);
    const int grown = std::max(0, captionWidth(control) - place.width());
    place.setWidth(place.width() + grown);
    control.setGeometry(place);
    return grown;
}

} // namespace

int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

int captionWidth(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return widestLine(control.fontMetrics(), shownText(button->text())) + 2 * kButtonPadding;
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        const QMargins margins = label->contentsMargins();
        // A label with a buddy draws its mnemonic's "&" as an underline.
        const QString text = label->buddy() != nullptr ? shownText(label->text()) : label->text();
        return widestLine(control.fontMetrics(), text) + 2 * label->margin() + margins.left() +
               margins.right();
    }
    return control.sizeHint().width();
}

void widenToFit(QWidget& control) {
    placeFitted(control, 0);
}

// Growth adds up along the row: if the first two controls grow by 10 and 5, the third moves right
// by 15.
void widenRowToFit(std::initializer_list<QWidget*> row) {
    int shift = 0;
    for (QWidget* control : row)
        shift += placeFitted(*control, shift);
}

// Leaves the row untouched if every control already fits; otherwise lays it out again around its
// old centre, between `left` and `right`.
void widenSpacedRowToFit(std::initializer_list<QWidget*> row, int left, int right) {
    constexpr int kSmallestGap = 6;
    if (row.size() == 0)
        return;
    bool widened = false;
    int controlsWidth = 0;
    for (QWidget* control : row) {
        const int width = std::max(control->width(), captionWidth(*control));
        widened = widened || width > control->width();
        controlsWidth += width;
    }
    if (!widened)
        return;
    const QRect first = (*row.begin())->geometry();
    const QRect last = (*(row.end() - 1))->geometry();
    const int gaps = static_cast<int>(row.size()) - 1;
    int gap = 0;
    // QRect::right() is the last pixel inside, hence the -1: with right() at 29 and the next x at
    // 36, the gap is 6. The widest gap is used throughout.
    for (auto it = row.begin(); it + 1 != row.end(); ++it)
        gap = std::max(gap, (*(it + 1))->x() - (*it)->geometry().right() - 1);
    // With three controls of 280 in total, a gap of 20 and 300 available, the gap becomes (300 -
    // 280) / 2 = 10.
    if (gaps > 0 && controlsWidth + gaps * gap > right - left)
        gap = std::max(kSmallestGap, (right - left - controlsWidth) / gaps);
    const int total = controlsWidth + gaps * gap;
    const int centre = (first.left() + last.right() + 1) / 2;
    // The inner max keeps the bounds in order when the row is too wide; it then starts at `left`
    // and runs past `right`.
    int x = std::clamp(centre - total / 2, left, std::max(left, right - total));
    for (QWidget* control : row) {
        const int width = std::max(control->width(), captionWidth(*control));
        control->setGeometry(x, control->y(), width, control->height());
        x += width + gap;
    }
}

void keepControlsWhole(QWidget& container) {
    // The left margin is repeated on the right: controls from 10 to 189 give a minimum width of
    // 200.
    const QRect controls = container.childrenRect();
    if (controls.isValid())
        container.setMinimumWidth(controls.right() + 1 + std::max(0, controls.left()));
}

} // namespace tolvi
