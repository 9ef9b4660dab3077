#pragma once

#include "typed_text.h"

#include <QString>
#include <QValidator>

class QLineEdit;

namespace tolvi {

// Holds a line edit to its TypingRules: each of the user's edits is judged by
// judgeTyping(), and refused or cut to fit. Text set by the program is taken whole.
class TypingValidator final : public QValidator {
    Q_OBJECT

public:
    TypingValidator(QLineEdit* edit, const TypingRules& rules);

    State validate(QString& input, int& pos) const override;
    const TypingRules& rules() const { return rules_; }

Q_SIGNALS:
    // An edit was refused for the reason given. Sent once the edit has finished, so that a
    // handler may open a window.
    void refused(const QString& reason);

private:
    QLineEdit* edit_;
    TypingRules rules_;
    // What the edit showed before the change being validated.
    QString accepted_;
};

// Installs a TypingValidator on the edit and lifts Qt's default limit of 32,767 characters,
// which would cut a longer text the program puts there.
TypingValidator* limitTyping(QLineEdit* edit, const TypingRules& rules = {});

} // namespace tolvi
