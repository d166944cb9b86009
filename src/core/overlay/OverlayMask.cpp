/*
 * Builds a window shape as a union of discs, a ring and rounded boxes, then clips it to the
 * window. A blank screen skips all of this and keeps the full rectangle.
 */
#include "core/overlay/OverlayMask.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

QRegion disc(QPointF centre, double radius)
{
    // Rounded up, plus the centre pixel: radius 11 gives a 23 x 23 box.
    const int r = int(std::ceil(radius));
    return QRegion(int(std::lround(centre.x())) - r, int(std::lround(centre.y())) - r, 2 * r + 1, 2 * r + 1,
                   QRegion::Ellipse);
}

// The pixels whose centres lie inside the rounded box.
QRegion rounded(const HudShape &shape)
{
    const double radius = std::min(shape.cornerRadius, std::min(shape.box.width(), shape.box.height()) / 2.0);
    if (radius < 1)
        return QRegion(shape.box);
    QPainterPath path;
    path.addRoundedRect(QRectF(shape.box), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}

} // namespace

QRegion overlayMask(const OverlayMaskInput &input)
{
    const QRect window(QPoint(0, 0), input.size);
    if (input.blank)
        return QRegion(window);
    QRegion keep;
    if (input.laser)
        keep += disc(*input.laser, laserDotRadius);
    // The subtraction is done before the union, so the hole never cuts the laser's dot. Radius 100
    // keeps the band from 97 to 103.
    if (input.spot) {
        keep += disc(*input.spot, input.spotRadius + spotRingHalfWidth)
                - disc(*input.spot, std::max(0.0, input.spotRadius - spotRingHalfWidth));
    }
    for (const HudShape &shape : input.hud)
        keep += rounded(shape);
    // Clipping comes before the empty check, because shapes wholly outside the window also leave
    // nothing.
    keep &= window;
    if (keep.isEmpty())
        return QRegion(-1, -1, 1, 1);
    return keep;
}
