/*
 * Writes a doctor's report as a PDF without a window. The settings give the table's place, the
 * request is checked against the table's file, today's date and the listed names, and the person's
 * readings, medicines and events are then gathered into one report. A request that fails a check
 * ends in an exception before the PDF is written.
 */
#include "report_runner.h"

#include "plan/planned_period.h"
#include "report/doctor_report.h"
#include "report/report_output.h"
#include "settings.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "store/treatment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tolvi {

namespace {

// Gives the free functions here a tr() whose texts belong to the translation context
// "ReportRunner".
class ReportRunnerTexts {
    Q_DECLARE_TR_FUNCTIONS(ReportRunner)
};

// Never returns, so the code after each check may rely on the condition having held.
[[noreturn]] void refuse(const QString& why) {
    throw ReportRequestError(why.toStdString());
}

// Used when no planned week applies. For example, a first day of 1 March and no last day, run on
// 10 March, gives 1 to 10 March as a whole.
evaluation::SeriesPeriods periodsFor(const ReportRequest& request,
                                     const std::vector<Measurement>& readings, const QDate& today) {
    if (request.from)
        return evaluation::SeriesPeriods::whole({*request.from, request.to.value_or(today)});
    return evaluation::defaultPeriods(readings, request.to.value_or(today));
}

} // namespace

void writeRequestedReport(const ReportRequest& request, const QString& settingsPath,
                          const QDate& today) {
    const TableSettings settings =
        readTableSettings(settingsPath, QCoreApplication::applicationDirPath());
    MeasurementTable table;
    table.setDatabaseName(settings.databaseName);
    table.setTableName(settings.tableName);
    // Checked before open() so that a missing table is reported with the path that was looked for.
    if (!QFileInfo::exists(table.filePath()))
        refuse(ReportRunnerTexts::tr("テーブルのファイル「%1」がありません。")
                   .arg(QDir::toNativeSeparators(table.filePath())));
    // Made absolute against the working folder, so the comparison with the table's files and the
    // message both use the full path.
    const QString pdfPath = QFileInfo(request.pdfPath).absoluteFilePath();
    if (isTableOrCompanion(table.filePath(), pdfPath))
        refuse(ReportRunnerTexts::tr("ファイル「%1」は、記録を保存しているテーブルのファイルです。"
                                     "レポートの保存先には使えません。")
                   .arg(QDir::toNativeSeparators(pdfPath)));
    // A period starting today is still accepted; only a later first day is refused.
    if (request.from && *request.from > today)
        refuse(ReportRunnerTexts::tr("期間の初日 %1 は今日より後です。")
                   .arg(request.from->toString(kDateFormat)));
    table.open();
    if (!table.distinctNames().contains(request.name))
        refuse(ReportRunnerTexts::tr("「%1」の記録はテーブルにありません。").arg(request.name));

    const std::vector<Measurement> readings = table.readingsNewestFirst(request.name);
    report::TreatmentRecord treatment;
    treatment.medicines = medicationsOf(table, request.name);
    treatment.events = eventsOf(table, request.name);
    // Without a period asked for, a measurement week's days, as in the window.
    std::optional<PlannedPeriod> week;
    // Either date in the request rules the week out. Today enters as midnight, as the function
    // takes a date with a time.
    if (!request.from && !request.to)
        week = plannedPeriodOf(table, request.name, QDateTime(today, QTime(0, 0)),
                               readReminderSettings(settingsPath).times);
    report::DoctorReport report =
        report::makeDoctorReport(readings, request.name,
                                 week ? evaluation::SeriesPeriods::whole(week->period)
                                      : periodsFor(request, readings, today),
                                 evaluation::Method::Japanese, today, treatment);
    // The note speaks of the planned week, so it is added only when the evaluation covers exactly
    // those days.
    if (week && report.evaluation.period == week->period)
        report.periodNote = week->note;
    report::saveDoctorReportPdf(report, pdfPath);
}

} // namespace tolvi
