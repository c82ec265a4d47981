/*
 * Paints the logo at any square size on a transparent image: a white disc, an orange disc inset by
 * 8% on each side that leaves the white ring, and a round-capped white tick on top.
 */
#include "ui/logo.h"

#include <QPainter>

namespace tesmira::ui {

QImage logoImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0, 0, size, size));
    painter.setBrush(QColor(255, 136, 0));
    painter.drawEllipse(QRectF(size * 0.08, size * 0.08, size * 0.84, size * 0.84));
    // The stroke scales with the size too: at 48 pixels it is 0.11 × 48, about 5.3 pixels wide.
    painter.setPen(
        QPen(QColor(255, 255, 255), size * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(
        QPolygonF({QPointF(size * 0.28, size * 0.52), QPointF(size * 0.44, size * 0.68),
                   QPointF(size * 0.72, size * 0.34)}));
    return image;
}

}  // namespace tesmira::ui
