#pragma once

#include <QString>
#include <QStringView>

namespace tolvi {

// What a text box lets the user type. Every box refuses characters code page 932 cannot
// hold, as an ANSI edit box does.
struct TypingRules {
    qsizetype maxBytes = -1;     // code page 932 bytes; < 0 for no limit
    bool refuseControls = false; // line breaks, tabs and other control characters
    bool nameOfAPerson = false;  // also a comma anywhere and a "#" at the start
};

// The text boxes for a person's name and a reading's comment: what the exchange file can
// carry in those fields and read back.
TypingRules nameRules();
TypingRules commentRules(qsizetype maxBytes);

// The verdict on a user's edit that turns `before` into `after`.
struct TypingVerdict {
    bool accepted = true;
    QString text;         // the text to keep when accepted: `after`, or `after` cut to fit
    qsizetype cursor = 0; // where the cursor goes when the text was cut
    QString refusal;      // why it was refused, in the user's words; empty for a silent refusal
};

// Judges an edit by what it brings in. The part of `after` that differs from `before` is
// what was typed, pasted or committed: a refused character in it refuses the whole edit;
// when it would take the text over maxBytes it is cut, on a character boundary, to what
// still fits (as a Windows edit box does with a paste). An edit that makes nothing worse is
// accepted, so a longer text the program put into the box can still be shortened.
TypingVerdict judgeTyping(QStringView before, const QString& after, const TypingRules& rules);

} // namespace tolvi
