#include "csv_import.h"

#include "exchange_error.h"
#include "exchange_messages.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "store/time_of_day.h"
#include "text_line_reader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace tolvi {
namespace {

constexpr qint64 kReadingsPerCommit = 10'000;
constexpr qint64 kLinesPerProgress = 4'096;

// Stores the reading; nullopt when stored, else why the table refused it. A failure of
// the table itself is let through.
std::optional<CsvRefusal::Reason> storeReading(MeasurementTable& table,
                                               const NullableMeasurement& reading) {
    try {
        table.insertNullable(reading);
        return std::nullopt;
    } catch (const DuplicateKeyError&) {
        return CsvRefusal::DuplicateKey;
    } catch (const RecordRefusedError&) {
        return CsvRefusal::RefusedByTable;
    }
}

// The readings stored since the last commit, in one transaction that is opened by the
// first of them. Many posts per transaction keep a large import fast.
class ImportBatch {
public:
    ImportBatch(MeasurementTable& table, std::vector<NullableMeasurement>* kept)
        : table_(table)
        , kept_(kept) {}

    void open() {
        if (!bulk_)
            bulk_.emplace(table_);
        if (!transaction_)
            transaction_.emplace(table_);
    }

    void stored(const NullableMeasurement& reading) {
        if (kept_)
            pending_.push_back(reading);
        if (++uncommitted_ >= kReadingsPerCommit)
            commit(false);
    }

    // A durable commit also makes the commits before it safe from a power cut: before the
    // import waits for the user, and at its end.
    void commit(bool durable) {
        if (transaction_) {
            transaction_->commit();
            transaction_.reset();
        }
        committed_ += uncommitted_;
        uncommitted_ = 0;
        if (kept_) {
            kept_->insert(kept_->end(), std::make_move_iterator(pending_.begin()),
                          std::make_move_iterator(pending_.end()));
            pending_.clear();
        }
        if (durable && bulk_)
            bulk_->makeDurable();
    }

    // After a failure: commits what the table still takes, else undoes the open batch.
    // The failure that brought the import here is the one reported.
    void keepWhatCanBeKept() {
        try {
            commit(true);
        } catch (const StoreError&) {
            transaction_.reset(); // rolls back; a failed rollback is logged by the transaction
            uncommitted_ = 0;
            pending_.clear();
        }
    }

    qint64 committed() const { return committed_; }

private:
    MeasurementTable& table_;
    std::vector<NullableMeasurement>* kept_;
    std::vector<NullableMeasurement> pending_;
    // Ends after the transaction, which rolls back what was not committed.
    std::optional<BulkWork> bulk_;
    std::optional<TableTransaction> transaction_;
    qint64 uncommitted_ = 0;
    qint64 committed_ = 0;
};

// The file's lines as the lines read so far let guess them.
qint64 estimatedLines(qint64 linesRead, qint64 bytesRead, qint64 fileSize) {
    if (bytesRead <= 0)
        return linesRead;
    return std::max(linesRead,
                    static_cast<qint64>(double(linesRead) * double(fileSize) / double(bytesRead)));
}

QString notAnExchangeFileMessage(const QString& path) {
    return ExchangeTexts::tr("ファイル「%1」は血圧データの CSV ファイルではないため、"
                             "何も読み込みませんでした。")
        .arg(QDir::toNativeSeparators(path));
}

// The file as a device that can be read twice: the file itself, or all its bytes when it is
// a pipe or a device.
QIODevice& rereadable(QFile& file, QBuffer& copy, const QString& path) {
    if (!file.isSequential())
        return file;
    copy.setData(file.readAll());
    if (file.error() != QFileDevice::NoError)
        throw ExchangeError(cannotReadMessage(path, file.errorString()));
    copy.open(QIODevice::ReadOnly);
    return copy;
}

QString storedUntilStopped(qint64 count) {
    return ExchangeTexts::tr("中断するまでに%1件のデータを読み込みました。", nullptr,
                             pluralCount(count))
        .arg(QLocale().toString(count));
}

// A piece of a refused line longer than this is shortened in its message.
constexpr qsizetype kShownPieceLength = 200;

QString shown(const QString& piece) {
    if (piece.size() <= kShownPieceLength)
        return piece;
    return piece.left(kShownPieceLength) + u'…';
}

} // namespace

ImportCounts importFile(MeasurementTable& table, const QString& path,
                        const RefusedLineHandler& onRefused, const ProgressHandler& progress,
                        std::vector<NullableMeasurement>* storedReadings) {
    if (isTableOrCompanion(table.filePath(), path))
        throw ExchangeError(tableFileChosenMessage(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExchangeError(cannotOpenMessage(path, file.errorString()));
    QBuffer copy;
    QIODevice& device = rereadable(file, copy, path);

    // Nothing is stored before the whole file has shown how it is to be read.
    const EncodingVerdict verdict = decideEncoding(device, path);
    if (verdict.binary)
        throw ExchangeError(notAnExchangeFileMessage(path));
    if (!device.seek(0))
        throw ExchangeError(cannotReadMessage(path, device.errorString()));

    TextLineReader reader(device, path, kMaxCsvLineBytes);
    CsvFormat format;
    format.setEncoding(verdict.encoding);
    ImportBatch batch(table, storedReadings);
    ImportCounts counts;
    counts.encoding = verdict.encoding;
    bool handOver = true;
    const qint64 size = progress ? device.size() : 0;
    try {
        TextLine line;
        while (reader.readLine(line)) {
            if (progress && line.number % kLinesPerProgress == 0 &&
                !progress(line.number, estimatedLines(line.number, reader.bytesRead(), size))) {
                counts.cancelled = true;
                break;
            }
            if (line.number == 1) {
                if (verdict.byteOrderMark)
                    line.bytes.remove(0, 3);
                format.takeFirstLine(line.bytes);
            }
            if (CsvFormat::isCommentLine(line.bytes))
                continue;
            CsvLine parsed = line.tooLong
                                 ? CsvLine(format.refusal(line.bytes, CsvRefusal::LineTooLong))
                                 : format.readRecordLine(line.bytes);
            if (const auto* reading = std::get_if<NullableMeasurement>(&parsed)) {
                batch.open();
                const auto refused = storeReading(table, *reading);
                if (!refused) {
                    batch.stored(*reading);
                    continue;
                }
                CsvRefusal refusal = format.refusal(line.bytes, *refused);
                if (*refused == CsvRefusal::DuplicateKey) {
                    refusal.stored = table.storedReading(
                        ReadingKey{reading->name, reading->date, reading->timeOfDay});
                    refusal.fromFile = *reading;
                    if (refusal.sameAsStored())
                        ++counts.alreadyStored;
                }
                parsed = std::move(refusal);
            }
            ++counts.refused;
            if (!handOver)
                continue;
            batch.commit(true);
            auto& refusal = std::get<CsvRefusal>(parsed);
            refusal.lineNumber = line.number;
            handOver = onRefused(refusal) == AfterRefusal::HandOverNext;
        }
        batch.commit(true);
    } catch (const ExchangeError& e) {
        // A read failure keeps what was stored before it, as a refused line would.
        batch.keepWhatCanBeKept();
        if (batch.committed() == 0)
            throw;
        throw ExchangeError(QString::fromUtf8(e.what()) + u'\n' +
                            storedUntilStopped(batch.committed()));
    } catch (const StoreError& e) {
        batch.keepWhatCanBeKept();
        throw ExchangeError(
            ExchangeTexts::tr("データベースに書き込めないため、インポートを中断しました。") +
            u'\n' + QString::fromUtf8(e.what()) + u'\n' + storedUntilStopped(batch.committed()));
    }
    counts.stored = batch.committed();
    return counts;
}

namespace {

// The time-of-day field as the grid's header names it: the word for the morning's and the
// evening's code, any other text as the file holds it.
QString timeOfDayOfCode(const QString& codeText) {
    if (codeText == QString::number(storedCode(TimeOfDay::Morning)))
        return timeOfDayText(TimeOfDay::Morning);
    if (codeText == QString::number(storedCode(TimeOfDay::Evening)))
        return timeOfDayText(TimeOfDay::Evening);
    return codeText;
}

QString measureText(const std::optional<int>& measure) {
    return measure ? QString::number(*measure) : ExchangeTexts::tr("(空)");
}

// A duplicate's values on one line, so the stored and the file's stand one above the other.
QString valuesLine(const QString& whose, const NullableMeasurement& m) {
    return ExchangeTexts::tr("%1:最高血圧 %2、最低血圧 %3、脈拍 %4、コメント「%5」")
        .arg(whose, measureText(m.systolic), measureText(m.diastolic), measureText(m.pulse),
             shown(m.comment));
}

} // namespace

QString refusedLineMessage(const CsvRefusal& refusal) {
    const QString timeOfDay = timeOfDayOfCode(refusal.codeText);
    QString text =
        refusal.lineNumber > 0
            ? ExchangeTexts::tr("以下のデータを追加できません。\n名前:%1\n年月日:%2\n朝/夜:%3\n"
                                "行番号:%4\n理由:%5")
                  .arg(shown(refusal.name), shown(refusal.dateText), shown(timeOfDay),
                       QLocale().toString(refusal.lineNumber), refusal.reasonText())
            : ExchangeTexts::tr(
                  "以下のデータを追加できません。\n名前:%1\n年月日:%2\n朝/夜:%3\n理由:%4")
                  .arg(shown(refusal.name), shown(refusal.dateText), shown(timeOfDay),
                       refusal.reasonText());
    if (refusal.stored && refusal.fromFile)
        text += u'\n' + valuesLine(ExchangeTexts::tr("登録済み"), *refusal.stored) + u'\n' +
                valuesLine(ExchangeTexts::tr("ファイル"), *refusal.fromFile);
    return text;
}

QString importedMessage(const ImportCounts& counts) {
    QString text =
        counts.cancelled ? ExchangeTexts::tr("インポートを中止しました。") + u'\n' : QString();
    text += ExchangeTexts::tr("%1件のデータを読み込みました。", nullptr, pluralCount(counts.stored))
                .arg(QLocale().toString(counts.stored));
    if (counts.refused > 0)
        text += u'\n' + ExchangeTexts::tr("%1行のデータを追加できませんでした。", nullptr,
                                          pluralCount(counts.refused))
                            .arg(QLocale().toString(counts.refused));
    if (counts.alreadyStored > 0)
        text += u'\n' + ExchangeTexts::tr("そのうち%1行は、同じ値で既に登録されていました。",
                                          nullptr, pluralCount(counts.alreadyStored))
                            .arg(QLocale().toString(counts.alreadyStored));
    if (counts.encoding == FileEncoding::Utf8)
        text += u'\n' + ExchangeTexts::tr("ファイルを UTF-8 として読みました。");
    return text;
}

} // namespace tolvi
