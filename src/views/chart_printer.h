#pragma once

#include <QString>
#include <stdexcept>

class QPaintDevice;
class QPainter;
class QPrinter;
class QRectF;
class QSizeF;

namespace tolvi {

class PressureChart;

// Printing the chart failed: no printer, or the printer refused the job.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Draws the chart onto the whole of the device, laid out afresh for the device's size and
// resolution, with the chart's points and shown measures. Drawing to a QPrinter starts and
// ends one print job. Throws PrintError when the device cannot be painted on.
void drawChart(const PressureChart& chart, QPaintDevice& device);

// Draws the chart into `target` with an active painter, laid out as in a window of
// layoutSize pixels and scaled to fill the target, with the chart's points, shown measures
// and reference lines.
void renderChart(const PressureChart& chart, QPainter& painter, const QRectF& target,
                 const QSizeF& layoutSize);

// Prints the chart as one landscape page in a job named jobName. The printer's orientation
// is set back to what it was afterwards, also when printing fails.
void printChartLandscape(const PressureChart& chart, QPrinter& printer, const QString& jobName);

// printChartLandscape on the system's default printer; throws PrintError when there is none.
void printChartOnDefaultPrinter(const PressureChart& chart, const QString& jobName);

} // namespace tolvi
