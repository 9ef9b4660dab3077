#pragma once

#include "cp932.h"
#include "store/measurement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>
#include <variant>

namespace tolvi {

// The exchange file: CP932 text, CR LF line ends, a header comment line, then one line
// "name,yyyy/MM/dd,code,systolic,diastolic,pulse,comment" per reading. Fields are split
// at the first six commas, so the comment (the rest of the line) may hold commas.

// The longest record line read, in bytes without its line end.
inline constexpr qsizetype kMaxCsvLineBytes = 1024 * 1024;

struct CsvRefusal {
    enum Reason {
        InvalidBytes, // not valid CP932
        LineTooLong,  // longer than kMaxCsvLineBytes
        MissingField, // fewer than six fields, or an empty one among positions 2 to 6
        BadDate,      // position 2 names no day
        BadNumber,    // positions 3 to 6: not a whole number that fits 32 bits
        BadCode,      // position 3 is neither 1 (morning) nor 9 (evening)
        DuplicateKey, // the table already holds the name, day and time of day
    };
    Reason reason = MissingField;
    // The line's own pieces, so the user can find it: name, date text and code text as
    // they stand in the line (empty where the line has none).
    QString name;
    QString dateText;
    QString codeText;

    QString reasonText() const;
};

using CsvLine = std::variant<Measurement, CsvRefusal>;

// The seven field texts of a record, in file order, as the table gives them: the name,
// the date text, the code and the three measures in decimal digits, the comment. A field
// that holds no value is empty text.
using CsvFieldTexts = std::array<QString, 7>;

class CsvFormat {
public:
    // The header line with its CR LF.
    static QByteArray headerLine();
    // Lines whose first byte is "#" carry no record and are skipped without a message.
    static bool isCommentLine(QByteArrayView line);

    // The record's line with its CR LF; nullopt when a text holds a character CP932
    // cannot write.
    std::optional<QByteArray> recordLine(const CsvFieldTexts& fields);

    // A record line without its line end, as the line reader gives it.
    CsvLine readRecordLine(QByteArrayView line);

    // A refusal found outside the parse (too long, key exists), with the line's pieces.
    CsvRefusal refusal(QByteArrayView line, CsvRefusal::Reason reason);

private:
    Cp932Codec codec_;
};

} // namespace tolvi
