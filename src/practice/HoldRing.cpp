/*
 * Draws a ring in two strokes, a faint full circle and over it an arc whose length follows the
 * hold. The setters signal and schedule a repaint only on a changed value, and paint passes the
 * stored values to the static draw.
 */
#include "practice/HoldRing.h"

#include "design/Colors.h"
#include "practice/PaintedField.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

HoldRing::HoldRing(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void HoldRing::setHold(double hold) { setPaintedField(this, m_hold, hold); }
void HoldRing::setC(double c) { setPaintedField(this, m_c, c); }

void HoldRing::paint(QPainter *painter)
{
    draw(*painter, size(), m_hold, m_c);
}

void HoldRing::draw(QPainter &painter, QSizeF size, double hold, double c)
{
    // Inset by half the line, so the stroke stays inside the frame.
    const double line = 0.8 * c;
    const double side = std::min(size.width(), size.height()) - line;
    const QRectF circle(size.width() / 2 - side / 2, size.height() / 2 - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(G::flagNavy(), 0.15), line, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle);
    // std::clamp would let NaN through, so a hold that is not finite becomes 0 first.
    const double progress = std::isfinite(hold) ? std::clamp(hold, 0.0, 1.0) : 0.0;
    // At 0 the round-capped pen is not used at all. A hold of 0.25 gives a span of -1440, a
    // quarter turn.
    if (progress > 0) {
        painter.setPen(QPen(G::flagNavy(), line, Qt::SolidLine, Qt::RoundCap));
        // Qt's angles run counter-clockwise from three o'clock, in 1/16°.
        painter.drawArc(circle, 90 * 16, -int(std::lround(progress * 360 * 16)));
    }
    painter.restore();
}
