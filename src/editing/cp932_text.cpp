#include "cp932_text.h"

#include <QLineEdit>
#include <QStringEncoder>

namespace tolvi {

Cp932Measure measureCp932(QStringView text) {
    Cp932Measure measure;
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        const QStringView character = text.mid(i, length);
        i += length;
        if (length == 1 && character[0].unicode() < 0x80) {
            ++measure.bytes;
            continue;
        }
        encoder.resetState();
        const QByteArray bytes = encoder.encode(character);
        if (encoder.hasError() || bytes.isEmpty()) {
            ++measure.unrepresentable;
            measure.bytes += 2;
        } else {
            measure.bytes += bytes.size();
        }
    }
    return measure;
}

qsizetype cp932ByteCount(QStringView text) {
    return measureCp932(text).bytes;
}

bool fitsCp932(QStringView text) {
    return measureCp932(text).unrepresentable == 0;
}

Cp932Validator::Cp932Validator(QLineEdit* edit, qsizetype maxBytes)
    : QValidator(edit)
    , edit_(edit)
    , maxBytes_(maxBytes)
    , accepted_(measureCp932(edit->text())) {
    // textChanged follows every change the edit keeps, typed or set by the program, and
    // comes after validate() has judged a typed change.
    connect(edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { accepted_ = measureCp932(text); });
}

QValidator::State Cp932Validator::validate(QString& input, int&) const {
    // setText() clears the modified flag before the new text is validated, while a user's
    // edit has set it by then: an unmodified edit holds what the program put there. A
    // refusal of the program's text would also leave the edit unable to refuse the user's
    // next change.
    if (!edit_->isModified())
        return Acceptable;
    const Cp932Measure measure = measureCp932(input);
    if (measure.unrepresentable > accepted_.unrepresentable)
        return Invalid;
    if (maxBytes_ >= 0 && measure.bytes > maxBytes_ && measure.bytes > accepted_.bytes)
        return Invalid;
    return Acceptable;
}

void limitToCp932(QLineEdit* edit, qsizetype maxBytes) {
    edit->setValidator(new Cp932Validator(edit, maxBytes));
}

} // namespace tolvi
