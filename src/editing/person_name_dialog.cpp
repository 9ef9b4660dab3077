/*
 * Builds a small modal-style form around one line edit and closes it with success only when the
 * name passes newNameProblem. Typing is policed by the validator that limitTyping installs, while
 * the rules about the whole name wait for accept(). The caller reads the result with newName().
 */
#include "person_name_dialog.h"

#include "person_texts.h"
#include "typed_text.h"
#include "typing_validator.h"
#include "ui/captions.h"
#include "ui/message_box.h"
#include "ui/named.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvi {

PersonNameDialog::PersonNameDialog(const QString& currentName, QWidget* parent)
    : QDialog(parent)
    , currentName_(currentName) {
    setWindowTitle(tr("名前の変更"));
    // In a label with a buddy, "&" marks the shortcut key, so each one in the name is doubled:
    // "A&B" goes in as "A&&B" and shows as "A&B". Only the name is escaped, which leaves (&N)
    // working as the shortcut to nameEdit_.
    promptLabel_ =
        named(new QLabel(
                  tr("「%1」の新しい名前(&N):")
                      .arg(QString(currentName).replace(QStringLiteral("&"), QStringLiteral("&&"))),
                  this),
              "promptLabel");
    nameEdit_ = named(new QLineEdit(currentName, this), "nameEdit");
    promptLabel_->setBuddy(nameEdit_);
    connect(limitTyping(nameEdit_, nameRules()), &TypingValidator::refused, this,
            [this](const QString& reason) { showMessageBox(this, errorCaption(), reason); });
    okButton_ = named(new QPushButton(tr("変更"), this), "okButton");
    okButton_->setDefault(true);
    cancelButton_ = named(new QPushButton(tr("中止"), this), "cancelButton");
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(okButton_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelButton_, QDialogButtonBox::RejectRole);
    // QDialog::accept is virtual, so this connection reaches the override below and its check of
    // the name.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel_);
    layout->addWidget(nameEdit_);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 40);
}

void PersonNameDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    nameEdit_->setFocus(Qt::OtherFocusReason);
    nameEdit_->selectAll();
}

QString PersonNameDialog::newName() const {
    return nameEdit_->text();
}

// Returning without the base call keeps the dialog open with the typed name intact, ready to be
// corrected.
void PersonNameDialog::accept() {
    const QString problem = newNameProblem(currentName_, newName());
    if (!problem.isEmpty()) {
        showMessageBox(this, errorCaption(), problem);
        nameEdit_->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace tolvi
