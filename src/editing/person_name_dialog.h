#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tolvi {

// Asks for a person's new name: a name box with the entry dialog's typing rules, 「変更」
// and 「中止」. The name is checked when 「変更」 is pressed (not empty, not the old name).
class PersonNameDialog final : public QDialog {
    Q_OBJECT

public:
    explicit PersonNameDialog(const QString& currentName, QWidget* parent = nullptr);

    QString newName() const;

    void accept() override;

protected:
    // Opens with the whole old name selected, so typing replaces it.
    void showEvent(QShowEvent* event) override;

private:
    QString currentName_;
    QLabel* promptLabel_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace tolvi
