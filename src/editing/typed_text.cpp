/*
 * Judges a change to a text box by comparing the text before and after it. insertionOf finds the
 * part brought in, judgeTyping tests that part against the rules, and fittingLength decides how
 * much of it stays when the byte limit is passed. Lengths and positions count UTF-16 units,
 * whereas limits count code page 932 bytes.
 */
#include "typed_text.h"

#include "cp932_text.h"

#include <QCoreApplication>
#include <algorithm>

namespace tolvi {
namespace {

class TypedText {
    Q_DECLARE_TR_FUNCTIONS(TypedText)
};

bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

// The span of `after` that an edit of `before` brought in: `after` without the longest
// prefix and suffix the two share, never splitting a surrogate pair.
struct Insertion {
    qsizetype start = 0;
    qsizetype length = 0;
};

Insertion insertionOf(QStringView before, QStringView after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    // Two different characters can share a high surrogate; the prefix then steps back so that the
    // whole pair counts as inserted.
    if (prefix > 0 && after[prefix - 1].isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    // The suffix may not reach into the prefix. For "aa" becoming "aaa" the prefix takes 2,
    // leaving the suffix 0, so one "a" is inserted at 2.
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (suffix > 0 && after[after.size() - suffix].isLowSurrogate())
        --suffix;
    return {prefix, after.size() - prefix - suffix};
}

// The longest start of `text` made of whole characters that takes at most `bytes`.
qsizetype fittingLength(QStringView text, qsizetype bytes) {
    qsizetype length = 0;
    while (length < text.size()) {
        // A high surrogate at the very end has no partner and is measured alone.
        const qsizetype step = text[length].isHighSurrogate() && length + 1 < text.size() ? 2 : 1;
        const qsizetype size = cp932ByteCount(text.mid(length, step));
        if (size > bytes)
            break;
        bytes -= size;
        length += step;
    }
    return length;
}

TypingVerdict refused(const QString& why = {}) {
    return {false, {}, 0, why};
}

} // namespace

TypingRules nameRules() {
    return {-1, true, true};
}

TypingRules commentRules(qsizetype maxBytes) {
    return {maxBytes, true, false};
}

TypingVerdict judgeTyping(QStringView before, const QString& after, const TypingRules& rules) {
    const Insertion insertion = insertionOf(before, after);
    const QStringView inserted = QStringView(after).mid(insertion.start, insertion.length);

    if (rules.refuseControls && std::any_of(inserted.begin(), inserted.end(), isControl))
        return refused(TypedText::tr("改行やタブなどの制御文字は入力できません。"));
    if (rules.nameOfAPerson) {
        if (inserted.contains(u','))
            return refused(TypedText::tr("氏名にカンマ（,）は使えません。"));
        // This looks at the whole text, since deleting the "a" of "a#b" inserts nothing yet leaves
        // "#" in front.
        if (after.startsWith(u'#') && !before.startsWith(u'#'))
            return refused(TypedText::tr("氏名の先頭に「#」は使えません。"));
    }
    if (!fitsCp932(inserted))
        return refused();

    const qsizetype afterBytes = cp932ByteCount(after);
    const qsizetype beforeBytes = cp932ByteCount(before);
    if (rules.maxBytes < 0 || afterBytes <= rules.maxBytes || afterBytes <= beforeBytes)
        return {true, after, insertion.start + insertion.length, {}};

    const qsizetype keptBytes = afterBytes - cp932ByteCount(inserted);
    // With a limit of 10, 8 bytes present and 5 inserted, 13 - 5 = 8 bytes are kept and 2 are
    // free. A text already over the limit may be refilled up to its former size.
    const qsizetype room = std::max(rules.maxBytes, beforeBytes) - keptBytes;
    const qsizetype fitting = fittingLength(inserted, std::max<qsizetype>(room, 0));
    QString cut = after;
    cut.remove(insertion.start + fitting, insertion.length - fitting);
    // Nothing fitted and nothing was replaced, so the edit is refused silently.
    if (cut == before)
        return refused();
    return {true, cut, insertion.start + fitting, {}};
}

} // namespace tolvi
