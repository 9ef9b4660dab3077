/*
 * Places medicine periods on the chart's points and draws them. medicineSpans() turns dates into
 * point indexes and gives each period a lane; setSpans() turns those spans into rectangles for one
 * plot area, and paint() draws from the stored rectangles. Entry i of spans_, bands_ and bars_
 * belongs to the same medicine, so the three must be rebuilt together.
 */
#include "medicine_bands.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace tolvi {

std::vector<MedicineSpan> medicineSpans(const QList<QDate>& days,
                                        const std::vector<Medication>& medicines) {
    // Sorted in a copy. The lane search below relies on start order, and medicines starting on the
    // same day keep the caller's order.
    std::vector<Medication> byStart = medicines;
    std::stable_sort(byStart.begin(), byStart.end(),
                     [](const Medication& a, const Medication& b) { return a.start < b.start; });
    std::vector<MedicineSpan> spans;
    std::vector<int> laneEnds; // the last point of the latest span in each lane
    for (const Medication& m : byStart) {
        // Both searches need the days in ascending order. With points on the 1st, 3rd and 5th, a
        // medicine from the 2nd to the 4th gets first = 1 and past = 2, so it covers point 1
        // alone. Without an end date it runs to the last point.
        const auto first = std::lower_bound(days.begin(), days.end(), m.start);
        const auto past = m.end ? std::upper_bound(days.begin(), days.end(), *m.end) : days.end();
        if (first >= past)
            continue;
        MedicineSpan span;
        span.from = static_cast<int>(first - days.begin());
        span.to = static_cast<int>(past - days.begin()) - 1;
        span.label = m.dose.isEmpty() ? m.drug : m.drug + u' ' + m.dose;
        // The comparison is strict, as a span includes its last point. Spans 0–4, 2–6 and 5–8 get
        // lanes 0, 1 and 0.
        const auto free = std::find_if(laneEnds.begin(), laneEnds.end(),
                                       [&](int end) { return end < span.from; });
        // Taken before push_back, which invalidates the iterator. When no lane is free this equals
        // the lane count, the index of the lane about to be added.
        span.lane = static_cast<int>(free - laneEnds.begin());
        if (free == laneEnds.end())
            laneEnds.push_back(span.to);
        else
            *free = span.to;
        spans.push_back(std::move(span));
    }
    return spans;
}

QFont MedicineBands::labelFont() {
    QFont font;
    font.setPixelSize(11);
    return font;
}

QColor MedicineBands::laneColour(int lane) {
    static const QColor colours[] = {QColor(0, 128, 128), QColor(200, 110, 0), QColor(120, 60, 160),
                                     QColor(120, 90, 40)};
    // Colours repeat from the fifth lane on: lane 4 looks like lane 0.
    return colours[lane % 4];
}

double MedicineBands::barHeight() {
    return QFontMetricsF(labelFont()).height() + 2;
}

int MedicineBands::lanesOf(const std::vector<MedicineSpan>& spans) {
    int lanes = 0;
    for (const MedicineSpan& s : spans)
        lanes = std::max(lanes, s.lane + 1);
    return lanes;
}

void MedicineBands::setSpans(std::vector<MedicineSpan> spans, const QRectF& plot, double first,
                             double last) {
    // Must precede the changes to spans_ and plot_, since boundingRect() is computed from both.
    prepareGeometryChange();
    spans_ = std::move(spans);
    plot_ = plot;
    bands_.clear();
    bars_.clear();
    const double range = last - first;
    // A single point makes the range 0, so the plot's width stands in to avoid dividing by it. For
    // a plot 600 wide starting at x = 100 with points 0 to 6, a point takes 100, and span 2–3
    // reaches from 250 to 450.
    const double perPoint = range > 0 ? plot.width() / range : plot.width();
    const int lanes = lanesOf(spans_);
    const auto xOf = [&](double index) {
        return plot.left() + (index - first) * perPoint;
    };
    for (const MedicineSpan& s : spans_) {
        // Half a point's room either side, so a one-day medicine still shows.
        const double left = std::max(plot.left(), xOf(s.from - 0.5));
        const double right = std::min(plot.right(), xOf(s.to + 0.5));
        bands_.append(QRectF(QPointF(left, plot.top()), QPointF(right, plot.bottom())));
        // Lane 0 is the topmost: of two lanes it starts two bar heights above the plot, and lane 1
        // rests on the plot's edge.
        bars_.append(
            QRectF(left, plot.top() - (lanes - s.lane) * barHeight(), right - left, barHeight()));
    }
    update();
}

void MedicineBands::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setPen(Qt::NoPen);
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        QColor colour = laneColour(spans_[i].lane);
        colour.setAlpha(22);
        painter->fillRect(bands_[static_cast<qsizetype>(i)], colour);
    }
    painter->setFont(labelFont());
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        // A hair's gap at the left parts a span from the one it follows in its lane.
        const QRectF bar = bars_[static_cast<qsizetype>(i)].adjusted(1, 0, 0, 0);
        QColor colour = laneColour(spans_[i].lane);
        colour.setAlpha(70);
        painter->fillRect(bar, colour);
        painter->setPen(laneColour(spans_[i].lane).darker(150));
        // The text is inset by 3 at the left and 2 at the right, which is the 5 taken off the
        // width for eliding.
        painter->drawText(bar.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(labelFont())
                              .elidedText(spans_[i].label, Qt::ElideRight, bar.width() - 5));
    }
    painter->restore();
}

} // namespace tolvi
