#pragma once

#include "evaluation/home_bp_evaluation.h"
#include "evaluation/monthly_means.h"
#include "store/measurement.h"
#include "store/treatment.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QFont;
class QPainter;
class QRectF;

namespace tolvi::report {

// The report's chart keeps mornings and evenings apart: four lines of pressures by day.
// The pulse is left out: it is in mmHg's way on one axis, and a second axis on a page read
// in black and white invites reading pulses against the pressure thresholds; the tables
// give it.
enum class ChartLine { MorningSystolic, MorningDiastolic, EveningSystolic, EveningDiastolic };
inline constexpr int kChartLineCount = 4;

constexpr int lineIndex(ChartLine line) {
    return static_cast<int>(line);
}
constexpr bool isMorning(ChartLine line) {
    return line == ChartLine::MorningSystolic || line == ChartLine::MorningDiastolic;
}
constexpr bool isSystolic(ChartLine line) {
    return line == ChartLine::MorningSystolic || line == ChartLine::EveningSystolic;
}

// A value axis in whole mmHg from min to max, with a tick every step.
struct ValueAxis {
    int min = 0;
    int max = 0;
    int step = 10;

    friend bool operator==(const ValueAxis&, const ValueAxis&) = default;
};

// A medicine's days within the span, drawn as a band above the plot.
struct ChartBand {
    evaluation::Period days;
    QString label;
    friend bool operator==(const ChartBand&, const ChartBand&) = default;
};

// An event's day, drawn as a numbered mark; the page lists the numbers.
struct ChartMark {
    QDate day;
    int number = 0;
    QString text;
    friend bool operator==(const ChartMark&, const ChartMark&) = default;
};

// The chart's contents. x is the day counted from the span's first day (0 to days - 1), y
// the value in mmHg.
struct ReportChart {
    evaluation::Period span;
    // The evaluated days within the span, shaded; none when the span holds none of them.
    std::optional<evaluation::Period> evaluated;
    // Each line's points in ascending days; a value of 0 (not measured) gives no point.
    std::array<QList<QPointF>, kChartLineCount> lines;
    // Each line's mean over the evaluated days as the evaluation gives it; none for a series
    // without readings there.
    std::array<std::optional<double>, kChartLineCount> means;
    // The days each mean is over (the series' own days within the span), drawn as long.
    std::array<std::optional<evaluation::Period>, kChartLineCount> meanDays;
    ValueAxis axis;
    std::vector<ChartBand> bands;
    std::vector<ChartMark> marks;
    // Points this many days apart or nearer are joined; farther ones break the line.
    double joinedWithin = 1.0;
    // The axis below names months (the long view) rather than days.
    bool monthLabels = false;

    int dayCount() const { return span.dayCount(); }
};

// The chart of the person's readings (any order) over the span, with the evaluation's
// period shaded and its means. The axis takes in every point, every mean and the reference
// lines of the home threshold and the target.
ReportChart reportChart(const std::vector<Measurement>& readings, const evaluation::Period& span,
                        const evaluation::Evaluation& evaluation);

// The months' means over the months' days: each mean a point at the middle of its month,
// neighbouring months joined; the medicines and events as for reportChart.
ReportChart longViewChart(const std::vector<evaluation::MonthlyMeans>& months);

// Adds the medicines taken within the chart's span as bands and the events within it as
// marks numbered from 1 in order of day.
void addTreatment(ReportChart& chart, const std::vector<Medication>& medicines,
                  const std::vector<HealthEvent>& events);

// The events' marks in words, "出来事 1: 2025/01/10 受診  2: ..."; empty without marks.
QString marksText(const ReportChart& chart);

// The unbroken stretches of a line: points on neighbouring days are joined, a day without a
// value breaks the line. A lone point is a stretch of its own.
QList<QList<QPointF>> runsOf(const QList<QPointF>& points, double joinedWithin = 1.0);

// Tops for labels `height` high that want to sit with their tops at `wanted` (ascending),
// moved apart as little as needed so that none overlaps the next; the order is kept.
QList<double> spreadLabels(const QList<double>& wanted, double height);

// The days whose date is written under the axis: every `stride`-th counted back from the
// last, so the last day is always labelled. Ascending.
QList<int> labelledDays(int dayCount, int stride);

// Draws the chart into box: the legend on top, the value axis in mmHg on the left, the
// reference lines labelled on the right, the dates below. Black-and-white legible: mornings
// with filled circles, evenings with open squares.
void drawReportChart(QPainter& painter, const QRectF& box, const ReportChart& chart,
                     const QFont& font);

} // namespace tolvi::report
