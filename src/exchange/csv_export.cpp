#include "csv_export.h"

#include "csv_fields.h"
#include "csv_format.h"
#include "exchange_error.h"
#include "exchange_messages.h"
#include "file_encoding.h"
#include "store/measurement_table.h"
#include "store/saved_file.h"
#include "store/table_files.h"
#include "store/texts_by_bytes.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace tolvi {
namespace {

constexpr qsizetype kFlushSize = 256 * 1024;

void writeAll(QIODevice& out, const QByteArray& bytes, const QString& fileName) {
    if (out.write(bytes) != bytes.size())
        throw ExchangeError(cannotWriteMessage(fileName, out.errorString()));
}

// A text shown in a message on one line: control characters become spaces.
QString shownOnOneLine(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return text;
}

struct Unwritable {
    CsvFieldTexts fields;
    CsvUnwritable why;
};

QString unwritableReading(const Unwritable& record) {
    QString text = ExchangeTexts::tr("名前「%1」年月日「%2」朝/夜「%3」のデータは書き出せません。")
                       .arg(shownOnOneLine(record.fields[0]), record.fields[1], record.fields[2]) +
                   u'\n' + unwritableReasonText(record.why);
    // The spreadsheet export writes any character, and quotes a comma or a "#" at the start.
    if (record.why != CsvUnwritable::LineBreak)
        text += u'\n' + ExchangeTexts::tr("「表計算ソフト用にエクスポート」なら書き出せます。");
    return text;
}

QString numberText(const std::optional<int>& number) {
    return number ? QString::number(*number) : QString();
}

void appendNumber(QByteArray& out, const std::optional<int>& number) {
    if (!number)
        return;
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.begin(), digits.end(), *number).ptr;
    out.append(digits.data(), end - digits.data());
}

bool isDigits(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int numberOf(QByteArrayView digits) {
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// The lines of the export. A record whose texts are all plain (a name met before or
// written without trouble, an ISO day, a comment of printable ASCII without a quote or
// none) is written straight from the stored bytes; any other goes through
// CsvFormat::recordLine, which makes the same bytes or says why it cannot.
class ExportLines {
public:
    // Appends the record's line; the reason when it cannot be written, `out` unchanged.
    std::optional<Unwritable> append(QByteArray& out, const MeasurementTable::StoredRecord& r) {
        const QByteArray* name = plainName(r.name);
        const QByteArrayView comment =
            name != nullptr && isPlainDay(r.day) ? plainComment(r.comment) : QByteArrayView();
        if (comment.data() == nullptr)
            return appendThroughFormat(out, r);
        out += *name;
        out += ',';
        out.append(r.day.data(), 4);
        out += '/';
        out.append(r.day.data() + 5, 2);
        out += '/';
        out.append(r.day.data() + 8, 2);
        for (const auto& number : {r.code, r.systolic, r.diastolic, r.pulse}) {
            out += ',';
            appendNumber(out, number);
        }
        out += ',';
        out += comment;
        out += "\r\n";
        return std::nullopt;
    }

private:
    // The name's field bytes when they can be written as the format would write them.
    const QByteArray* plainName(QByteArrayView utf8) {
        if (utf8 != QByteArrayView(nameUtf8_) || nameUtf8_.isNull()) {
            nameUtf8_ = utf8.toByteArray();
            if (nameUtf8_.isNull())
                nameUtf8_ = QByteArray("");
            const auto line = format_.recordLine({QString::fromUtf8(utf8), QString(), QString(),
                                                  QString(), QString(), QString(), QString()});
            nameField_.reset();
            if (const auto* bytes = std::get_if<QByteArray>(&line))
                nameField_ = bytes->first(bytes->indexOf(','));
        }
        return nameField_ ? &*nameField_ : nullptr;
    }

    // An ISO day that the table shows as yyyy/MM/dd with the same digits.
    static bool isPlainDay(QByteArrayView day) {
        if (day.size() != 10 || day[4] != '-' || day[7] != '-')
            return false;
        const QByteArrayView year = day.first(4);
        const QByteArrayView month = day.sliced(5, 2);
        const QByteArrayView date = day.sliced(8, 2);
        return isDigits(year) && isDigits(month) && isDigits(date) && numberOf(year) > 0 &&
               QDate::isValid(numberOf(year), numberOf(month), numberOf(date));
    }

    // The comment's field bytes (not null, possibly empty), or a null view when the record
    // must go through the format. Printable ASCII is the same bytes in CP932.
    QByteArrayView plainComment(QByteArrayView utf8) {
        if (isPrintableAscii(utf8) && !utf8.contains('"'))
            return utf8.isNull() ? QByteArrayView("") : utf8;
        const QByteArray& field = encodedComments_.valueOf(
            utf8, [this](QByteArrayView bytes) { return encodedComment(bytes); });
        return field.isNull() ? QByteArrayView() : QByteArrayView(field);
    }

    // The field bytes of a comment that is not plain ASCII; null when it holds a line break
    // or a character CP932 lacks.
    QByteArray encodedComment(QByteArrayView utf8) {
        const QString text = QString::fromUtf8(utf8);
        if (csv::holdsLineBreak(text))
            return {};
        QByteArray field;
        if (!codec_.appendEncoded(field, text))
            return {};
        return csv::commentNeedsQuotes(field) ? csv::quoted(field) : field;
    }

    std::optional<Unwritable> appendThroughFormat(QByteArray& out,
                                                  const MeasurementTable::StoredRecord& r) {
        const CsvFieldTexts fields = {
            QString::fromUtf8(r.name),   shownDayText(QString::fromUtf8(r.day)),
            numberText(r.code),          numberText(r.systolic),
            numberText(r.diastolic),     numberText(r.pulse),
            QString::fromUtf8(r.comment)};
        const auto line = format_.recordLine(fields);
        if (const auto* why = std::get_if<CsvUnwritable>(&line))
            return Unwritable{fields, *why};
        out += std::get<QByteArray>(line);
        return std::nullopt;
    }

    CsvFormat format_;
    Cp932Codec codec_;
    TextsByBytes<QByteArray> encodedComments_{4096};
    QByteArray nameUtf8_;
    std::optional<QByteArray> nameField_;
};

// A text as an RFC 4180 field: quoted, inner quotes doubled, when it holds a comma or a
// quote or begins with "#" (a comment to some readers) or a blank (trimmed by some).
void appendSpreadsheetField(QByteArray& out, QByteArrayView utf8) {
    const bool needsQuotes =
        utf8.contains(',') || utf8.contains('"') || utf8.startsWith('#') || utf8.startsWith(' ');
    if (needsQuotes)
        out += csv::quoted(utf8);
    else
        out += utf8;
}

bool holdsLineBreak(QByteArrayView utf8) {
    return utf8.contains('\r') || utf8.contains('\n') || utf8.contains('\x1a');
}

// The lines of the spreadsheet export: the stored UTF-8 texts as they are.
class SpreadsheetLines {
public:
    std::optional<Unwritable> append(QByteArray& out, const MeasurementTable::StoredRecord& r) {
        for (const QByteArrayView text : {r.name, r.comment}) {
            if (holdsLineBreak(text))
                return unwritable(r, CsvUnwritable::LineBreak);
            if (!isValidUtf8(text))
                return unwritable(r, CsvUnwritable::BrokenText);
        }
        if (!isValidUtf8(r.day))
            return unwritable(r, CsvUnwritable::BrokenText);
        appendSpreadsheetField(out, r.name);
        out += ',';
        if (r.day != QByteArrayView(lastDay_) || lastDay_.isNull()) {
            lastDay_ = r.day.toByteArray();
            lastDayField_ = shownDayText(QString::fromUtf8(r.day)).toUtf8();
        }
        appendSpreadsheetField(out, lastDayField_);
        for (const auto& number : {r.code, r.systolic, r.diastolic, r.pulse}) {
            out += ',';
            appendNumber(out, number);
        }
        out += ',';
        appendSpreadsheetField(out, r.comment);
        out += "\r\n";
        return std::nullopt;
    }

private:
    static Unwritable unwritable(const MeasurementTable::StoredRecord& r, CsvUnwritable why) {
        return Unwritable{{QString::fromUtf8(r.name), shownDayText(QString::fromUtf8(r.day)),
                           numberText(r.code), numberText(r.systolic), numberText(r.diastolic),
                           numberText(r.pulse), QString::fromUtf8(r.comment)},
                          why};
    }

    QByteArray lastDay_;
    QByteArray lastDayField_;
};

// Writes the header and every record's line, flushing now and then; Lines is ExportLines or
// SpreadsheetLines.
template <typename Lines>
qint64 writeLines(MeasurementTable& table, QIODevice& out, const QString& fileName,
                  const ProgressHandler& progress, QByteArray header, QStringList* unwritten) {
    const qint64 total = progress ? table.recordCount() : 0;
    Lines lines;
    QByteArray pending = std::move(header);
    pending.reserve(kFlushSize + 4096);
    qint64 count = 0;
    bool stopped = false;
    table.forEachRecord([&](const MeasurementTable::StoredRecord& record) {
        if (const auto why = lines.append(pending, record)) {
            // What a damaged table still holds is saved even when some of it cannot be.
            if (!table.isDamaged())
                throw ExchangeError(cannotWriteMessage(fileName, unwritableReading(*why)));
            if (unwritten != nullptr)
                unwritten->append(unwritableReading(*why).section(u'\n', 0, 1));
            return true;
        }
        ++count;
        if (pending.size() >= kFlushSize) {
            writeAll(out, pending, fileName);
            pending.clear();
            if (progress && !progress(count, total)) {
                stopped = true;
                return false;
            }
        }
        return true;
    });
    if (stopped)
        throw WorkCancelled();
    writeAll(out, pending, fileName);
    return count;
}

using FileWriter = qint64 (*)(MeasurementTable&, QIODevice&, const QString&, const ProgressHandler&,
                              QStringList*);

// Devices and pipes cannot be replaced by renaming; they are written directly.
qint64 exportToDevice(MeasurementTable& table, const QString& path, const ProgressHandler& progress,
                      FileWriter write, QStringList* unwritten) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExchangeError(cannotOpenMessage(path, file.errorString()));
    const qint64 count = write(table, file, path, progress, unwritten);
    if (!file.flush())
        throw ExchangeError(cannotWriteMessage(path, file.errorString()));
    return count;
}

qint64 saveFile(MeasurementTable& table, const QString& path, const ProgressHandler& progress,
                FileWriter write, QStringList* unwritten) {
    if (isTableOrCompanion(table.filePath(), path))
        throw ExchangeError(tableFileChosenMessage(path));
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return exportToDevice(table, path, progress, write, unwritten);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExchangeError(cannotWriteMessage(path, file.errorString()));
    const qint64 count = write(table, file, path, progress, unwritten);
    const QString why = commitWhenOnDisk(file);
    if (!why.isEmpty())
        throw ExchangeError(cannotWriteMessage(path, why));
    return count;
}

} // namespace

qint64 writeExchangeFile(MeasurementTable& table, QIODevice& out, const QString& fileName,
                         const ProgressHandler& progress, QStringList* unwritten) {
    return writeLines<ExportLines>(table, out, fileName, progress, CsvFormat::headerLine(),
                                   unwritten);
}

qint64 writeSpreadsheetFile(MeasurementTable& table, QIODevice& out, const QString& fileName,
                            const ProgressHandler& progress, QStringList* unwritten) {
    return writeLines<SpreadsheetLines>(table, out, fileName, progress,
                                        kUtf8ByteOrderMark + CsvFormat::utf8HeaderLine(),
                                        unwritten);
}

qint64 exportTable(MeasurementTable& table, const QString& path, const ProgressHandler& progress,
                   QStringList* unwritten) {
    return saveFile(table, path, progress, writeExchangeFile, unwritten);
}

qint64 exportTableForSpreadsheets(MeasurementTable& table, const QString& path,
                                  const ProgressHandler& progress, QStringList* unwritten) {
    return saveFile(table, path, progress, writeSpreadsheetFile, unwritten);
}

QString exportedMessage(qint64 count) {
    return ExchangeTexts::tr("%1件のデータを書き込みました。", nullptr, pluralCount(count))
        .arg(QLocale().toString(count));
}

} // namespace tolvi

namespace tolvi {

QString exportedMessage(qint64 count, const QStringList& unwritten) {
    if (unwritten.isEmpty())
        return exportedMessage(count);
    constexpr qsizetype kListed = 10;
    QString text = exportedMessage(count) + u'\n' +
                   ExchangeTexts::tr("テーブルが壊れているため、書き出せない記録 %1件は"
                                     "書き出しませんでした。")
                       .arg(QLocale().toString(unwritten.size()));
    for (const QString& line : unwritten.first(std::min(kListed, unwritten.size())))
        text += u'\n' + line;
    if (unwritten.size() > kListed)
        text += u'\n' +
                ExchangeTexts::tr("ほか%1件").arg(QLocale().toString(unwritten.size() - kListed));
    return text;
}

} // namespace tolvi
