#include "core/overlay/PointerFootprint.h"

namespace {

// Reaches of the drawing beyond its points, with a point to spare for
// anti-aliasing: the widest trail stroke's half width, the laser's glow and
// the locked ring's outer half.
constexpr double trailReach = 4 + 1;
constexpr double glowReach = 28 + 1;
constexpr double ringReach = 1.75 + 1;

QRectF around(QPointF centre, double reach)
{
    return QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach);
}

} // namespace

PointerFootprint PointerFootprint::of(const PointerPhysics &physics, bool spotLive)
{
    PointerFootprint footprint;
    footprint.spot = physics.spotPos;
    footprint.spotLive = spotLive;
    if (physics.trail.size() >= 2)
        for (const PointerPhysics::Sample &sample : physics.trail)
            footprint.pointer |= around(sample.p, trailReach);
    if (physics.laserPos)
        footprint.pointer |= around(*physics.laserPos, glowReach);
    return footprint;
}

QRectF PointerFootprint::changedArea(const PointerFootprint &before, const PointerFootprint &after, QSizeF size,
                                     double spotRadius)
{
    const QRectF canvas(QPointF(0, 0), size);
    if (before.spot.has_value() != after.spot.has_value())
        return canvas;
    QRectF area = before.pointer | after.pointer;
    if (before.spot && (*before.spot != *after.spot || before.spotLive != after.spotLive))
        area |= around(*before.spot, spotRadius + ringReach) | around(*after.spot, spotRadius + ringReach);
    return area.intersected(canvas);
}
