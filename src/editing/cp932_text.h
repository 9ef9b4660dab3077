#pragma once

#include <QStringView>
#include <QValidator>

class QLineEdit;

namespace tolvi {

// How a text stands in code page 932 (Shift_JIS as Windows has it, "windows-31j").
struct Cp932Measure {
    qsizetype bytes = 0;           // a double-byte character counts two
    qsizetype unrepresentable = 0; // characters code page 932 cannot hold (counted two bytes)
};

Cp932Measure measureCp932(QStringView text);
qsizetype cp932ByteCount(QStringView text);
bool fitsCp932(QStringView text);

// Keeps a line edit to what a code page 932 edit box can hold: a user's edit that brings in
// a character outside the code page, or that grows the text beyond maxBytes, is refused as a
// whole. Text set by the program is taken as it is, and a user's edit that makes neither
// worse is let through, so a longer text set by the program can still be shortened.
// maxBytes < 0 means no limit.
class Cp932Validator final : public QValidator {
    Q_OBJECT

public:
    explicit Cp932Validator(QLineEdit* edit, qsizetype maxBytes = -1);

    State validate(QString& input, int& pos) const override;
    qsizetype maxBytes() const { return maxBytes_; }

private:
    QLineEdit* edit_;
    qsizetype maxBytes_;
    // What the edit showed before the change being validated.
    Cp932Measure accepted_;
};

// Installs a Cp932Validator on the edit.
void limitToCp932(QLineEdit* edit, qsizetype maxBytes = -1);

} // namespace tolvi
