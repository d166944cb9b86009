/*
 * Draws the pointer in layers from back to front: the spotlight's mask and ring, then the trail,
 * then the laser, so the dot is never darkened or crossed by the others. Each layer appears only
 * if the physics holds what it needs, and the trail needs two samples to form a line. The caller's
 * painter settings are saved first and restored at the end.
 */
#include "core/overlay/PointerDrawing.h"

#include "design/Colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace PointerDrawing {
namespace {

// PointerFootprint repeats this radius and the widest pens below as its reaches. Enlarging one
// only here would leave remains outside the redrawn area.
constexpr double glowRadius = 28;
constexpr double coreRadius = 3.2;

QColor maskColor(SpotStyle style)
{
    return style == SpotStyle::overlay ? colorFromHex(0x000000, 0.55) : colorFromHex(0x080E1A, 0.62);
}

void drawSpotlight(QPainter &painter, QSizeF size, QPointF centre, bool live, SpotStyle style, double radius)
{
    QPainterPath mask;
    // Odd-even filling leaves the circle open, because points inside it lie in both shapes.
    mask.setFillRule(Qt::OddEvenFill);
    mask.addRect(QRectF(QPointF(0, 0), size));
    mask.addEllipse(centre, radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(maskColor(style));
    painter.drawPath(mask);

    QPen ring = live ? QPen(colorFromHex(0xF6F5F1, 0.85), 2) : QPen(G::signal(), 3.5);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
}

void drawTrail(QPainter &painter, const std::vector<PointerPhysics::Sample> &trail, double now, const QColor &color)
{
    for (size_t i = 0; i + 1 < trail.size(); ++i) {
        // Clamped so that a `now` from another clock cannot blow a segment up.
        const double f = std::clamp(1 - (now - trail[i + 1].t) / PointerPhysics::trailMs, 0.0, 1.0);
        // The newer end sets the age: with a lifetime of 0.22 s, a segment whose newer sample is
        // 0.11 s old has f = 0.5, giving opacity 0.25 and width 5.
        QPen pen(withOpacity(color, 0.5 * f), 2 + 6 * f, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawLine(trail[i].p, trail[i + 1].p);
    }
}

void drawLaser(QPainter &painter, QPointF pos, const QColor &color)
{
    QRadialGradient glow(pos, glowRadius);
    glow.setColorAt(0, color);
    glow.setColorAt(0.25, withOpacity(color, 0.8));
    glow.setColorAt(1, withOpacity(color, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(pos, glowRadius, glowRadius);

    painter.setBrush(Qt::white);
    painter.drawEllipse(pos, coreRadius, coreRadius);
}

} // namespace

void draw(QPainter &painter, QSizeF size, const PointerPhysics &physics, double now, const QColor &laserColor,
          bool spotLive, SpotStyle spotStyle, double spotRadius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (physics.spotPos)
        drawSpotlight(painter, size, *physics.spotPos, spotLive, spotStyle, spotRadius);
    if (physics.trail.size() >= 2)
        drawTrail(painter, physics.trail, now, laserColor);
    if (physics.laserPos)
        drawLaser(painter, *physics.laserPos, laserColor);
    painter.restore();
}

} // namespace PointerDrawing
