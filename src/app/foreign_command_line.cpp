/*
 * Carries out an import or a FHIR export without a window and defines the options that ask for
 * one. ForeignOptions adds its options to the shared parser and, after parsing, builds a
 * ForeignRequest from them; runForeignRequest() passes that to importFile() or exportFile(). Both
 * open the table named by the settings file and take the slot times from the same file. Results go
 * to standard output, reasons for stopping to standard error, and the returned number is 0 or 1.
 */
#include "foreign_command_line.h"

#include "commands/foreign_import_command.h"
#include "foreign/fhir_bundle.h"
#include "foreign/foreign_source.h"
#include "foreign/foreign_texts.h"
#include "foreign/import_plan.h"
#include "settings.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

namespace tolvi {
namespace {

using foreign::ForeignTexts;

void print(std::FILE* stream, const QString& text) {
    std::fputs((text + u'\n').toLocal8Bit().constData(), stream);
}

// Fills a table the caller owns. The names are set before open(), which needs them, and a failure
// is not caught here but rises to runForeignRequest().
void openTable(MeasurementTable& table, const QString& settingsPath) {
    const QString programFolder = QCoreApplication::applicationDirPath();
    const TableSettings settings = readTableSettings(settingsPath, programFolder);
    table.setDatabaseName(settings.databaseName);
    table.setTableName(settings.tableName);
    ensureTableFiles(settings.databaseName, settings.tableName, templateFolders(programFolder));
    table.open();
}

bluetooth::SlotBoundaries boundariesOf(const QString& settingsPath) {
    const MonitorSlotTimes times = readMonitorSlotTimes(settingsPath);
    // The values go in by position, morning first; swapping them would exchange the two
    // boundaries.
    return {times.morningStarts, times.eveningStarts};
}

int importFile(const ForeignRequest& request, const QString& settingsPath) {
    MeasurementTable table;
    openTable(table, settingsPath);
    if (table.isReadOnly()) {
        print(stderr, table.openNotices().join(u'\n'));
        return 1;
    }
    // This stands before the file is read, but after openTable(), since it compares with the
    // opened table's path.
    if (isTableOrCompanion(table.filePath(), request.file)) {
        print(stderr, ForeignTexts::tr("テーブルのファイルそのものは取り込めません。"));
        return 1;
    }
    foreign::ForeignSource source = foreign::openForeignFile(request.file);
    // The person has to be in the layout before planImport() runs, as the plan is worked out from
    // it.
    if (!request.person.isEmpty())
        source.layout.person = request.person;
    foreign::ImportPlan plan =
        foreign::planImport(*source.rows, source.layout, boundariesOf(settingsPath), &table);
    if (!plan.layoutProblems.isEmpty()) {
        print(stderr,
              ForeignTexts::tr("ファイルの列の中身が決められないため、何も記録しませんでした"
                               "(%1)。")
                  .arg(source.description()));
        for (const QString& problem : plan.layoutProblems)
            print(stderr, problem);
        return 1;
    }
    // One refused row stops the whole import: with 99 good rows and 1 refused, command.apply() is
    // not reached and the refusal is printed.
    if (!plan.refusals.empty()) {
        print(stderr, ForeignTexts::tr("取り込めない行があるため、何も記録しませんでした。"));
        for (const foreign::Refusal& refusal : plan.refusals)
            print(stderr, foreign::refusalText(refusal));
        return 1;
    }
    // Counted before the move below, after which the size of plan.readings can no longer be relied
    // on.
    const auto stored = qint64(plan.readings.size());
    ForeignImportCommand command(std::move(plan.readings));
    command.apply(table, ChangeDirection::Forward, {});
    QString done =
        ForeignTexts::tr("%1件のデータを取り込みました。").arg(QLocale().toString(stored));
    // Readings already stored with the same values are no refusal: with 12 new and 3 stored ones,
    // the first line says 12 and this adds a second saying 3.
    if (plan.alreadyStored > 0)
        done += u'\n' + ForeignTexts::tr("%1件は同じ値で登録済みでした。")
                            .arg(QLocale().toString(plan.alreadyStored));
    print(stdout, done);
    return 0;
}

int exportFile(const ForeignRequest& request, const QString& settingsPath) {
    MeasurementTable table;
    openTable(table, settingsPath);
    foreign::FhirExportChoice choice;
    if (!request.person.isEmpty()) {
        // The name must match a stored one exactly, case included. An unknown name ends the run
        // before exportFhirFile() is called, so no export is started.
        if (!table.distinctNames().contains(request.person)) {
            print(stderr, ForeignTexts::tr("%1 さんのデータはありません。").arg(request.person));
            return 1;
        }
        choice.persons = {request.person};
    }
    choice.boundaries = boundariesOf(settingsPath);
    const qint64 count = foreign::exportFhirFile(table, choice, request.file);
    print(stdout,
          ForeignTexts::tr("%1件のデータを書き出しました。").arg(QLocale().toString(count)));
    return 0;
}

} // namespace

ForeignOptions::ForeignOptions()
    : importOption_(QStringLiteral("import"),
                    QStringLiteral("Import the readings of another program's file (CSV or TSV "
                                   "of any layout, a wide diary, an Apple Health export.zip, "
                                   "FHIR JSON or NDJSON) with the layout detected, without a "
                                   "window. Nothing is stored when the layout is ambiguous or "
                                   "any row is refused; the rows are named and the status is 1."),
                    QStringLiteral("file"))
    , exportOption_(QStringLiteral("export-fhir"),
                    QStringLiteral("Write the readings as a FHIR R4 Bundle (JSON), without a "
                                   "window."),
                    QStringLiteral("file"))
    , personOption_(QStringLiteral("person"),
                    QStringLiteral("With --import: the person of readings whose file names "
                                   "none. With --export-fhir: only this person's readings."),
                    QStringLiteral("name")) {}

// Must run before the parser parses, or these options would count as unknown.
void ForeignOptions::addTo(QCommandLineParser& parser) const {
    parser.addOption(importOption_);
    parser.addOption(exportOption_);
    parser.addOption(personOption_);
}

bool ForeignOptions::named(const QCommandLineParser& parser) const {
    return parser.isSet(importOption_) || parser.isSet(exportOption_) ||
           parser.isSet(personOption_);
}

// Nothing is returned both when no run is asked for and when the options do not fit together;
// refusal is written only in the second case, so the caller passes it in empty and tests it
// afterwards.
std::optional<ForeignRequest> ForeignOptions::requested(const QCommandLineParser& parser,
                                                        QString& refusal) const {
    const bool import = parser.isSet(importOption_);
    const bool exportFhir = parser.isSet(exportOption_);
    if (import && exportFhir) {
        refusal = QStringLiteral("--import and --export-fhir cannot be given together.");
        return std::nullopt;
    }
    if (!import && !exportFhir) {
        if (parser.isSet(personOption_))
            refusal = QStringLiteral("--person goes with --import or --export-fhir.");
        return std::nullopt;
    }
    ForeignRequest request;
    request.kind = import ? ForeignRequest::Kind::Import : ForeignRequest::Kind::ExportFhir;
    request.file = parser.value(import ? importOption_ : exportOption_);
    // Stays empty without --person, which importFile() and exportFile() take as no person chosen.
    request.person = parser.value(personOption_);
    return request;
}

// Turns a std::exception into a message and the status 1, so a failure thrown while opening,
// reading or storing ends the run as a refused import does.
int runForeignRequest(const ForeignRequest& request, const QString& settingsPath) {
    try {
        return request.kind == ForeignRequest::Kind::Import ? importFile(request, settingsPath)
                                                            : exportFile(request, settingsPath);
    } catch (const std::exception& e) {
        print(stderr, QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace tolvi
