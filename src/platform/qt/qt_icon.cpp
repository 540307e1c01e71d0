#include "platform/qt/qt_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace tanvo::platform {

QImage DrawProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 64-unit square.
    painter.scale(size / 64.0, size / 64.0);

    painter.setPen(QPen(QColor(150, 130, 60), 2));
    painter.setBrush(QColor(255, 255, 192));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 9, 9);

    // A bell's line hunting down through the rows, as the diagram draws it.
    painter.setPen(QPen(QColor(0, 0, 255), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF hunt[] = {{8, 10}, {20, 20}, {32, 30}, {44, 40}, {56, 50}, {44, 58}};
    painter.drawPolyline(hunt, 6);

    // The bell: crown, waist flaring to the lip, and the clapper below.
    const QColor bronze(150, 95, 20);
    QPainterPath bell;
    bell.moveTo(32, 9);
    bell.cubicTo(22, 9, 20, 17, 20, 25);
    bell.lineTo(20, 33);
    bell.cubicTo(20, 39, 16, 43, 12, 46);
    bell.lineTo(52, 46);
    bell.cubicTo(48, 43, 44, 39, 44, 33);
    bell.lineTo(44, 25);
    bell.cubicTo(44, 17, 42, 9, 32, 9);
    bell.closeSubpath();
    painter.setPen(QPen(QColor(90, 55, 10), 1.5));
    painter.setBrush(bronze);
    painter.drawPath(bell);
    painter.drawRoundedRect(QRectF(28.5, 5, 7, 5), 1.5, 1.5);
    painter.drawEllipse(QPointF(32, 50), 3.5, 3.5);
    // A highlight down the waist.
    painter.setPen(QPen(QColor(230, 190, 110), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(26, 18), QPointF(25, 36));
    painter.end();
    return image;
}

}  // namespace tanvo::platform
