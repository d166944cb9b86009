/*
 * Draws the tile from one number, the side of its square: the mark's measures are artboard units
 * multiplied by side / 1254, so hand and tile grow together, while the border keeps a fixed width.
 * paint() hands the item's shorter side to draw(), which lays ground, strokes, knuckles,
 * fingertip, dot and border over one another in that order. draw() is static and restores the
 * painter, so it also works without an item.
 */
#include "design/LogoTilePainter.h"

#include "design/Colors.h"
#include "design/LogoGeometry.h"

#include <QPainter>

LogoTilePainter::LogoTilePainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void LogoTilePainter::paint(QPainter *painter)
{
    // In a 40 × 28 item the tile is 28 wide and sits at the left, since draw() starts at the
    // origin.
    draw(*painter, qMin(width(), height()));
}

void LogoTilePainter::draw(QPainter &painter, double side)
{
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = side / LogoGeometry::artboard;
    const double radius = 0.2 * side;
    // Qt has no continuous (squircle) corners; circular ones come closest.
    painter.setPen(Qt::NoPen);
    painter.setBrush(G::signal());
    painter.drawRoundedRect(QRectF(0, 0, side, side), radius, radius);

    // At a side of 28, s is about 0.0223 and this line about 0.98 wide.
    QPen stroke(G::flagInk(), 44 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(LogoGeometry::path(s, {0, 0}), stroke);

    painter.setBrush(G::flagInk());
    for (const QPointF &knuckle : LogoGeometry::knuckles())
        painter.drawEllipse(knuckle * s, 30 * s, 30 * s);
    painter.drawEllipse(LogoGeometry::tip() * s, 66 * s, 66 * s);
    painter.setBrush(colorFromHex(0xFF9500));
    painter.drawEllipse(LogoGeometry::dot() * s, 85 * s, 85 * s);
    // Same centre as the larger disc, so it has to be drawn after it to stay visible.
    painter.setBrush(colorFromHex(0xFF3B30));
    painter.drawEllipse(LogoGeometry::dot() * s, 43 * s, 43 * s);

    // The border lies inside the tile's edge.
    const double border = 0.5;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(G::flagInk(), 0.25), border));
    // A pen straddles its outline, so insetting by half the width puts the line's outer edge on
    // the tile's edge; the radius shrinks by the same amount to keep the corners concentric.
    const QRectF inside(border / 2, border / 2, side - border, side - border);
    painter.drawRoundedRect(inside, radius - border / 2, radius - border / 2);
    painter.restore();
}
