#include "csv_import.h"

#include "exchange_error.h"
#include "exchange_messages.h"
#include "store/measurement_table.h"
#include "store/reading_fields.h"
#include "store/store_error.h"
#include "text_line_reader.h"

#include <QFile>

namespace tolvi {
namespace {

// True when stored; false when the table already holds the reading's key.
bool storeReading(MeasurementTable& table, const Measurement& reading) {
    table.append();
    try {
        setReadingFields(table, reading);
        table.post();
        return true;
    } catch (const DuplicateKeyError&) {
        table.cancel();
        return false;
    } catch (...) {
        table.cancel();
        throw;
    }
}

// A piece of a refused line longer than this is shortened in its message.
constexpr qsizetype kShownPieceLength = 200;

QString shown(const QString& piece) {
    if (piece.size() <= kShownPieceLength)
        return piece;
    return piece.left(kShownPieceLength) + u'…';
}

} // namespace

qint64 importFile(MeasurementTable& table, const QString& path,
                  const RefusedLineHandler& onRefused) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExchangeError(cannotOpenMessage(path, file.errorString()));

    TextLineReader reader(file, path, kMaxCsvLineBytes);
    CsvFormat format;
    qint64 count = 0;
    // One transaction makes a large import fast; each failed post undoes only itself.
    TableTransaction transaction(table);
    try {
        TextLine line;
        while (reader.readLine(line)) {
            if (CsvFormat::isCommentLine(line.bytes))
                continue;
            CsvLine parsed = line.tooLong
                                 ? CsvLine(format.refusal(line.bytes, CsvRefusal::LineTooLong))
                                 : format.readRecordLine(line.bytes);
            if (const auto* reading = std::get_if<Measurement>(&parsed)) {
                if (storeReading(table, *reading)) {
                    ++count;
                    continue;
                }
                parsed = format.refusal(line.bytes, CsvRefusal::DuplicateKey);
            }
            onRefused(std::get<CsvRefusal>(parsed));
        }
    } catch (const ExchangeError& e) {
        // A read failure keeps what was stored before it, as a refused line would.
        transaction.commit();
        if (count == 0)
            throw;
        throw ExchangeError(
            QString::fromUtf8(e.what()) + u'\n' +
            QStringLiteral("中断するまでに%1件のデータを読み込みました。").arg(count));
    }
    transaction.commit();
    return count;
}

QString refusedLineMessage(const CsvRefusal& refusal) {
    return QStringLiteral("以下のデータを追加できません。\n名前:") + shown(refusal.name) +
           QStringLiteral("\n年月日:") + shown(refusal.dateText) + QStringLiteral("\n回数:") +
           shown(refusal.codeText);
}

} // namespace tolvi
