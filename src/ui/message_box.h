#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tolvi {

// The program's modal message box: the given caption and text, no icon; Qt chooses the
// default button unless one is given.
QMessageBox::StandardButton
showMessageBox(QWidget* parent, const QString& caption, const QString& text,
               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// The exception message box: a failure's own text under the product's name, one OK button.
void showExceptionBox(const QString& text);

} // namespace tolvi
