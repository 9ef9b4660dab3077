#include "pressure_chart.h"

#include "dense_lines.h"
#include "evaluation/home_bp_thresholds.h"
#include "medicine_bands.h"
#include "ui/program_font.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScopedValueRollback>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tolvi {

namespace {

struct SeriesLook {
    const char* title; // in the context "Chart"
    Measure measure;
    int width;
};

constexpr std::array<SeriesLook, kSeriesCount> kSeriesLooks{{
    {QT_TRANSLATE_NOOP("Chart", "最高血圧"), Measure::Systolic, 1},
    {QT_TRANSLATE_NOOP("Chart", "最低血圧"), Measure::Diastolic, 1},
    {QT_TRANSLATE_NOOP("Chart", "脈拍数"), Measure::Pulse, 1},
    {QT_TRANSLATE_NOOP("Chart", "最高血圧(移動平均)"), Measure::Systolic, 2},
    {QT_TRANSLATE_NOOP("Chart", "最低血圧(移動平均)"), Measure::Diastolic, 2},
    {QT_TRANSLATE_NOOP("Chart", "脈拍数(移動平均)"), Measure::Pulse, 2},
}};

// About this many ticks on the value axis where the plot is tall enough; the round step
// decides the exact number.
constexpr int kValueTicks = 10;

// As many value ticks as the plot's height leaves room for, each label a line and a half
// apart from the next: a label that cannot stand clear of its neighbours is cut to "...".
int valueTicksFor(double plotHeight) {
    const double spacing = 1.5 * QFontMetricsF(PressureChart::labelFont()).height();
    return std::clamp(static_cast<int>(plotHeight / spacing) + 1, 2, kValueTicks);
}

// Diameter of the dot that shows a series' only point, before the series' line width.
constexpr double kLoneMarkerSize = 5.0;

// Room between the plot area's bottom edge and the date labels, for the axis ticks.
constexpr double kLabelTop = 6.0;

} // namespace

// The date labels under the bottom axis. The axis itself only knows numbers, so the chart
// draws the labels of the points it chose, centred under them.
class DateAxisLabels final : public QGraphicsItem {
public:
    struct Label {
        double x;
        QString text;
    };

    using QGraphicsItem::QGraphicsItem;

    void setLabels(QList<Label> labels, const QRectF& band, double labelWidth) {
        prepareGeometryChange();
        labels_ = std::move(labels);
        band_ = band;
        labelWidth_ = labelWidth;
        update();
    }

    QRectF boundingRect() const override { return band_; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setFont(PressureChart::labelFont());
        painter->setPen(Qt::black);
        for (const Label& label : labels_) {
            const QRectF box(label.x - labelWidth_ / 2, band_.top(), labelWidth_, band_.height());
            painter->drawText(box, Qt::AlignHCenter | Qt::AlignTop, label.text);
        }
    }

private:
    QList<Label> labels_;
    QRectF band_;
    double labelWidth_ = 0.0;
};

// The reference lines across the plot area, each with its value in the chart's right margin,
// beside the plot where no line of readings passes. Drawn by the chart itself, not as series,
// so they stay out of the legend and span the plot whatever the points.
class ReferenceLines final : public QGraphicsItem {
public:
    struct Line {
        double y;
        int value;
        QPen pen;
    };

    using QGraphicsItem::QGraphicsItem;

    static QFont labelFont() {
        QFont font = PressureChart::labelFont();
        font.setPixelSize(10);
        return font;
    }

    // Room the labels need right of the plot.
    static double labelRoom() {
        return kLabelGap + QFontMetricsF(labelFont()).horizontalAdvance(QStringLiteral("000")) + 2;
    }

    void setLines(QList<Line> lines, const QRectF& plot) {
        prepareGeometryChange();
        lines_ = std::move(lines);
        plot_ = plot;
        placeLabels();
        update();
    }

    const QList<QRectF>& labelRects() const { return labelRects_; }

    QRectF boundingRect() const override {
        QRectF bounds = plot_.adjusted(-1, -1, 1, 1);
        for (const QRectF& label : labelRects_)
            bounds |= label;
        return bounds;
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setFont(labelFont());
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            painter->setPen(line.pen);
            painter->drawLine(QPointF(plot_.left(), line.y), QPointF(plot_.right(), line.y));
            painter->setPen(line.pen.color());
            painter->drawText(labelRects_[i], Qt::AlignLeft | Qt::AlignVCenter,
                              QString::number(line.value));
        }
    }

private:
    static constexpr double kLabelGap = 3.0;

    // Each label is centred on its line where it can be; labels closer than their height
    // are pushed apart, the lower one downwards, so that none covers another.
    void placeLabels() {
        const QFontMetricsF metrics(labelFont());
        const double height = metrics.height();
        QList<qsizetype> order(lines_.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [this](qsizetype a, qsizetype b) { return lines_[a].y < lines_[b].y; });
        labelRects_ = QList<QRectF>(lines_.size());
        double nextTop = std::numeric_limits<double>::lowest();
        for (const qsizetype i : order) {
            const double top = std::max(lines_[i].y - height / 2, nextTop);
            const double width = metrics.horizontalAdvance(QString::number(lines_[i].value));
            labelRects_[i] = QRectF(plot_.right() + kLabelGap, top, width + 1, height);
            nextTop = top + height;
        }
    }

    QList<Line> lines_;
    QRectF plot_;
    QList<QRectF> labelRects_;
};

QColor measureColour(Measure measure) {
    switch (measure) {
    case Measure::Systolic:
        return QColor(255, 0, 0);
    case Measure::Diastolic:
        return QColor(0, 0, 255);
    case Measure::Pulse:
        return QColor(0, 128, 0);
    }
    return QColor(0, 0, 0);
}

QFont PressureChart::labelFont() {
    return chartFont(12);
}

PressureChart::PressureChart(QGraphicsItem* parent)
    : QChart(parent) {
    setTitle(QCoreApplication::translate("Chart", "血圧グラフ"));
    QFont titleFont = chartFont(15);
    setTitleFont(titleFont);
    setTitleBrush(Qt::black);
    setAnimationOptions(QChart::NoAnimation);
    setBackgroundRoundness(0);
    setDropShadowEnabled(false);
    setPlotAreaBackgroundVisible(false);

    legend()->setVisible(true);
    // Each entry drawn as its line: the thin line of the readings, the thick one of their
    // moving average, not the same square for both.
    legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    legend()->setFont(labelFont());
    legend()->setLabelColor(Qt::black);
    {
        qreal left = 0, top = 0, right = 0, bottom = 0;
        legend()->getContentsMargins(&left, &top, &right, &bottom);
        plainLegendMargins_ = QMarginsF(left, top, right, bottom);
    }

    axisX_ = new QValueAxis(this);
    axisX_->setLabelsVisible(false);
    axisX_->setTickType(QValueAxis::TicksDynamic);
    axisY_ = new QValueAxis(this);
    axisY_->setLabelFormat(QStringLiteral("%d"));
    // Value ticks are laid from a whole anchor by a whole step, never by dividing the range
    // into a tick count: a count meant for another range (set a moment apart from it, or
    // kept from an earlier layout) would then put labels such as 67, 75, 82 at ticks that are
    // not theirs.
    axisY_->setTickType(QValueAxis::TicksDynamic);
    for (QValueAxis* axis : {axisX_, axisY_}) {
        axis->setLabelsFont(labelFont());
        axis->setLabelsBrush(Qt::black);
        axis->setTitleFont(labelFont());
        axis->setTitleBrush(Qt::black);
    }
    addAxis(axisX_, Qt::AlignBottom);
    addAxis(axisY_, Qt::AlignLeft);

    for (int i = 0; i < kSeriesCount; ++i) {
        const SeriesLook& look = kSeriesLooks[static_cast<std::size_t>(i)];
        auto* line = new QLineSeries(this);
        line->setName(QCoreApplication::translate("Chart", look.title));
        line->setPen(QPen(measureColour(look.measure), look.width));
        line->setPointLabelsVisible(false);
        line->setMarkerSize(kLoneMarkerSize + look.width);
        addSeries(line);
        line->attachAxis(axisX_);
        line->attachAxis(axisY_);
        series_[static_cast<std::size_t>(i)] = line;
    }

    const QFontMetricsF metrics(labelFont());
    QMargins room = margins();
    room.setBottom(room.bottom() + static_cast<int>(kLabelTop + metrics.height()));
    setMargins(room);
    plainMargins_ = room;

    dateLabels_ = new DateAxisLabels(this);
    denseLines_ = new DenseLines(this);
    // Where Qt Charts draws its series.
    denseLines_->setZValue(4);
    referenceLines_ = new ReferenceLines(this);
    // Above the grid lines, below the series (Qt Charts draws its grid at 2, series at 4).
    referenceLines_->setZValue(3.5);
    referenceLines_->setVisible(false);
    medicineBands_ = new MedicineBands(this);
    // Above the grid lines, below the reference lines and the series.
    medicineBands_->setZValue(3.2);
    connect(this, &QChart::plotAreaChanged, this, [this] {
        // A change of the ranges moves the plot area itself; updateRanges() sees to that.
        if (!updatingRanges_ && valueTicks_ != valueTicksFor(plotArea().height()))
            updateRanges();
        updateDateLabels();
        updateReferenceLines();
        updateMedicineBands();
        denseLines_->setPlot(plotArea());
        updateSeriesPoints();
    });
    updateRanges();
}

PressureChart::~PressureChart() = default;

QLineSeries* PressureChart::series(int index) const {
    return series_.at(static_cast<std::size_t>(index));
}

QList<QLineSeries*> PressureChart::segments(int index) const {
    return QList<QLineSeries*>{series(index)} + moreSegments_.at(static_cast<std::size_t>(index));
}

// Stretch `number` of line `index`, made when first needed; 0 is the line's own series.
QLineSeries* PressureChart::segment(int index, qsizetype number) {
    if (number == 0)
        return series(index);
    QList<QLineSeries*>& more = moreSegments_[static_cast<std::size_t>(index)];
    while (more.size() < number) {
        const QLineSeries* line = series(index);
        auto* stretch = new QLineSeries(this);
        stretch->setName(line->name());
        stretch->setPen(line->pen());
        stretch->setPointLabelsVisible(false);
        stretch->setMarkerSize(line->markerSize());
        stretch->setVisible(line->isVisible());
        addSeries(stretch);
        stretch->attachAxis(axisX_);
        stretch->attachAxis(axisY_);
        // The line's own entry stands for all its stretches.
        for (QLegendMarker* marker : legend()->markers(stretch))
            marker->setVisible(false);
        more.append(stretch);
    }
    return more.at(number - 1);
}

void PressureChart::setPoints(ChartPoints points) {
    // Every change of an axis recomputes the outline of every line, which takes its time with
    // thousands of points: the axes are set while the lines are empty, and each line then
    // gets its points in one go.
    for (const QList<QLineSeries*>& more : moreSegments_)
        for (QLineSeries* stretch : more)
            stretch->clear();
    for (QLineSeries* line : series_)
        line->clear();
    points_ = std::move(points);

    const QFontMetricsF metrics(labelFont());
    labelWidth_ = 0.0;
    // A day's morning and evening readings share a label.
    const QString* previous = nullptr;
    for (const QString& label : std::as_const(points_.labels)) {
        if (previous == nullptr || label != *previous)
            labelWidth_ = std::max(labelWidth_, labelWidthOf(label));
        previous = &label;
    }
    labelWidth_ += metrics.averageCharWidth();
    updateRanges();

    pointColumns_ = 0;
    updateSeriesPoints();
}

double PressureChart::labelWidthOf(const QString& label) {
    auto known = labelWidths_.constFind(label);
    if (known == labelWidths_.cend())
        known = labelWidths_.insert(label, QFontMetricsF(labelFont()).horizontalAdvance(label));
    return *known;
}

// A line with more than two points for each pixel column of the plot is drawn as its band
// (see DenseLines), its series then holding no points; on paper the series gets each
// column's lowest and highest point instead. points() keeps them all. Before the chart is
// first laid out its plot has no width yet, and a typical one stands in.
void PressureChart::updateSeriesPoints() {
    constexpr int kColumnsBeforeLayout = 1024;
    const int width = static_cast<int>(std::ceil(plotArea().width()));
    const int columns = width > 0 ? width : kColumnsBeforeLayout;
    if (columns == pointColumns_)
        return;
    pointColumns_ = columns;
    std::array<bool, kSeriesCount> banded{};
    for (int i = 0; i < kSeriesCount; ++i) {
        const QList<QPointF>& points = points_.series[static_cast<std::size_t>(i)];
        banded[static_cast<std::size_t>(i)] =
            crowdedAsBands_ && points.size() > 2 * qsizetype(columns);
        // A band is too crowded for a break to show; a line breaks where a measure was not
        // measured, each stretch drawn through its points as the columns allow.
        const QList<QList<QPointF>> runs =
            banded[static_cast<std::size_t>(i)] ? QList<QList<QPointF>>() : lineRuns(points);
        const qsizetype stretches =
            std::max(runs.size(), moreSegments_[static_cast<std::size_t>(i)].size() + 1);
        for (qsizetype k = 0; k < stretches; ++k) {
            QLineSeries* stretch = segment(i, k);
            if (k >= runs.size()) {
                stretch->clear();
                stretch->setPointsVisible(false);
                continue;
            }
            const QList<QPointF>& run = runs[k];
            // The columns the stretch spans of the line's.
            const double share = (run.constLast().x() - run.constFirst().x()) /
                                 std::max(points.constLast().x() - points.constFirst().x(), 1.0);
            stretch->replace(pointsForColumns(run, std::max(1, int(std::ceil(columns * share)))));
            // A line needs two points; a lone reading is shown as a dot of its series' colour.
            stretch->setPointsVisible(run.size() == 1);
        }
    }
    denseLines_->setBanded(banded);
}

void PressureChart::setCrowdedLinesAsBands(bool on) {
    crowdedAsBands_ = on;
    pointColumns_ = 0;
    updateSeriesPoints();
}

QList<ColumnSpan> PressureChart::bandOf(int index) const {
    return denseLines_->band(index);
}

void PressureChart::setMeasureShown(Measure measure, bool shown) {
    for (const int index : {readingSeries(measure), averageSeries(measure)}) {
        for (QLineSeries* stretch : segments(index))
            stretch->setVisible(shown);
        // The legend shows a series' entry again with the series; one entry stands for all.
        for (QLineSeries* stretch : moreSegments_[static_cast<std::size_t>(index)])
            for (QLegendMarker* marker : legend()->markers(stretch))
                marker->setVisible(false);
    }
    updateRanges();
    denseLines_->update();
}

bool PressureChart::isMeasureShown(Measure measure) const {
    return series(readingSeries(measure))->isVisible();
}

void PressureChart::setReferenceLinesShown(bool shown) {
    // The settings say "hidden" at every start; that is how the chart begins.
    if (shown == referenceLinesShown_)
        return;
    referenceLinesShown_ = shown;
    referenceLines_->setVisible(shown);
    applyMargins();
    updateRanges();
}

QList<QRectF> PressureChart::referenceLabelRects() const {
    return referenceLinesShown_ ? referenceLines_->labelRects() : QList<QRectF>();
}

QList<int> PressureChart::labelledPoints() const {
    // A day's morning and evening share a date: it is written once, under the day's first
    // labelled point, not once for each with nothing to tell them apart.
    QList<int> shown;
    for (const int index : tolvi::labelledPoints(points_.count(), labelStride_))
        if (shown.isEmpty() || points_.labels.at(shown.last()) != points_.labels.at(index))
            shown.append(index);
    return shown;
}

// The value axis fits the shown lines only, as a hidden measure's values would squeeze the
// others; the index axis runs from the oldest point to the newest.
void PressureChart::updateRanges() {
    const int count = points_.count();
    const double first = count == 1 ? -1.0 : 0.0;
    const double last = count >= 2 ? count - 1.0 : 1.0;
    if (first != axisX_->min() || last != axisX_->max()) {
        // The axis lays out its ticks at once on each change. A tick interval wider than the
        // old and the new range keeps it from ever holding a tick for each of thousands of
        // points in between; updateDateLabels() sets the real one.
        const double wider = std::max(axisX_->max() - axisX_->min(), last - first) + 1.0;
        axisX_->setTickInterval(wider);
        axisX_->setRange(first, last);
    }

    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (int i = 0; i < kSeriesCount; ++i) {
        if (!series(i)->isVisible())
            continue;
        for (const QPointF& point : points_.series[static_cast<std::size_t>(i)]) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    }
    if (low > high) {
        low = 0;
        high = 200;
    }
    if (referenceLinesShown_) {
        low = std::min<double>(low, evaluation::kTarget.diastolic);
        high = std::max<double>(high, evaluation::kHomeHypertension.systolic);
    }
    // Setting the range or the ticks may lay the chart out again at once and move the plot
    // area; the ticks then follow its new height, a few rounds at most.
    const QScopedValueRollback updating(updatingRanges_, true);
    for (int round = 0; round < 3; ++round) {
        // Before the first layout the plot has no height yet, and the full count stands in.
        const double plotHeight = plotArea().height();
        const int ticks = plotHeight > 0 ? valueTicksFor(plotHeight) : kValueTicks;
        if (round > 0 && ticks == valueTicks_)
            break;
        valueTicks_ = ticks;
        const AxisRange range = roundAxisRange(low, high, valueTicks_);
        const double step = (range.max - range.min) / std::max(range.tickCount - 1, 1);
        axisY_->setTickAnchor(range.min);
        axisY_->setTickInterval(step);
        if (range.min != axisY_->min() || range.max != axisY_->max()) {
            axisY_->setRange(range.min, range.max);
            denseLines_->update();
        }
        axisY_->setTickCount(range.tickCount);
    }
    updateDateLabels();
    updateReferenceLines();
    updateMedicineBands();
}

void PressureChart::setMedications(std::vector<Medication> medicines) {
    if (medicines == medications_)
        return;
    medications_ = std::move(medicines);
    updateMedicineBands();
}

void PressureChart::updateMedicineBands() {
    std::vector<MedicineSpan> spans = medicineSpans(points_.days, medications_);
    const int lanes = MedicineBands::lanesOf(spans);
    if (lanes != bandLanes_) {
        bandLanes_ = lanes;
        // Moves the plot area, which lays the bands out again.
        applyMargins();
    }
    medicineBands_->setSpans(std::move(spans), plotArea(), axisX_->min(), axisX_->max());
}

void PressureChart::applyMargins() {
    QMargins room = plainMargins_;
    if (referenceLinesShown_)
        room.setRight(room.right() + static_cast<int>(std::ceil(ReferenceLines::labelRoom())));
    setMargins(room);
    // The medicines' lanes go between the legend and the plot: the legend's own room below
    // its labels grows by them.
    QMarginsF legendRoom = plainLegendMargins_;
    if (bandLanes_ > 0)
        legendRoom.setBottom(legendRoom.bottom() + bandLanes_ * MedicineBands::barHeight() + 2);
    legend()->setContentsMargins(legendRoom.left(), legendRoom.top(), legendRoom.right(),
                                 legendRoom.bottom());
}

void PressureChart::updateReferenceLines() {
    const QRectF plot = plotArea();
    const double low = axisY_->min();
    const double span = axisY_->max() - low;
    if (span <= 0)
        return;
    const QPen systolicPen(measureColour(Measure::Systolic), 1);
    const QPen diastolicPen(measureColour(Measure::Diastolic), 1);
    const struct {
        int value;
        QPen pen;
        Qt::PenStyle style;
    } lines[] = {
        {evaluation::kHomeHypertension.systolic, systolicPen, Qt::DashLine},
        {evaluation::kHomeHypertension.diastolic, diastolicPen, Qt::DashLine},
        {evaluation::kTarget.systolic, systolicPen, Qt::DotLine},
        {evaluation::kTarget.diastolic, diastolicPen, Qt::DotLine},
    };
    QList<ReferenceLines::Line> placed;
    for (const auto& line : lines) {
        QPen pen = line.pen;
        pen.setStyle(line.style);
        const double y = plot.bottom() - (line.value - low) / span * plot.height();
        placed.append({y, line.value, pen});
    }
    referenceLines_->setLines(std::move(placed), plot);
}

void PressureChart::updateDateLabels() {
    const QRectF plot = plotArea();
    const int count = points_.count();
    labelStride_ = labelStride(count, plot.width(), labelWidth_);
    const QList<int> shown = labelledPoints();

    axisX_->setTickAnchor(shown.isEmpty() ? 0 : shown.first());
    axisX_->setTickInterval(labelStride_);

    const double low = axisX_->min();
    const double span = axisX_->max() - low;
    QList<DateAxisLabels::Label> labels;
    labels.reserve(shown.size());
    for (const int index : shown) {
        const double x = plot.left() + (index - low) / span * plot.width();
        labels.append({x, points_.labels.at(index)});
    }
    const QFontMetricsF metrics(labelFont());
    const QRectF band(plot.left() - labelWidth_, plot.bottom() + kLabelTop,
                      plot.width() + 2 * labelWidth_, metrics.height());
    dateLabels_->setLabels(std::move(labels), band, labelWidth_);
}

} // namespace tolvi
