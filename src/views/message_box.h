#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tolvi {

// The program's modal message box: the given caption and text, no icon.
QMessageBox::StandardButton showMessageBox(QWidget* parent, const QString& caption,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

} // namespace tolvi
