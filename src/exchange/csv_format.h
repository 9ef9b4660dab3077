#pragma once

#include "cp932.h"
#include "file_encoding.h"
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
// at the first six commas, so the comment (the rest of the line) may hold commas. An empty
// systolic, diastolic or pulse field is a measure the reading does not have.
//
// The reader also takes what spreadsheets make of the file: a field written as one
// well-formed quoted field ("...", "" for a quote inside) reads as its content; rows
// padded with trailing commas to the widest row (the header shows how many); LF line
// ends; dates written yyyy-M-d; UTF-8 text (see file_encoding.h), whose characters must
// be ones the program keeps (those CP932 can hold). The writer quotes a name or comment
// only where its plain text would read back as something else, so the program's own files
// read back exactly.

// The longest record line read, in bytes without its line end.
inline constexpr qsizetype kMaxCsvLineBytes = 1024 * 1024;

struct CsvRefusal {
    enum Reason {
        InvalidBytes,   // not valid in the file's encoding
        OutsideCp932,   // a UTF-8 character the program cannot keep (field, fieldText)
        LineTooLong,    // longer than kMaxCsvLineBytes
        MissingField,   // fewer than six fields
        EmptyName,      // position 1 is empty
        EmptyField,     // position 2 or 3 is empty (field)
        BadDate,        // position 2 names no day
        NoYear,         // position 2 is a month and day without a year
        NotANumber,     // positions 3 to 6: not a whole number (field, fieldText)
        NumberTooLarge, // positions 3 to 6: a whole number that does not fit 32 bits (field,
                        // fieldText)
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
    // The field at fault, 1 to 7 as in the file, and its text (for OutsideCp932 the
    // character); 0 and empty when the reason names no field.
    int field = 0;
    QString fieldText;
    FileEncoding encoding = FileEncoding::Cp932; // the file's, named for InvalidBytes
    // For DuplicateKey: the reading the table holds and the line's.
    std::optional<NullableMeasurement> stored;
    std::optional<NullableMeasurement> fromFile;

    // True for a DuplicateKey whose line holds exactly the values already stored.
    bool sameAsStored() const;
    // What the user can do about it, in the user's words; a sentence or a few.
    QString reasonText() const;
};

// The name of a field of the record line (1 to 7) in messages.
QString csvFieldLabel(int field);

using CsvLine = std::variant<NullableMeasurement, CsvRefusal>;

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
    BrokenText,   // a text the table holds as bytes that are not UTF-8
};
QString unwritableReasonText(CsvUnwritable why);

class CsvFormat {
public:
    // The header line with its CR LF.
    static QByteArray headerLine();
    // The same text in UTF-8, without a byte-order mark.
    static QByteArray utf8HeaderLine();
    // Whether the line is the header in that encoding, its fields possibly quoted and
    // followed by empty ones (a spreadsheet's padding).
    static bool isHeaderLine(QByteArrayView line, FileEncoding encoding);

    // The encoding of the lines read from now on; CP932 unless set.
    void setEncoding(FileEncoding encoding);

    // Reads the file's first line for the padding a spreadsheet added: the header followed
    // by k empty fields means up to k trailing commas are dropped from each record line.
    // Any other first line means no padding.
    void takeFirstLine(QByteArrayView line);

    // Lines that begin with "#" carry no record and are skipped without a message; so do
    // lines whose quoted first field begins with "#" (a spreadsheet's quoted comment or
    // header), unless they hold a whole reading: a name beginning with "#" is written quoted.
    static bool isCommentLine(QByteArrayView line);

    // The record's line with its CR LF, or why it cannot be written.
    std::variant<QByteArray, CsvUnwritable> recordLine(const CsvFieldTexts& fields);

    // A record line without its line end, as the line reader gives it.
    CsvLine readRecordLine(QByteArrayView line);
    // The same through the general reading alone. readRecordLine() takes a faster way for
    // common lines, which must come to the same result; this lets a check compare the two.
    CsvLine readRecordLineInGeneral(QByteArrayView line);

    // A refusal found outside the parse (too long, key exists), with the line's pieces.
    CsvRefusal refusal(QByteArrayView line, CsvRefusal::Reason reason, int field = 0,
                       const QString& fieldText = {});

private:
    QByteArrayView withoutPadding(QByteArrayView line) const;
    std::optional<QString> decodeText(QByteArrayView bytes);
    QString decodeForDisplay(QByteArrayView bytes);
    // The refusal of a name (1) or comment (7) holding a character the program cannot keep.
    std::optional<CsvRefusal> outsideRepertoire(QByteArrayView line, int field,
                                                const QString& text);
    std::optional<CsvLine> readPlainLine(QByteArrayView line);
    CsvLine withNumbers(QByteArrayView line, NullableMeasurement reading,
                        const std::array<QByteArrayView, 4>& texts, QString comment);

    Cp932Codec codec_;
    FileEncoding encoding_ = FileEncoding::Cp932;
    qsizetype padding_ = 0;
    // The last name read by the plain reading, as bytes and as text.
    QByteArray lastNameBytes_;
    QString lastName_;
};

} // namespace tolvi
