#pragma once

#include "chart_points.h"
#include "store/treatment.h"

#include <QChart>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QRectF>
#include <array>

class QLineSeries;
class QValueAxis;

namespace tolvi {

class DateAxisLabels;
class DenseLines;
class MedicineBands;
class ReferenceLines;

// The colour of a measure's two lines, also its toggle's caption colour while it is down.
QColor measureColour(Measure measure);

// The blood-pressure chart: six line series (readings thin, moving averages thick) over the
// point index, with the readings' dates written under the bottom axis. It lays itself out
// for whatever size it is given, so the window and the printed page use the same class.
class PressureChart final : public QChart {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PressureChart)

public:
    explicit PressureChart(QGraphicsItem* parent = nullptr);
    ~PressureChart() override;

    // Replaces the points of all six series; which measures are shown stays as it was.
    void setPoints(ChartPoints points);
    const ChartPoints& points() const { return points_; }

    // The series in their fixed order: 0-2 readings, 3-5 averages (see readingSeries()).
    // Each holds the first unbroken stretch of its line.
    QLineSeries* series(int index) const;
    // Every stretch a line is drawn as, series(index) first: a line breaks where its measure
    // was not measured, and each further stretch is a series of its own in the same pen,
    // shown and hidden with it and left out of the legend. Stretches with no points may
    // follow, kept for the next points.
    QList<QLineSeries*> segments(int index) const;
    // Lines with more points than the plot has pixel columns are drawn as the band they make
    // on screen, each column filled once. Off for paper, whose dots are finer than the
    // columns: there such a line is drawn through each column's lowest and highest point.
    void setCrowdedLinesAsBands(bool on);
    // The band a series is drawn as while its points crowd the plot, in the chart's
    // coordinates (see columnSpans); empty while the series draws its points itself.
    QList<ColumnSpan> bandOf(int index) const;

    // A hidden measure keeps its points and shows the current ones when shown again.
    void setMeasureShown(Measure measure, bool shown);
    bool isMeasureShown(Measure measure) const;

    // Dashed lines at the home hypertension thresholds and dotted lines at the treatment
    // target, in the systolic and diastolic colours. Off unless switched on; while on, the
    // value axis reaches far enough to show all four.
    void setReferenceLinesShown(bool shown);
    bool referenceLinesShown() const { return referenceLinesShown_; }
    // Where the reference lines' values are written: right of the plot area, one per line in
    // the order threshold systolic, diastolic, target systolic, diastolic. Empty while off.
    QList<QRectF> referenceLabelRects() const;

    // The periods of these medicines as bands over the points of their days, each named in
    // a strip above the plot; none (the chart as it always was) unless given.
    void setMedications(std::vector<Medication> medicines);
    const std::vector<Medication>& medications() const { return medications_; }
    const MedicineBands& medicineBands() const { return *medicineBands_; }

    QValueAxis* indexAxis() const { return axisX_; }
    QValueAxis* valueAxis() const { return axisY_; }

    // The points whose date is written under the bottom axis at the chart's present size,
    // each day's date once.
    QList<int> labelledPoints() const;
    // Font of the axis labels and the legend.
    static QFont labelFont();

private:
    void updateRanges();
    void updateDateLabels();
    void updateReferenceLines();
    void updateMedicineBands();
    // The margins for the reference lines' values and the medicines' lanes shown.
    void applyMargins();
    void updateSeriesPoints();
    QLineSeries* segment(int index, qsizetype number);
    double labelWidthOf(const QString& label);

    ChartPoints points_;
    std::array<QLineSeries*, kSeriesCount> series_{};
    // The stretches after the first of each line.
    std::array<QList<QLineSeries*>, kSeriesCount> moreSegments_;
    QValueAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    DateAxisLabels* dateLabels_ = nullptr;
    DenseLines* denseLines_ = nullptr;
    ReferenceLines* referenceLines_ = nullptr;
    bool referenceLinesShown_ = false;
    MedicineBands* medicineBands_ = nullptr;
    std::vector<Medication> medications_;
    int bandLanes_ = 0;
    QMarginsF plainLegendMargins_;
    // The margins without the room the reference lines' values take on the right.
    QMargins plainMargins_;
    bool crowdedAsBands_ = true;
    double labelWidth_ = 0.0;
    int labelStride_ = 1;
    // The number of value ticks the axis was last given room for.
    int valueTicks_ = 0;
    bool updatingRanges_ = false;
    // Pixel columns the lines were last laid out for; 0 before any.
    int pointColumns_ = 0;
    // Widths of the date labels met so far: a year has few distinct ones.
    QHash<QString, double> labelWidths_;
};

} // namespace tolvi
