/*
 * Shows as much of a text as the label's width allows, cutting it again from the stored whole
 * whenever the text, the size or the font changes, so that widening the label brings words back.
 */
#include "elided_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace tolvi {

namespace {

constexpr int kHintCharacters = 12;

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

ElidedLabel::~ElidedLabel() = default;

void ElidedLabel::setFullText(const QString& text) {
    fullText_ = text;
    elide();
}

// Worked out from the font and margins alone, so a longer text never changes the size asked for.
QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().averageCharWidth() * kHintCharacters + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return sizeHint();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide() {
    const int room = contentsRect().width();
    const QString shown = fontMetrics().elidedText(fullText_, Qt::ElideRight, room);
    setText(shown);
    // A text shown whole gets no tooltip.
    setToolTip(shown == fullText_ ? QString() : fullText_);
}

} // namespace tolvi
