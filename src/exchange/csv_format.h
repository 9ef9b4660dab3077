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
//
// The reader also takes what spreadsheets make of the file: a field written as one
// well-formed quoted field ("...", "" for a quote inside) reads as its content; rows
// padded with trailing commas to the widest row (the header shows how many); LF line
// ends; dates written yyyy-M-d. The writer quotes a name or comment only where its
// plain text would read back as something else, so the program's own files read back
// exactly.

// The longest record line read, in bytes without its line end.
inline constexpr qsizetype kMaxCsvLineBytes = 1024 * 1024;

struct CsvRefusal {
    enum Reason {
        InvalidBytes,   // not valid CP932
        LineTooLong,    // longer than kMaxCsvLineBytes
        MissingField,   // fewer than six fields
        EmptyName,      // position 1 is empty
        EmptyField,     // an empty field among positions 2 to 6
        BadDate,        // position 2 names no day
        NoYear,         // position 2 is a month and day without a year
        NotANumber,     // positions 3 to 6: not a whole number
        NumberTooLarge, // positions 3 to 6: a whole number that does not fit 32 bits
        BadCode,        // position 3 is neither 1 (morning) nor 9 (evening)
        DuplicateKey,   // the table already holds the name, day and time of day
        RefusedByTable, // the table refused the reading's values
    };
    Reason reason = MissingField;
    // The line's own pieces, so the user can find it: name, date text and code text as
    // they stand in the line (empty where the line has none).
    QString name;
    QString dateText;
    QString codeText;
    qint64 lineNumber = 0; // 1 for the file's first line; 0 when not known

    // One short sentence in the user's words.
    QString reasonText() const;
};

using CsvLine = std::variant<Measurement, CsvRefusal>;

// The seven field texts of a record, in file order, as the table gives them: the name,
// the date text, the code and the three measures in decimal digits, the comment. A field
// that holds no value is empty text.
using CsvFieldTexts = std::array<QString, 7>;

// Why a record cannot be written so that it reads back as itself.
enum class CsvUnwritable {
    OutsideCp932, // a character CP932 cannot hold
    LineBreak,    // CR, LF or the end-of-input byte 0x1A in a text
    CommaInName,  // the name would be split
    HashAtName,   // a name beginning with "#" reads as a comment line
};
QString unwritableReasonText(CsvUnwritable why);

class CsvFormat {
public:
    // The header line with its CR LF.
    static QByteArray headerLine();

    // Reads the file's first line for the padding a spreadsheet added: the header followed
    // by k empty fields means up to k trailing commas are dropped from each record line.
    // Any other first line means no padding.
    void takeFirstLine(QByteArrayView line);

    // Lines whose first field, without its quotes, begins with "#" carry no record and are
    // skipped without a message.
    static bool isCommentLine(QByteArrayView line);

    // The record's line with its CR LF, or why it cannot be written.
    std::variant<QByteArray, CsvUnwritable> recordLine(const CsvFieldTexts& fields);

    // A record line without its line end, as the line reader gives it.
    CsvLine readRecordLine(QByteArrayView line);
    // The same through the general reading alone. readRecordLine() takes a faster way for
    // common lines, which must come to the same result; this lets a check compare the two.
    CsvLine readRecordLineInGeneral(QByteArrayView line);

    // A refusal found outside the parse (too long, key exists), with the line's pieces.
    CsvRefusal refusal(QByteArrayView line, CsvRefusal::Reason reason);

private:
    QByteArrayView withoutPadding(QByteArrayView line) const;
    std::optional<QString> decodeText(QByteArrayView bytes);
    std::optional<CsvLine> readPlainLine(QByteArrayView line);
    CsvLine withNumbers(QByteArrayView line, Measurement reading,
                        const std::array<QByteArrayView, 4>& texts, QString comment);

    Cp932Codec codec_;
    qsizetype padding_ = 0;
    // The last name read by the plain reading, as bytes and as text.
    QByteArray lastNameBytes_;
    QString lastName_;
};

} // namespace tolvi
