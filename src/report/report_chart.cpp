/*
 * Turns readings or monthly means into a ReportChart of plain values, then paints that chart with
 * QPainter. The builders set the span first, then place points by day offset from its first day,
 * and fit the value axis last, because it depends on the points and means. addTreatment works on a
 * chart whose span is already set. Drawing goes through a ChartGeometry that maps day and mmHg to
 * page coordinates; sizes come from the font's height, so the chart scales with the font. The
 * legend is drawn first because its height decides where the plot begins, and the pressure lines
 * last so that they lie on top.
 */
#include "report_chart.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>

namespace tolvi::report {

namespace {

// Gives the free functions here a tr() whose translation context is "DoctorReport". The
// translations are looked up under that name, so changing it would leave these texts untranslated.
class ReportChartTexts {
    Q_DECLARE_TR_FUNCTIONS(DoctorReport)
};

using evaluation::kHomeHypertension;
using evaluation::kTarget;

// The order in which the lines are built and painted. The evening lines follow the morning line of
// the same pressure, so where both fall on one spot the evening's square is painted over the
// morning's circle.
constexpr std::array<ChartLine, kChartLineCount> kLines{
    ChartLine::MorningSystolic, ChartLine::MorningDiastolic, ChartLine::EveningSystolic,
    ChartLine::EveningDiastolic};

const QColor kSystolicColour(200, 0, 0);
const QColor kDiastolicColour(0, 0, 200);
const QColor kSystolicMeanColour(240, 170, 170);
const QColor kDiastolicMeanColour(170, 170, 240);
const QColor kShadeColour(228, 228, 228);
const QColor kGridColour(215, 215, 215);
const QColor kReferenceColour(70, 70, 70);
const QColor kBandColour(205, 230, 205);
const QColor kBandEdgeColour(60, 120, 60);
const QColor kMarkColour(120, 60, 0);

QColor lineColour(ChartLine line) {
    return isSystolic(line) ? kSystolicColour : kDiastolicColour;
}

QColor meanColour(ChartLine line) {
    return isSystolic(line) ? kSystolicMeanColour : kDiastolicMeanColour;
}

int valueOf(const Measurement& reading, ChartLine line) {
    return isSystolic(line) ? reading.systolic : reading.diastolic;
}

// Passing on "no values" as an empty optional keeps a mean that does not exist from being drawn or
// from stretching the axis. The figures hold tenths of mmHg: 1284 becomes 128.4.
std::optional<double> meanOf(const evaluation::MeasureFigures& figures) {
    if (!figures.hasValues())
        return std::nullopt;
    return figures.meanTenths / 10.0;
}

// The axis: whole tens around everything drawn, a tick every 10 mmHg, or every 20 when
// that would give more than a dozen ticks.
ValueAxis axisFor(const ReportChart& chart) {
    // Starting from the lowest and highest reference lines keeps those in view even when the chart
    // has no points, and keeps max above min, which ChartGeometry::y divides by.
    double low = kTarget.diastolic;
    double high = kHomeHypertension.systolic;
    for (const QList<QPointF>& line : chart.lines)
        for (const QPointF& point : line) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    for (const std::optional<double>& mean : chart.means)
        if (mean) {
            low = std::min(low, *mean);
            high = std::max(high, *mean);
        }
    ValueAxis axis;
    // The 5 mmHg of room keeps a point off the frame. With low 75 and high 183 the axis runs from
    // floor(7.0) * 10 = 70 to ceil(18.8) * 10 = 190.
    axis.min = static_cast<int>(std::floor((low - 5) / 10.0)) * 10;
    axis.max = static_cast<int>(std::ceil((high + 5) / 10.0)) * 10;
    // 70 to 190 is 12 steps and stays at 10; with a high of 186 the top becomes 200, 13 steps, and
    // the step goes to 20.
    axis.step = (axis.max - axis.min) / 10 > 12 ? 20 : 10;
    if (axis.step == 20) {
        // Both ends move outwards to multiples of 20, so that stepping from min lands exactly on
        // max: 70 to 200 becomes 60 to 200, with ticks at 60, 80 and so on up to 200.
        axis.min = static_cast<int>(std::floor(axis.min / 20.0)) * 20;
        axis.max = static_cast<int>(std::ceil(axis.max / 20.0)) * 20;
    }
    return axis;
}

// Where the chart's parts go inside its box.
struct ChartGeometry {
    QRectF plot;
    double dayWidth = 0.0;
    const ReportChart* chart = nullptr;

    // A day is a column dayWidth wide and its point sits in the middle. Passing index - 0.5
    // therefore gives the column's left edge and index + 0.5 its right edge, which is how shades,
    // bands and mean lines cover whole days.
    double x(double day) const { return plot.left() + (day + 0.5) * dayWidth; }
    // Page y grows downwards, so the value's share of the axis is taken off the bottom: on an axis
    // of 60 to 160, 110 lies halfway up. Needs axis.max above axis.min, as axisFor gives.
    double y(double value) const {
        const ValueAxis& axis = chart->axis;
        return plot.bottom() - (value - axis.min) / (axis.max - axis.min) * plot.height();
    }
    QPointF at(const QPointF& point) const { return {x(point.x()), y(point.y())}; }
    // Negative for a day before the span. Callers pass days already cut to the span, or draw under
    // a clip.
    double dayIndex(const QDate& day) const {
        return static_cast<double>(chart->span.first.daysTo(day));
    }
};

void drawMarker(QPainter& painter, const QPointF& centre, ChartLine line, double size) {
    painter.setPen(QPen(lineColour(line), size * 0.25));
    if (isMorning(line)) {
        painter.setBrush(lineColour(line));
        painter.drawEllipse(centre, size * 0.55, size * 0.55);
    } else {
        // The white fill hides the line running beneath, so the square reads as open.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(centre.x() - size * 0.5, centre.y() - size * 0.5, size, size));
    }
    // QPainter::drawPath fills with the current brush, so a brush left set here would fill the
    // area under the next line drawn by drawLines.
    painter.setBrush(Qt::NoBrush);
}

QPen referencePen(Qt::PenStyle style, double width) {
    QPen pen(kReferenceColour, width, style);
    // Qt's default square cap lengthens each dash and dot by a pen's width, which would narrow the
    // gaps and make the dashed threshold and the dotted target harder to tell apart.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// One legend entry: a sample drawn by `sample` in a box of the given width, then the text.
struct LegendEntry {
    QString text;
    std::function<void(QPainter&, const QRectF&)> sample;
};

// Builds the entries to match what the chart holds: the period, its mean, the medicines and the
// events appear only when there is something of that kind to explain. The samples run after this
// function has returned, so they capture their values by copy; capturing by reference would leave
// them dangling.
QList<LegendEntry> legendEntries(const ReportChart& chart, double unit) {
    const auto line = [unit](QColor colour, double width, Qt::PenStyle style) {
        return [=](QPainter& painter, const QRectF& box) {
            QPen pen(colour, width * unit, style);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(box.left(), box.center().y()),
                             QPointF(box.right(), box.center().y()));
        };
    };
    const auto marked = [unit](ChartLine chartLine) {
        return [=](QPainter& painter, const QRectF& box) {
            painter.setPen(QPen(Qt::black, 1.5 * unit));
            painter.drawLine(QPointF(box.left(), box.center().y()),
                             QPointF(box.right(), box.center().y()));
            drawMarker(painter, box.center(), chartLine, 6 * unit);
        };
    };
    // Both conditions are needed for the "monthly mean" wording: a long chart of daily readings
    // can have months under its axis while its points are still single days, which joinedWithin at
    // 1.0 tells apart.
    QList<LegendEntry> entries{
        {chart.monthLabels && chart.joinedWithin > 1.0 ? ReportChartTexts::tr("朝(月平均)")
                                                       : ReportChartTexts::tr("朝"),
         marked(ChartLine::MorningSystolic)},
        {chart.monthLabels && chart.joinedWithin > 1.0 ? ReportChartTexts::tr("夜(月平均)")
                                                       : ReportChartTexts::tr("夜"),
         marked(ChartLine::EveningSystolic)},
        {ReportChartTexts::tr("最高血圧"), line(kSystolicColour, 1.5, Qt::SolidLine)},
        {ReportChartTexts::tr("最低血圧"), line(kDiastolicColour, 1.5, Qt::SolidLine)}};
    if (chart.evaluated)
        entries << LegendEntry{ReportChartTexts::tr("評価期間の平均"),
                               line(kSystolicMeanColour, 4, Qt::SolidLine)};
    entries << QList<LegendEntry>{
        {ReportChartTexts::tr("家庭高血圧の基準 %1/%2")
             .arg(kHomeHypertension.systolic)
             .arg(kHomeHypertension.diastolic),
         line(kReferenceColour, 1.2, Qt::DashLine)},
        {ReportChartTexts::tr("降圧目標 %1/%2").arg(kTarget.systolic).arg(kTarget.diastolic),
         line(kReferenceColour, 1.2, Qt::DotLine)},
    };
    if (chart.evaluated)
        entries << LegendEntry{
            ReportChartTexts::tr("評価期間"), [](QPainter& painter, const QRectF& box) {
                painter.fillRect(box.adjusted(0, box.height() * 0.15, 0, -box.height() * 0.15),
                                 kShadeColour);
            }};
    if (!chart.bands.empty())
        entries << LegendEntry{
            ReportChartTexts::tr("服薬の期間"), [](QPainter& painter, const QRectF& box) {
                const QRectF bar = box.adjusted(0, box.height() * 0.2, 0, -box.height() * 0.2);
                painter.fillRect(bar, kBandColour);
                painter.setPen(kBandEdgeColour);
                painter.drawRect(bar);
            }};
    if (!chart.marks.empty())
        entries << LegendEntry{ReportChartTexts::tr("出来事(番号は下の一覧)"),
                               [unit](QPainter& painter, const QRectF& box) {
                                   painter.setPen(QPen(kMarkColour, 1.5 * unit, Qt::DashLine));
                                   painter.drawLine(QPointF(box.center().x(), box.top()),
                                                    QPointF(box.center().x(), box.bottom()));
                               }};
    return entries;
}

// Draws the legend in rows from the top of box; returns the height used.
double drawLegend(QPainter& painter, const QRectF& box, const ReportChart& chart,
                  const QFontMetricsF& metrics) {
    // Pen widths in the legend are given for a font 10 high and scaled from there, so a font 20
    // high doubles them.
    const double unit = metrics.height() / 10.0;
    const double sampleWidth = metrics.height() * 1.8;
    const double gap = metrics.height() * 0.4;
    const double rowHeight = metrics.height() * 1.3;
    double x = box.left();
    double y = box.top();
    for (const LegendEntry& entry : legendEntries(chart, unit)) {
        const double width = sampleWidth + gap + metrics.horizontalAdvance(entry.text);
        // An entry at the start of a row stays there even if it is wider than the box; moving it
        // down would not make it fit and would leave an empty row.
        if (x > box.left() && x + width > box.right()) {
            x = box.left();
            y += rowHeight;
        }
        // A sample changes pen and brush freely; saving around it keeps those changes out of the
        // text and the next entry.
        painter.save();
        entry.sample(painter, QRectF(x, y, sampleWidth, rowHeight));
        painter.restore();
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + sampleWidth + gap, y, width, rowHeight), Qt::AlignVCenter,
                         entry.text);
        x += width + gap * 3;
    }
    // y is the top of the last row, so its height is added; the result is the full height
    // drawReportChart must leave free.
    return y + rowHeight - box.top();
}

// Under a chart of months: a tick where each month begins and its number under its middle,
// with the year where there is room.
void drawMonthLabels(QPainter& painter, const ChartGeometry& at, const QFontMetricsF& metrics,
                     double tick) {
    // The loop walks from the first of the month the span begins in, which may lie before the
    // span, so both ends are cut to it. For 15 January to 10 March the three stretches are 15 to
    // 31 January, all of February, and 1 to 10 March, each labelled under the middle of its
    // visible part.
    const evaluation::Period& span = at.chart->span;
    const QString longFormat = QStringLiteral("yyyy/MM");
    const double widest = metrics.horizontalAdvance(QStringLiteral("0000/00")) * 1.15;
    for (QDate month(span.first.year(), span.first.month(), 1); month <= span.last;
         month = month.addMonths(1)) {
        const QDate from = std::max(month, span.first);
        const QDate to = std::min(month.addMonths(1).addDays(-1), span.last);
        const double left = at.x(at.dayIndex(from) - 0.5);
        const double right = at.x(at.dayIndex(to) + 0.5);
        painter.drawLine(QPointF(left, at.plot.bottom()), QPointF(left, at.plot.bottom() + tick));
        // The year where there is room for it.
        const bool withYear = right - left >= widest;
        const QString label = month.toString(withYear ? longFormat : QStringLiteral("MM"));
        // On a chart of daily points a label wider than its month's stretch is dropped, so a few
        // days at the edge of the span do not print into the neighbouring month. On a chart of
        // monthly means the label is written regardless, since each point there stands for a
        // month.
        if (metrics.horizontalAdvance(label) * 1.1 <= right - left || at.chart->joinedWithin > 1.0)
            painter.drawText(QRectF((left + right) / 2 - widest, at.plot.bottom() + tick,
                                    widest * 2, metrics.height() * 1.3),
                             Qt::AlignHCenter | Qt::AlignVCenter, label);
    }
}

void drawGridAndAxis(QPainter& painter, const ChartGeometry& at, const QFontMetricsF& metrics) {
    const ValueAxis& axis = at.chart->axis;
    for (int value = axis.min; value <= axis.max; value += axis.step) {
        const double y = at.y(value);
        painter.setPen(QPen(kGridColour, metrics.height() * 0.05));
        painter.drawLine(QPointF(at.plot.left(), y), QPointF(at.plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(at.plot.left() - metrics.height() * 4, y - metrics.height(),
                                metrics.height() * 3.7, metrics.height() * 2),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
    }
    painter.drawText(QRectF(at.plot.left() - metrics.height() * 4,
                            at.plot.top() - metrics.height() * 1.6, metrics.height() * 6,
                            metrics.height() * 1.2),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("mmHg"));

    painter.setPen(QPen(Qt::black, metrics.height() * 0.08));
    painter.drawRect(at.plot);
    const int days = at.chart->dayCount();
    const double tick = metrics.height() * 0.3;
    if (!at.chart->monthLabels)
        for (int day = 0; day < days; ++day)
            painter.drawLine(QPointF(at.x(day), at.plot.bottom()),
                             QPointF(at.x(day), at.plot.bottom() + tick));
    if (at.chart->monthLabels) {
        drawMonthLabels(painter, at, metrics, tick);
        return;
    }
    // The 1.3 leaves space between dates. If a padded label is 39 wide and a day 15, 39 / 15 = 2.6
    // rounds up to a date on every third day; wide days give a stride of 1.
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("00/00")) * 1.3;
    const int stride = std::max(1, static_cast<int>(std::ceil(labelWidth / at.dayWidth)));
    for (const int day : labelledDays(days, stride))
        painter.drawText(QRectF(at.x(day) - labelWidth, at.plot.bottom() + tick, labelWidth * 2,
                                metrics.height() * 1.3),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         at.chart->span.first.addDays(day).toString(QStringLiteral("MM/dd")));
}

// The reference lines and the means, with their labels spread in the right margin.
void drawLevels(QPainter& painter, const ChartGeometry& at, const QFontMetricsF& metrics,
                double labelWidth) {
    struct Level {
        double value;
        QString label;
        QColor colour;
    };
    // Reference lines are drawn at once, while their labels are collected together with those of
    // the means, because labels from both can collide in the margin and have to be spread in one
    // go. The mean lines themselves are drawn by drawMeans.
    QList<Level> levels;
    const double width = metrics.height() * 0.12;
    const auto reference = [&](int value, Qt::PenStyle style) {
        painter.setPen(referencePen(style, width));
        painter.drawLine(QPointF(at.plot.left(), at.y(value)),
                         QPointF(at.plot.right(), at.y(value)));
        levels << Level{double(value), QString::number(value), kReferenceColour};
    };
    reference(kHomeHypertension.systolic, Qt::DashLine);
    reference(kHomeHypertension.diastolic, Qt::DashLine);
    reference(kTarget.systolic, Qt::DotLine);
    reference(kTarget.diastolic, Qt::DotLine);

    for (const ChartLine line : kLines) {
        const std::optional<double>& mean = at.chart->means[lineIndex(line)];
        if (!mean || !at.chart->evaluated)
            continue;
        levels << Level{
            *mean,
            (isMorning(line) ? ReportChartTexts::tr("朝 %1") : ReportChartTexts::tr("夜 %1"))
                .arg(*mean, 0, 'f', 1),
            lineColour(line)};
    }

    // Highest value first means ascending y on the page, the order spreadLabels needs. It returns
    // one top per wanted top in the same order, so tops[i] belongs to levels[i].
    std::sort(levels.begin(), levels.end(),
              [](const Level& a, const Level& b) { return a.value > b.value; });
    const double height = metrics.height() * 1.05;
    QList<double> wanted;
    // A label is centred on its level, so its wanted top is half a label above the line.
    for (const Level& level : levels)
        wanted << at.y(level.value) - height / 2;
    const QList<double> tops = spreadLabels(wanted, height);
    for (int i = 0; i < levels.size(); ++i) {
        painter.setPen(levels[i].colour);
        painter.drawText(
            QRectF(at.plot.right() + metrics.height() * 0.4, tops[i], labelWidth, height),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, levels[i].label);
    }
}

// Draws each mean as a broad pale stroke across the days its series was evaluated over. Mornings
// and evenings can cover different days, so their strokes may differ in length. The value is the
// mean of the whole evaluation even where the stroke is cut to the span.
void drawMeans(QPainter& painter, const ChartGeometry& at, const QFontMetricsF& metrics) {
    for (const ChartLine line : kLines) {
        const std::optional<double>& mean = at.chart->means[lineIndex(line)];
        const std::optional<evaluation::Period>& days = at.chart->meanDays[lineIndex(line)];
        if (!mean || !days)
            continue;
        const double from = at.x(at.dayIndex(days->first) - 0.5);
        const double to = at.x(at.dayIndex(days->last) + 0.5);
        QPen pen(meanColour(line), metrics.height() * 0.35);
        // A flat cap ends the stroke exactly at the day's edge; at this width a square cap would
        // reach visibly into the neighbouring day.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(from, at.y(*mean)), QPointF(to, at.y(*mean)));
    }
}

void drawLines(QPainter& painter, const ChartGeometry& at, const QFontMetricsF& metrics) {
    // A point a month stands for keeps its full size.
    const double marker = at.chart->joinedWithin > 1.0
                              ? metrics.height() * 0.5
                              : std::min(metrics.height() * 0.55, at.dayWidth * 0.6);
    for (const ChartLine line : kLines) {
        const QList<QPointF>& points = at.chart->lines[lineIndex(line)];
        QPen pen(lineColour(line), metrics.height() * (isMorning(line) ? 0.12 : 0.08));
        pen.setJoinStyle(Qt::RoundJoin);
        // A run holds at least one point, so first() is valid. A run of one point gives a path
        // without a segment, and just its marker shows. The markers follow after the runs so that
        // they lie over the lines.
        for (const QList<QPointF>& run : runsOf(points, at.chart->joinedWithin)) {
            QPainterPath path(at.at(run.first()));
            for (qsizetype i = 1; i < run.size(); ++i)
                path.lineTo(at.at(run[i]));
            painter.setPen(pen);
            painter.drawPath(path);
        }
        for (const QPointF& point : points)
            drawMarker(painter, at.at(point), line, marker);
    }
}

// Used both to reserve the space above the plot and to place the bands in it; the two must agree
// or the bands would run into the legend or the plot.
double bandRowHeight(const QFontMetricsF& metrics) {
    return metrics.height() * 1.25;
}

// The medicines' bands, one row each above the plot, each with its name at its start (or
// at the plot's left when it began before the span).
void drawBands(QPainter& painter, const ChartGeometry& at, const QFontMetricsF& metrics) {
    const double rowHeight = bandRowHeight(metrics);
    // Starts as many rows above the plot as there are bands, so the last row ends at the plot's
    // top edge.
    double y = at.plot.top() - rowHeight * static_cast<double>(at.chart->bands.size());
    for (const ChartBand& band : at.chart->bands) {
        const double left = at.x(at.dayIndex(band.days.first) - 0.5);
        const double right = at.x(at.dayIndex(band.days.last) + 0.5);
        const QRectF bar(left, y + rowHeight * 0.1, std::max(right - left, 1.0), rowHeight * 0.8);
        painter.fillRect(bar, kBandColour);
        painter.setPen(QPen(kBandEdgeColour, metrics.height() * 0.05));
        painter.drawRect(bar);
        // The name runs past a short band rather than being cut; it stays inside the plot's
        // width.
        const double textLeft = std::min(left + metrics.height() * 0.3,
                                         at.plot.right() - metrics.horizontalAdvance(band.label));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(std::max(at.plot.left(), textLeft), y, at.plot.width(), rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, band.label);
        // The band's days also shade the plot faintly, so that readings read against them.
        QColor faint = kBandColour;
        // Translucent, so the grey of the evaluated period shows through; where two medicines
        // overlap the tint is deeper.
        faint.setAlpha(70);
        painter.fillRect(QRectF(left, at.plot.top(), right - left, at.plot.height()), faint);
        y += rowHeight;
    }
}

void drawMarks(QPainter& painter, const ChartGeometry& at, const QFontMetricsF& metrics) {
    for (const ChartMark& mark : at.chart->marks) {
        const double x = at.x(at.dayIndex(mark.day));
        painter.setPen(QPen(kMarkColour, metrics.height() * 0.08, Qt::DashLine));
        painter.drawLine(QPointF(x, at.plot.top()), QPointF(x, at.plot.bottom()));
        const QString number = QString::number(mark.number);
        const double width = metrics.horizontalAdvance(number) + metrics.height() * 0.4;
        const QRectF box(x - width / 2, at.plot.top(), width, metrics.height() * 1.1);
        // The white fill keeps the number readable over the grid, the means and its own dashed
        // line, which runs through the box.
        painter.fillRect(box, Qt::white);
        painter.setPen(QPen(kMarkColour, metrics.height() * 0.06));
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, number);
    }
}

} // namespace

// Expects the months in ascending order, each dated on its first day: the span is taken from the
// first and last entries, and the points are not sorted afterwards. Without months the chart stays
// as constructed, with no axis fitted. No evaluated period or means are set, so neither is drawn.
ReportChart longViewChart(const std::vector<evaluation::MonthlyMeans>& months) {
    ReportChart chart;
    if (months.empty())
        return chart;
    chart.span = {months.front().month, months.back().month.addMonths(1).addDays(-1)};
    chart.monthLabels = true;
    // Neighbouring months' middles lie at most 31 days apart; a month without readings
    // breaks the line.
    chart.joinedWithin = 31.5;
    for (const evaluation::MonthlyMeans& month : months) {
        // Offset of the month's first day plus half the distance to its last. With January 2025
        // first, January is at 15 and February at 31 + 13.5 = 44.5.
        const double middle = static_cast<double>(chart.span.first.daysTo(month.month)) +
                              (month.month.daysInMonth() - 1) / 2.0;
        for (const ChartLine line : kLines) {
            const evaluation::SeriesFigures& series =
                isMorning(line) ? month.morning : month.evening;
            const evaluation::MeasureFigures& figures =
                isSystolic(line) ? series.systolic : series.diastolic;
            // A month may have one series and lack the other; the missing one adds no point and so
            // breaks just its own line.
            if (figures.hasValues())
                chart.lines[lineIndex(line)] << QPointF(middle, figures.meanTenths / 10.0);
        }
    }
    chart.axis = axisFor(chart);
    return chart;
}

// Needs chart.span to be set. Bands and marks are appended, and the numbering starts at 1 on each
// call, so a second call on the same chart would repeat numbers. The value axis is not affected.
void addTreatment(ReportChart& chart, const std::vector<Medication>& medicines,
                  const std::vector<HealthEvent>& events) {
    for (const Medication& medicine : medicines) {
        if (!medicine.takenWithin(chart.span.first, chart.span.last))
            continue;
        // A medicine without an end is still being taken and runs to the span's last day; one
        // begun earlier starts at the span's first day.
        const QDate last =
            medicine.end ? std::min(*medicine.end, chart.span.last) : chart.span.last;
        chart.bands.push_back({{std::max(medicine.start, chart.span.first), last},
                               medicine.dose.isEmpty() ? medicine.drug
                                                       : ReportChartTexts::tr("%1 %2").arg(
                                                             medicine.drug, medicine.dose)});
    }
    std::vector<HealthEvent> within;
    for (const HealthEvent& event : events)
        if (chart.span.contains(event.day))
            within.push_back(event);
    // Stable, so events on the same day keep the order they came in and their numbers stay the
    // same from one drawing to the next.
    std::stable_sort(within.begin(), within.end(),
                     [](const HealthEvent& a, const HealthEvent& b) { return a.day < b.day; });
    int number = 0;
    for (const HealthEvent& event : within)
        chart.marks.push_back({event.day, ++number, event.text});
}

ReportChart reportChart(const std::vector<Measurement>& readings, const evaluation::Period& span,
                        const evaluation::Evaluation& evaluation) {
    ReportChart chart;
    chart.span = span;
    const evaluation::Period& period = evaluation.period;
    // The two periods overlap when each ends no earlier than the other begins; the shade is then
    // cut to the shared days. For a span of 1 to 28 March and a period of 25 February to 5 March,
    // that is 1 to 5 March.
    if (period.last >= span.first && period.first <= span.last)
        chart.evaluated = evaluation::Period{std::max(period.first, span.first),
                                             std::min(period.last, span.last)};

    for (const ChartLine line : kLines) {
        const TimeOfDay timeOfDay = isMorning(line) ? TimeOfDay::Morning : TimeOfDay::Evening;
        QList<QPointF>& points = chart.lines[lineIndex(line)];
        // The value is checked per line, so a reading with one pressure missing still gives a
        // point for the other. Two readings for the same morning or evening both give points, at
        // the same x.
        for (const Measurement& reading : readings) {
            const int value = valueOf(reading, line);
            // An impossible reading, left out of the evaluation, would also squeeze the
            // value axis around itself.
            if (reading.timeOfDay == timeOfDay && value > 0 && span.contains(reading.date) &&
                !evaluation::isImpossible(reading))
                points << QPointF(static_cast<double>(span.first.daysTo(reading.date)), value);
        }
        // Readings come in any order, while runsOf compares each point with the one before and
        // needs ascending x.
        std::sort(points.begin(), points.end(),
                  [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    }
    const auto within =
        [&span](const evaluation::Period& days) -> std::optional<evaluation::Period> {
        if (days.last < span.first || days.first > span.last)
            return std::nullopt;
        return evaluation::Period{std::max(days.first, span.first), std::min(days.last, span.last)};
    };
    for (const ChartLine line : kLines)
        chart.meanDays[lineIndex(line)] =
            within(isMorning(line) ? evaluation.periods.morning : evaluation.periods.evening);
    chart.means[lineIndex(ChartLine::MorningSystolic)] = meanOf(evaluation.morning.systolic);
    chart.means[lineIndex(ChartLine::MorningDiastolic)] = meanOf(evaluation.morning.diastolic);
    chart.means[lineIndex(ChartLine::EveningSystolic)] = meanOf(evaluation.evening.systolic);
    chart.means[lineIndex(ChartLine::EveningDiastolic)] = meanOf(evaluation.evening.diastolic);
    // Comes last, since it reads the points and means filled in above.
    chart.axis = axisFor(chart);
    return chart;
}

// Uses the numbers addTreatment gave, so the list agrees with the boxes in the plot.
QString marksText(const ReportChart& chart) {
    QStringList marks;
    for (const ChartMark& mark : chart.marks)
        marks << ReportChartTexts::tr("%1: %2 %3")
                     .arg(mark.number)
                     .arg(mark.day.toString(kDateFormat), mark.text);
    return marks.isEmpty() ? QString() : ReportChartTexts::tr("出来事 %1").arg(marks.join(u"  "));
}

// Starts a new run when the gap to the previous point exceeds joinedWithin. With 1.0, points on
// days 0, 1, 3 and 4 give two runs, {0, 1} and {3, 4}; points on the same day stay together. No
// run is empty, and no points give no runs.
QList<QList<QPointF>> runsOf(const QList<QPointF>& points, double joinedWithin) {
    QList<QList<QPointF>> runs;
    for (const QPointF& point : points) {
        if (runs.isEmpty() || point.x() - runs.last().last().x() > joinedWithin)
            runs.append(QList<QPointF>());
        runs.last() << point;
    }
    return runs;
}

QList<double> spreadLabels(const QList<double>& wanted, double height) {
    // Labels that would overlap form a block, placed where its labels want to be on average;
    // blocks that then overlap merge, until none do.
    struct Block {
        qsizetype first;
        qsizetype count;
        double top;
    };
    QList<Block> blocks;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        blocks.append({i, 1, wanted[i]});
        // A merged block may move up into the one before it, so the check repeats until the last
        // two no longer overlap. Earlier blocks were already apart, so looking at the last pair is
        // enough.
        while (blocks.size() > 1) {
            Block& previous = blocks[blocks.size() - 2];
            const Block& last = blocks.last();
            if (previous.top + previous.count * height <= last.top)
                break;
            const qsizetype count = previous.count + last.count;
            double sum = 0.0;
            for (qsizetype k = 0; k < count; ++k)
                sum += wanted[previous.first + k] - k * height;
            previous = {previous.first, count, sum / count};
            blocks.removeLast();
        }
    }
    QList<double> tops;
    for (const Block& block : blocks)
        for (qsizetype k = 0; k < block.count; ++k)
            tops << block.top + k * height;
    return tops;
}

// For 10 days and a stride of 4 this gives 1, 5, 9. A stride below 1 counts as 1, as the loop
// would otherwise not end; a count of 0 gives an empty list.
QList<int> labelledDays(int dayCount, int stride) {
    QList<int> days;
    for (int day = dayCount - 1; day >= 0; day -= std::max(1, stride))
        days.prepend(day);
    return days;
}

// Paints from back to front and leaves the painter's state as it was. The save and restore calls
// must stay paired, because the inner ones also lift the clip.
void drawReportChart(QPainter& painter, const QRectF& box, const ReportChart& chart,
                     const QFont& font) {
    painter.save();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double legendHeight = drawLegend(painter, box, chart, metrics);

    ChartGeometry at;
    at.chart = &chart;
    const double left = metrics.height() * 4.3;
    // The widest label of the right margin, measured in the language shown, so that no
    // label is cut.
    const double labelWidth =
        std::max({metrics.horizontalAdvance(ReportChartTexts::tr("朝 %1").arg(u"000.0")),
                  metrics.horizontalAdvance(ReportChartTexts::tr("夜 %1").arg(u"000.0")),
                  metrics.horizontalAdvance(QStringLiteral("000"))}) +
        metrics.averageCharWidth();
    const double right = labelWidth + metrics.height() * 0.6;
    const double bands = bandRowHeight(metrics) * static_cast<double>(chart.bands.size());
    // The 3.6 font heights taken off are 2.0 above the plot, where the unit is written, and 1.6
    // below it, which is just the tick of 0.3 plus the date row of 1.3 used by the axis functions.
    // Changing a size there means changing it here.
    at.plot = QRectF(box.left() + left, box.top() + legendHeight + metrics.height() * 2.0 + bands,
                     box.width() - left - right,
                     box.height() - legendHeight - bands - metrics.height() * 3.6);
    // The max keeps an empty span from dividing by zero.
    at.dayWidth = at.plot.width() / std::max(1, chart.dayCount());

    if (chart.evaluated)
        painter.fillRect(
            QRectF(QPointF(at.x(at.dayIndex(chart.evaluated->first) - 0.5), at.plot.top()),
                   QPointF(at.x(at.dayIndex(chart.evaluated->last) + 0.5), at.plot.bottom())),
            kShadeColour);
    // The bands' tint goes on before the grid and the readings, so it colours the background
    // without dulling them.
    drawBands(painter, at, metrics);
    drawGridAndAxis(painter, at, metrics);
    painter.save();
    // Broad strokes, dashed marks and number boxes near the edge would otherwise spill into the
    // margins.
    painter.setClipRect(at.plot);
    drawMeans(painter, at, metrics);
    drawMarks(painter, at, metrics);
    painter.restore();
    // Outside the clip, because the labels stand in the margin to the right of the plot.
    drawLevels(painter, at, metrics, labelWidth);
    painter.save();
    painter.setClipRect(at.plot);
    drawLines(painter, at, metrics);
    painter.restore();
    painter.restore();
}

} // namespace tolvi::report
