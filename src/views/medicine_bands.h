#pragma once

#include "store/treatment.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QRectF>
#include <QString>
#include <vector>

namespace tolvi {

// A medicine's period over the chart's points: from point `from` to point `to` (indexes of
// the oldest and newest point whose day it covers), in the lane of the strip at the top of
// the plot that no other medicine of that time uses.
struct MedicineSpan {
    int from = 0;
    int to = 0;
    int lane = 0;
    QString label; // drug and dose
};

// The spans of the medicines over points whose days are `days`, oldest first; a medicine
// taken on none of those days has none. Lanes are given in start order, each span the
// lowest lane free of the spans before it.
std::vector<MedicineSpan> medicineSpans(const QList<QDate>& days,
                                        const std::vector<Medication>& medicines);

// The medicine periods drawn on the chart: a pale band over the plot's height for each, its
// drug and dose written in its lane of a strip just above the plot (barHeight() a lane).
class MedicineBands final : public QGraphicsItem {
public:
    using QGraphicsItem::QGraphicsItem;

    static QFont labelFont();
    static QColor laneColour(int lane);
    static double barHeight();
    // The lanes the spans take.
    static int lanesOf(const std::vector<MedicineSpan>& spans);

    // `spans` over the plot, whose left and right edges are the points `first` and `last`.
    void setSpans(std::vector<MedicineSpan> spans, const QRectF& plot, double first, double last);
    // Each span's band and its lane's bar, in the chart's coordinates.
    QList<QRectF> bandRects() const { return bands_; }
    QList<QRectF> barRects() const { return bars_; }
    const std::vector<MedicineSpan>& spans() const { return spans_; }

    QRectF boundingRect() const override {
        return plot_.adjusted(-1, -lanesOf(spans_) * barHeight() - 1, 1, 1);
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    std::vector<MedicineSpan> spans_;
    QList<QRectF> bands_;
    QList<QRectF> bars_;
    QRectF plot_;
};

} // namespace tolvi
