/*
 * Writes the medicines and health events of a measurement table to CSV files next to a spreadsheet
 * export. Each file's bytes are built whole in memory, row by row through appendLine and
 * appendField, and then handed to save, which puts them in place with one commit. The medicine
 * file is finished before the events are fetched, so a failure on the second file throws with the
 * first already in place.
 */
#include "treatment_export.h"

#include "csv_fields.h"
#include "exchange_error.h"
#include "exchange_messages.h"
#include "file_encoding.h"
#include "store/measurement.h"
#include "store/measurement_table.h"
#include "store/saved_file.h"
#include "store/table_files.h"
#include "store/treatment.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tolvi {
namespace {

// The name is cut at its last dot only: "log.2026.csv" with the kind "x" gives "log.2026_x.csv". A
// name without a suffix gets "csv".
QString besideExport(const QString& exportPath, const QString& kind) {
    const QFileInfo info(exportPath);
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("csv") : info.suffix();
    return info.dir().filePath(info.completeBaseName() + u'_' + kind + u'.' + suffix);
}

// A text as an RFC 4180 field, quoted when it holds a comma, a quote or a line break, or
// begins with "#" or a blank, as the readings' export quotes its texts.
void appendField(QByteArray& out, const QString& text) {
    // The checks below can run on single bytes, because in UTF-8 an ASCII character never occurs
    // inside a multibyte sequence.
    const QByteArray utf8 = text.toUtf8();
    const bool needsQuotes = utf8.contains(',') || utf8.contains('"') || utf8.contains('\r') ||
                             utf8.contains('\n') || utf8.startsWith('#') || utf8.startsWith(' ');
    out += needsQuotes ? csv::quoted(utf8) : utf8;
}

void appendLine(QByteArray& out, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        appendField(out, fields[i]);
    }
    out += "\r\n";
}

void save(const MeasurementTable& table, const QString& path, const QByteArray& bytes) {
    // Tested before the file is opened, so that an export cannot replace the table it was read
    // from or a file that belongs to it.
    if (isTableOrCompanion(table.filePath(), path))
        throw ExchangeError(tableFileChosenMessage(path));
    // QSaveFile collects the bytes in a temporary file, so a throw before the commit leaves an
    // earlier export at this path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExchangeError(cannotWriteMessage(path, file.errorString()));
    if (file.write(bytes) != bytes.size())
        throw ExchangeError(cannotWriteMessage(path, file.errorString()));
    if (const QString why = commitWhenOnDisk(file); !why.isEmpty())
        throw ExchangeError(cannotWriteMessage(path, why));
}

QString shownDay(const QDate& day) {
    return day.toString(kDateFormat);
}

} // namespace

QString medicationFilePath(const QString& exportPath) {
    return besideExport(exportPath, QStringLiteral("服薬"));
}

QString eventFilePath(const QString& exportPath) {
    return besideExport(exportPath, QStringLiteral("出来事"));
}

QStringList exportTreatmentForSpreadsheets(const MeasurementTable& table,
                                           const QString& exportPath) {
    QStringList written;
    // A device or a pipe has no folder to write beside.
    const QFileInfo target(exportPath);
    // A path that does not exist yet passes; only an existing target that is not a file ends the
    // export here.
    if (target.exists() && !target.isFile())
        return written;
    const std::vector<Medication> medicines = allMedications(table);
    if (!medicines.empty()) {
        QByteArray bytes = kUtf8ByteOrderMark;
        appendLine(bytes, {QStringLiteral("氏名"), QStringLiteral("薬"), QStringLiteral("用量"),
                           QStringLiteral("開始日"), QStringLiteral("終了日")});
        for (const Medication& m : medicines)
            appendLine(bytes, {m.name, m.drug, m.dose, shownDay(m.start),
                               m.end ? shownDay(*m.end) : QString()});
        save(table, medicationFilePath(exportPath), bytes);
        // Added after save has returned, so the list never names a file whose writing failed.
        written << medicationFilePath(exportPath);
    }
    const std::vector<HealthEvent> events = allEvents(table);
    if (!events.empty()) {
        QByteArray bytes = kUtf8ByteOrderMark;
        appendLine(bytes,
                   {QStringLiteral("氏名"), QStringLiteral("年月日"), QStringLiteral("内容")});
        for (const HealthEvent& e : events)
            appendLine(bytes, {e.name, shownDay(e.day), e.text});
        save(table, eventFilePath(exportPath), bytes);
        written << eventFilePath(exportPath);
    }
    return written;
}

} // namespace tolvi
