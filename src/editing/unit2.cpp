/*
 * Creates the dialog with a single disabled line edit as child.
 */
#include "unit2.h"

#include <QLineEdit>

TOKBottomDlg::TOKBottomDlg(QWidget* parent)
    : QDialog(parent)
{
    Edit5 = new QLineEdit(this);
    Edit5->setEnabled(false);
}
