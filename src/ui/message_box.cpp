/*
 * Shows a modal message box, waits until it is closed and returns the button that closed it.
 */
#include "message_box.h"

#include "captions.h"

namespace tolvi {

QMessageBox::StandardButton showMessageBox(QWidget* parent, const QString& caption,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, buttons, parent);
    // By default Qt guesses the format, and a text that looks like HTML would be rendered instead
    // of shown as written.
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void showExceptionBox(const QString& text) {
    showMessageBox(nullptr, productName(), text);
}

} // namespace tolvi
