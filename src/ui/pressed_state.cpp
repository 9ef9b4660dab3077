/*
 * Recolours a button through its palette each time it is toggled, and once at the start for a
 * button already checked.
 */
#include "pressed_state.h"

#include <QAbstractButton>
#include <QPalette>

namespace tolvi {
namespace {

void follow(QAbstractButton& button, bool down) {
    if (!down) {
        // An empty palette drops the override, so inherited colours return.
        button.setPalette(QPalette());
        return;
    }
    // Starts from the parent's colours, not the button's own changed ones.
    QPalette palette = button.parentWidget() ? button.parentWidget()->palette() : QPalette();
    palette.setColor(QPalette::Button, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
    button.setPalette(palette);
}

} // namespace

void showPressedClearly(QAbstractButton& button) {
    QObject::connect(&button, &QAbstractButton::toggled, &button,
                     [&button](bool down) { follow(button, down); });
    follow(button, button.isChecked());
}

} // namespace tolvi
