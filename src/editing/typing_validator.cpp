#include "typing_validator.h"

#include <QLineEdit>
#include <QMetaObject>
#include <limits>

namespace tolvi {

TypingValidator::TypingValidator(QLineEdit* edit, const TypingRules& rules)
    : QValidator(edit)
    , edit_(edit)
    , rules_(rules)
    , accepted_(edit->text()) {
    // textChanged follows every change the edit keeps, typed or set by the program, and
    // comes after validate() has judged a typed change.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

QValidator::State TypingValidator::validate(QString& input, int& pos) const {
    // setText() clears the modified flag before the new text is validated, while a user's
    // edit has set it by then: an unmodified edit holds what the program put there. A
    // refusal of the program's text would also leave the edit unable to refuse the user's
    // next change.
    if (!edit_->isModified() || input == accepted_)
        return Acceptable;
    const TypingVerdict verdict = judgeTyping(accepted_, input, rules_);
    if (!verdict.accepted) {
        if (!verdict.refusal.isEmpty()) {
            // validate() runs in the middle of the edit's own change: the reason goes out
            // from the event loop, once the edit is back to its former text.
            auto* self = const_cast<TypingValidator*>(this);
            QMetaObject::invokeMethod(
                self, [self, reason = verdict.refusal] { Q_EMIT self->refused(reason); },
                Qt::QueuedConnection);
        }
        return Invalid;
    }
    if (verdict.text != input) {
        input = verdict.text;
        pos = static_cast<int>(verdict.cursor);
    }
    return Acceptable;
}

TypingValidator* limitTyping(QLineEdit* edit, const TypingRules& rules) {
    edit->setMaxLength(std::numeric_limits<int>::max());
    auto* validator = new TypingValidator(edit, rules);
    edit->setValidator(validator);
    return validator;
}

} // namespace tolvi
