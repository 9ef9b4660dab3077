#include "csv_import.h"

#include "exchange_error.h"
#include "exchange_messages.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "text_line_reader.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <optional>

namespace tolvi {
namespace {

constexpr qint64 kReadingsPerCommit = 10'000;
constexpr qint64 kLinesPerProgress = 4'096;

// Stores the reading; nullopt when stored, else why the table refused it. A failure of
// the table itself is let through.
std::optional<CsvRefusal::Reason> storeReading(MeasurementTable& table,
                                               const Measurement& reading) {
    try {
        table.insert(reading);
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
    explicit ImportBatch(MeasurementTable& table)
        : table_(table) {}

    void open() {
        if (!bulk_)
            bulk_.emplace(table_);
        if (!transaction_)
            transaction_.emplace(table_);
    }

    void stored() {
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
        }
    }

    qint64 committed() const { return committed_; }

private:
    MeasurementTable& table_;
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

QString storedUntilStopped(qint64 count) {
    return ExchangeTexts::tr("中断するまでに%1件のデータを読み込みました。", nullptr,
                             pluralCount(count))
        .arg(count);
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
                        const RefusedLineHandler& onRefused, const ProgressHandler& progress) {
    if (isTableOrCompanion(table.filePath(), path))
        throw ExchangeError(tableFileChosenMessage(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExchangeError(cannotOpenMessage(path, file.errorString()));

    TextLineReader reader(file, path, kMaxCsvLineBytes);
    CsvFormat format;
    ImportBatch batch(table);
    ImportCounts counts;
    bool handOver = true;
    const qint64 size = progress ? file.size() : 0;
    try {
        TextLine line;
        while (reader.readLine(line)) {
            if (progress && line.number % kLinesPerProgress == 0 &&
                !progress(line.number, estimatedLines(line.number, reader.bytesRead(), size))) {
                counts.cancelled = true;
                break;
            }
            if (line.number == 1)
                format.takeFirstLine(line.bytes);
            if (CsvFormat::isCommentLine(line.bytes))
                continue;
            CsvLine parsed = line.tooLong
                                 ? CsvLine(format.refusal(line.bytes, CsvRefusal::LineTooLong))
                                 : format.readRecordLine(line.bytes);
            if (const auto* reading = std::get_if<Measurement>(&parsed)) {
                batch.open();
                const auto refused = storeReading(table, *reading);
                if (!refused) {
                    batch.stored();
                    continue;
                }
                parsed = format.refusal(line.bytes, *refused);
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

QString refusedLineMessage(const CsvRefusal& refusal) {
    if (refusal.lineNumber > 0)
        return ExchangeTexts::tr("以下のデータを追加できません。\n名前:%1\n年月日:%2\n回数:%3\n"
                                 "行番号:%4\n理由:%5")
            .arg(shown(refusal.name), shown(refusal.dateText), shown(refusal.codeText),
                 QString::number(refusal.lineNumber), refusal.reasonText());
    return ExchangeTexts::tr("以下のデータを追加できません。\n名前:%1\n年月日:%2\n回数:%3\n理由:%4")
        .arg(shown(refusal.name), shown(refusal.dateText), shown(refusal.codeText),
             refusal.reasonText());
}

QString importedMessage(const ImportCounts& counts) {
    QString text =
        counts.cancelled ? ExchangeTexts::tr("インポートを中止しました。") + u'\n' : QString();
    text += ExchangeTexts::tr("%1件のデータを読み込みました。", nullptr, pluralCount(counts.stored))
                .arg(counts.stored);
    if (counts.refused > 0)
        text += u'\n' + ExchangeTexts::tr("%1行のデータを追加できませんでした。", nullptr,
                                          pluralCount(counts.refused))
                            .arg(counts.refused);
    return text;
}

} // namespace tolvi
