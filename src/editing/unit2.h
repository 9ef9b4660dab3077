#pragma once

#include <QDialog>

class QLineEdit;

// The entry dialog in which readings are typed and corrected. (Placeholder: filled in with
// its controls.)
class TOKBottomDlg final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TOKBottomDlg)

public:
    explicit TOKBottomDlg(QWidget* parent = nullptr);

    QLineEdit* Edit5 = nullptr;
};
