/*
 * Draws a trend chart onto a paint device by building a throwaway copy of it, laying that copy out
 * at 96 dpi and scaling the result onto the target. Printing passes through four functions, each
 * calling the next: the first creates the printer, the second sets up page and job, the third
 * opens the painter and the last draws. The chart passed in is only read. The page must be turned
 * before drawing starts, because the layout size is measured from the device.
 */
#include "chart_printer.h"

#include "pressure_chart.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tolvi {

namespace {

// The chart is laid out in screen pixels and scaled onto the device, so its fonts and lines
// keep the proportions they have in the window.
constexpr double kLayoutDpi = 96.0;

// Sets the orientation back in its destructor, so this also happens when drawing throws. It keeps
// a reference, so the printer must outlive it.
class OrientationRestorer {
public:
    explicit OrientationRestorer(QPrinter& printer)
        : printer_(printer)
        , saved_(printer.pageLayout().orientation()) {}
    ~OrientationRestorer() { printer_.setPageOrientation(saved_); }
    OrientationRestorer(const OrientationRestorer&) = delete;
    OrientationRestorer& operator=(const OrientationRestorer&) = delete;

private:
    QPrinter& printer_;
    QPageLayout::Orientation saved_;
};

} // namespace

void renderChart(const PressureChart& chart, QPainter& painter, const QRectF& target,
                 const QSizeF& layoutSize) {
    QGraphicsScene scene;
    // The scene takes ownership in addItem, so the copy is deleted with the scene on return.
    auto* copy = new PressureChart;
    // A band is built from whole layout pixels, which scaling would enlarge into visible steps: at
    // 600 dpi each one covers about six device pixels.
    copy->setCrowdedLinesAsBands(false);
    scene.addItem(copy);
    for (const Measure measure : {Measure::Systolic, Measure::Diastolic, Measure::Pulse})
        copy->setMeasureShown(measure, chart.isMeasureShown(measure));
    copy->setReferenceLinesShown(chart.referenceLinesShown());
    copy->setMedications(chart.medications());
    copy->setPoints(chart.points());

    copy->setGeometry(QRectF(QPointF(0, 0), layoutSize));
    // Fitting the date labels to the new size changes the bottom axis's ticks, which lay
    // themselves out on the next turn of the event loop; there is none before drawing.
    if (QGraphicsLayout* layout = copy->layout())
        layout->activate();
    // Without a fixed rectangle the scene would use the bounds of all its items, and anything
    // reaching past the chart would change the scale.
    scene.setSceneRect(copy->geometry());
    scene.render(&painter, target, scene.sceneRect(), Qt::KeepAspectRatio);
}

void drawChart(const PressureChart& chart, QPaintDevice& device) {
    // Device pixels become layout pixels through inches: 6000 pixels at 600 dpi are 10 inches, so
    // 960 layout pixels.
    const QSizeF layoutSize(device.width() * kLayoutDpi / device.logicalDpiX(),
                            device.height() * kLayoutDpi / device.logicalDpiY());
    QPainter painter;
    if (!painter.begin(&device))
        throw PrintError(QCoreApplication::translate(
                             "Chart", "グラフを印刷できません: 印刷を開始できませんでした")
                             .toStdString());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderChart(chart, painter, QRectF(0, 0, device.width(), device.height()), layoutSize);
    // Ended explicitly, since the painter's destructor would discard the result.
    if (!painter.end())
        throw PrintError(QCoreApplication::translate(
                             "Chart", "グラフを印刷できません: 印刷を終えられませんでした")
                             .toStdString());
}

void printChartLandscape(const PressureChart& chart, QPrinter& printer, const QString& jobName) {
    // Must be created before the orientation changes, as it saves the value it finds.
    const OrientationRestorer restorer(printer);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(jobName);
    drawChart(chart, printer);
    // The painter can begin and end normally although the job failed, so the printer's own state
    // is checked too.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        throw PrintError(
            QCoreApplication::translate(
                "Chart", "グラフを印刷できません: プリンタが印刷を受け付けませんでした")
                .toStdString());
}

void printChartOnDefaultPrinter(const PressureChart& chart, const QString& jobName) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw PrintError(
            QCoreApplication::translate(
                "Chart", "グラフを印刷できません: 通常使うプリンタが設定されていません")
                .toStdString());
    QPrinter printer(info, QPrinter::HighResolution);
    printChartLandscape(chart, printer, jobName);
}

} // namespace tolvi
