/*
 * Paints a filled heart with a white pulse line across it on a transparent pixmap, every point
 * being a fraction of the width and height, so the picture stretches to the size asked for.
 */
#include "program_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace tolvi {

QPixmap programPicture(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width;
    const qreal h = height;
    QPainterPath heart;
    heart.moveTo(w * 0.5, h * 0.95);
    heart.cubicTo(w * 0.05, h * 0.6, w * 0.0, h * 0.25, w * 0.25, h * 0.1);
    heart.cubicTo(w * 0.4, h * 0.02, w * 0.5, h * 0.15, w * 0.5, h * 0.25);
    heart.cubicTo(w * 0.5, h * 0.15, w * 0.6, h * 0.02, w * 0.75, h * 0.1);
    heart.cubicTo(w * 1.0, h * 0.25, w * 0.95, h * 0.6, w * 0.5, h * 0.95);
    p.fillPath(heart, QColor(214, 48, 49));
    // At a height of 53 the line is 2.65 wide; below a height of 30 the floor of 1.5 takes over.
    QPen pen(Qt::white, qMax(1.5, h / 20));
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    const QPointF pulse[] = {{w * 0.12, h * 0.45}, {w * 0.35, h * 0.45}, {w * 0.42, h * 0.3},
                             {w * 0.52, h * 0.65}, {w * 0.6, h * 0.45},  {w * 0.88, h * 0.45}};
    p.drawPolyline(pulse, 6);
    return pixmap;
}

} // namespace tolvi
