/*
 * Reads numbers and dates out of text. parseInteger does the scanning and reports failure as an
 * empty optional; integerFromText and dateFromText turn a failure into an EntryError whose message
 * quotes the text. No state is kept between calls.
 */
#include "integer_text.h"

#include "store/measurement.h"

#include <QCoreApplication>
#include <limits>

namespace tolvi {
namespace {

class EntryTexts {
    Q_DECLARE_TR_FUNCTIONS(EntryTexts)
};

} // namespace

std::optional<int> parseInteger(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Empty text, blanks alone and a lone sign end here, so what follows reads at least one
    // character.
    if (i == text.size())
        return std::nullopt;
    // Accumulate as a negative number so that the most negative int fits.
    constexpr qint64 limit = -static_cast<qint64>(std::numeric_limits<int>::min());
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Checking after each digit keeps magnitude at 2147483648 or less before the next
        // multiplication, so even a very long run of digits cannot overflow qint64.
        if (magnitude > limit)
            return std::nullopt;
    }
    // 2147483648 fits only behind a minus sign: "-2147483648" is read, "2147483648" gives nothing.
    if (!negative && magnitude == limit)
        return std::nullopt;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int integerFromText(const QString& text) {
    if (const std::optional<int> value = parseInteger(text))
        return *value;
    throw EntryError(EntryTexts::tr("「%1」は整数値ではありません。").arg(text).toStdString());
}

QDate dateFromText(const QString& text) {
    const QDate date = QDate::fromString(text, kDateFormat);
    if (!date.isValid())
        throw EntryError(EntryTexts::tr("「%1」は日付ではありません。").arg(text).toStdString());
    return date;
}

} // namespace tolvi
