/*
 * Paints a filled, ringed circle through a static draw(), which paint() calls with the item's own
 * colour; setting a different colour schedules the repaint.
 */
#include "core/overlay/StatusDot.h"

#include "core/overlay/OverlayLook.h"

#include <QPainter>

StatusDot::StatusDot(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(12, 12);
}

void StatusDot::setFill(const QColor &fill)
{
    if (m_fill == fill)
        return;
    m_fill = fill;
    emit fillChanged();
    update();
}

void StatusDot::draw(QPainter &painter, const QColor &fill)
{
    const QRectF circle(1, 1, 10, 10);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    // Stroked after the fill, so that the ring's inner half covers the fill's edge.
    painter.setPen(QPen(OverlayLook::statusRing(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    painter.restore();
}

void StatusDot::paint(QPainter *painter)
{
    draw(*painter, m_fill);
}
