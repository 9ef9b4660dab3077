// MainWindow's commands for the doctor: the evaluation window, the chart's reference lines
// and the one-page report.
#include "application.h"
#include "editing/clock.h"
#include "evaluation_view/evaluation_window.h"
#include "main_window.h"
#include "report/doctor_report.h"
#include "report/report_output.h"
#include "report/report_page.h"
#include "store/table_files.h"
#include "store/treatment.h"
#include "ui/captions.h"
#include "ui/message_box.h"
#include "ui/named.h"
#include "views/pressure_chart.h"
#include "views/trend_chart.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tolvi {
namespace {

// The day the evaluation and the report go by: the program's clock, as for new readings.
QDate today() {
    return currentDateTime().date();
}

// Set up on first use; the folder chosen last is kept for the window's lifetime.
void prepareReportDialog(QFileDialog& dialog) {
    if (dialog.defaultSuffix() == u"pdf")
        return;
    dialog.setWindowTitle(MainWindow::tr("医師用レポートを保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(
        {MainWindow::tr("PDFファイル (*.pdf)"), MainWindow::tr("全てのファイル (*)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Where a user keeps documents; the home folder when there is no such folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(QDir(documents).exists() ? documents : QDir::homePath());
}

// "医師用レポート_<name>_<yyyyMMdd>.pdf", with the characters a path gives a meaning to (on
// any desktop) replaced, so a name never sends the file into another folder.
QString suggestedReportName(const QString& name, const QDate& day) {
    static const QRegularExpression pathCharacters(QStringLiteral("[/\\\\:*?\"<>|]"));
    QString fileName = name;
    fileName.replace(pathCharacters, QStringLiteral("_"));
    return MainWindow::tr("医師用レポート_%1_%2.pdf")
        .arg(fileName, day.toString(QStringLiteral("yyyyMMdd")));
}

} // namespace

void MainWindow::showEvaluation() {
    if (!evaluationWindow_) {
        evaluationWindow_ = named(new EvaluationWindow(this, today), "evaluationWindow");
        presetEvaluationPeriod(*evaluationWindow_);
        // After the main window's own views: the person shown is settled by then.
        connect(&notifier_, &ChangeNotifier::tableChanged, evaluationWindow_,
                [this] { runHandler([this] { evaluationWindow_->follow(currentName_); }); });
    }
    // Chosen again while open on the person: the period the user set stays.
    if (evaluationWindow_->isVisible() && evaluationWindow_->person() == currentName_) {
        evaluationWindow_->raise();
        evaluationWindow_->activateWindow();
        return;
    }
    evaluationWindow_->showFor(table_, currentName_);
}

void MainWindow::showReferenceLines(bool shown) {
    referenceLinesAction_->setChecked(shown);
    chart_->pressureChart()->setReferenceLinesShown(shown);
}

report::DoctorReport MainWindow::currentDoctorReport() const {
    const QDate printedOn = today();
    report::DoctorReport made;
    if (evaluationWindow_ && evaluationWindow_->isVisible() &&
        evaluationWindow_->person() == currentName_) {
        made = report::makeDoctorReport(
            evaluationWindow_->readings(), currentName_, evaluationWindow_->periods(),
            evaluationWindow_->method(), printedOn,
            {evaluationWindow_->medicines(), evaluationWindow_->events(),
             evaluationWindow_->chosenChange()});
    } else {
        // A measurement week's days when the person has one.
        const std::vector<Measurement> readings = table_.readingsNewestFirst(currentName_);
        const std::optional<evaluation::Period> week = planPeriodOf(currentName_);
        made = report::makeDoctorReport(
            readings, currentName_,
            week ? evaluation::SeriesPeriods::whole(*week)
                 : evaluation::defaultPeriods(readings, printedOn),
            evaluation::Method::Japanese, printedOn,
            {medicationsOf(table_, currentName_), eventsOf(table_, currentName_), std::nullopt});
    }
    made.periodNote = planNoteOf(currentName_, made.evaluation.period);
    return made;
}

void MainWindow::saveDoctorReport() {
    prepareReportDialog(*reportDialog_);
    reportDialog_->selectFile(suggestedReportName(currentName_, today()));
    if (reportDialog_->exec() != QDialog::Accepted)
        return;
    const QString path = reportDialog_->selectedFiles().value(0);
    if (isTableOrCompanion(table_.filePath(), path)) {
        showMessageBox(this, errorCaption(),
                       tr("ファイル「%1」は、記録を保存しているテーブルのファイルです。"
                          "レポートの保存先には使えません。")
                           .arg(QDir::toNativeSeparators(path)));
        return;
    }
    try {
        report::saveDoctorReportPdf(currentDoctorReport(), path);
        showMessageBox(
            this, tr("医師用レポート"),
            tr("医師用レポートを「%1」に保存しました。").arg(QDir::toNativeSeparators(path)));
    } catch (const report::ReportError& e) {
        showMessageBox(this, errorCaption(), QString::fromUtf8(e.what()));
    }
}

// No printer, or one that refuses the job, is a failure for the exception box, as for the
// chart.
void MainWindow::printDoctorReport() {
    report::printDoctorReportOnDefaultPrinter(currentDoctorReport());
}

} // namespace tolvi
