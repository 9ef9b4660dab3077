/*
 * Sends a finished DoctorReport to a PDF file or a printer, both as A4 portrait drawn by
 * drawDoctorReport. Each path sets its page layout before drawing, because the page is scaled to
 * the device's size at that moment. Failures surface as ReportError with a translated message for
 * the user.
 */
#include "report_output.h"

#include "doctor_report.h"
#include "report_page.h"
#include "store/saved_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace tolvi::report {

namespace {

class ReportOutputTexts {
    Q_DECLARE_TR_FUNCTIONS(DoctorReport)
};

constexpr double kMarginMillimetres = 15.0;
constexpr int kPdfResolution = 600;

QPageLayout a4Portrait() {
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter);
}

QString jobName() {
    return ReportOutputTexts::tr("医師用レポート");
}

// Shows only the file name, not its folder. Both values go into a single arg() call, so a "%1"
// within the file name is not taken for a placeholder.
[[noreturn]] void cannotSave(const QString& path, const QString& reason) {
    throw ReportError(ReportOutputTexts::tr("医師用レポートを保存できません: %1\n%2")
                          .arg(QFileInfo(path).fileName(), reason)
                          .toStdString());
}

// Puts the layout back in its destructor, which also runs when drawing throws. Copying is
// disabled, since a copy would restore the printer a second time.
class PageLayoutRestorer {
public:
    explicit PageLayoutRestorer(QPrinter& printer)
        : printer_(printer)
        , saved_(printer.pageLayout()) {}
    ~PageLayoutRestorer() { printer_.setPageLayout(saved_); }
    PageLayoutRestorer(const PageLayoutRestorer&) = delete;
    PageLayoutRestorer& operator=(const PageLayoutRestorer&) = delete;

private:
    QPrinter& printer_;
    QPageLayout saved_;
};

} // namespace

void saveDoctorReportPdf(const DoctorReport& report, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotSave(path, file.errorString());
    {
        // The block ends the writer's life before the file is committed. If drawing throws, the
        // QSaveFile is destroyed uncommitted and an existing file at the path stays as it was.
        QPdfWriter writer(&file);
        writer.setPageLayout(a4Portrait());
        writer.setResolution(kPdfResolution);
        writer.setTitle(jobName());
        writer.setCreator(QCoreApplication::applicationName());
        drawDoctorReport(report, writer);
    }
    if (const QString why = commitWhenOnDisk(file); !why.isEmpty())
        cannotSave(path, why);
}

void printDoctorReport(const DoctorReport& report, QPrinter& printer) {
    const PageLayoutRestorer restorer(printer);
    printer.setPageLayout(a4Portrait());
    printer.setDocName(jobName());
    drawDoctorReport(report, printer);
    // The state is read after drawing, as a job can fail or be cancelled while the page is being
    // sent.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        throw ReportError(
            ReportOutputTexts::tr(
                "医師用レポートを印刷できません: プリンタが印刷を受け付けませんでした")
                .toStdString());
}

void printDoctorReportOnDefaultPrinter(const DoctorReport& report) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw ReportError(
            ReportOutputTexts::tr(
                "医師用レポートを印刷できません: 通常使うプリンタが設定されていません")
                .toStdString());
    // The page is scaled to the device, so the resolution affects sharpness and not the layout.
    QPrinter printer(info, QPrinter::HighResolution);
    printDoctorReport(report, printer);
}

} // namespace tolvi::report
