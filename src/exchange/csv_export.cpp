#include "csv_export.h"

#include "csv_format.h"
#include "exchange_error.h"
#include "exchange_messages.h"
#include "store/measurement_table.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tolvi {
namespace {

constexpr qsizetype kFlushSize = 256 * 1024;

void writeAll(QIODevice& out, const QByteArray& bytes, const QString& fileName) {
    if (out.write(bytes) != bytes.size())
        throw ExchangeError(cannotWriteMessage(fileName, out.errorString()));
}

const std::array<const QString*, 7> kFieldsInFileOrder = {
    &field::name,      &field::date,  &field::code,   &field::systolic,
    &field::diastolic, &field::pulse, &field::comment};

CsvFieldTexts currentFieldTexts(const MeasurementTable& table) {
    CsvFieldTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = table.fieldText(*kFieldsInFileOrder[i]);
    return texts;
}

// A text shown in a message on one line: control characters become spaces.
QString shownOnOneLine(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return text;
}

QString unwritableReading(const CsvFieldTexts& fields, CsvUnwritable why) {
    return ExchangeTexts::tr("名前「%1」年月日「%2」朝/夜「%3」のデータは書き出せません。")
               .arg(shownOnOneLine(fields[0]), fields[1], fields[2]) +
           u'\n' + unwritableReasonText(why);
}

// Devices and pipes cannot be replaced by renaming; they are written directly.
qint64 exportToDevice(MeasurementTable& table, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExchangeError(cannotOpenMessage(path, file.errorString()));
    const qint64 count = writeExchangeFile(table, file, path);
    if (!file.flush())
        throw ExchangeError(cannotWriteMessage(path, file.errorString()));
    return count;
}

} // namespace

qint64 writeExchangeFile(MeasurementTable& table, QIODevice& out, const QString& fileName) {
    CsvFormat format;
    QByteArray pending = CsvFormat::headerLine();
    qint64 count = 0;
    for (table.first(); !table.eof(); table.next()) {
        const CsvFieldTexts fields = currentFieldTexts(table);
        const auto line = format.recordLine(fields);
        if (const auto* why = std::get_if<CsvUnwritable>(&line))
            throw ExchangeError(cannotWriteMessage(fileName, unwritableReading(fields, *why)));
        pending += std::get<QByteArray>(line);
        ++count;
        if (pending.size() >= kFlushSize) {
            writeAll(out, pending, fileName);
            pending.clear();
        }
    }
    writeAll(out, pending, fileName);
    return count;
}

qint64 exportTable(MeasurementTable& table, const QString& path) {
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return exportToDevice(table, path);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExchangeError(cannotWriteMessage(path, file.errorString()));
    const qint64 count = writeExchangeFile(table, file, path);
    if (!file.commit())
        throw ExchangeError(cannotWriteMessage(path, file.errorString()));
    return count;
}

QString exportedMessage(qint64 count) {
    return ExchangeTexts::tr("%1件のデータを書き込みました。", nullptr, pluralCount(count))
        .arg(count);
}

} // namespace tolvi
