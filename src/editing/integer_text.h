#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>
#include <stdexcept>

namespace tolvi {

// A text typed or shown in the entry dialog or the grid that a command could not read as
// the value it needs; what() is a message a user can read.
class EntryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A whole number in decimal notation: optional leading blanks, an optional sign, then
// digits only, within the range of a 32-bit signed integer. Anything else (empty text,
// letters, a fraction, trailing characters, hexadecimal) gives nothing.
std::optional<int> parseInteger(QStringView text);

// parseInteger, throwing EntryError when the text is not such a number.
int integerFromText(const QString& text);

// A day written as the program writes it, yyyy/MM/dd; throws EntryError otherwise.
QDate dateFromText(const QString& text);

} // namespace tolvi
