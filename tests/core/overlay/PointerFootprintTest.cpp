#include "core/overlay/PointerFootprint.h"

#include <gtest/gtest.h>

namespace {

const QSizeF canvas(1920, 1080);
constexpr double radius = 130;

PointerFootprint frame(std::optional<QPointF> spot, std::optional<QPointF> laser, bool live = true)
{
    PointerPhysics physics;
    physics.spotPos = spot;
    physics.laserPos = laser;
    return PointerFootprint::of(physics, live);
}

TEST(PointerFootprint, OnlyWhatChangedBetweenTwoFramesIsRedrawn)
{
    const QRectF full(QPointF(0, 0), canvas);
    const QPointF a(500, 500);
    const QPointF b(520, 500);

    // A spotlight that comes or goes changes the whole mask.
    EXPECT_EQ(PointerFootprint::changedArea(frame(std::nullopt, a), frame(a, a), canvas, radius), full);
    EXPECT_EQ(PointerFootprint::changedArea(frame(a, std::nullopt), frame(std::nullopt, std::nullopt), canvas, radius),
              full);

    // A still spotlight leaves its area alone while the laser moves.
    const QRectF laserOnly = PointerFootprint::changedArea(frame(QPointF(1500, 800), a), frame(QPointF(1500, 800), b),
                                                           canvas, radius);
    EXPECT_TRUE(laserOnly.contains(QRectF(a - QPointF(28, 28), b + QPointF(28, 28))));
    EXPECT_LT(laserOnly.width(), 100);

    // A moving spotlight redraws both of its circles and their rings.
    const QRectF moved = PointerFootprint::changedArea(frame(a, std::nullopt), frame(b, std::nullopt), canvas, radius);
    EXPECT_TRUE(moved.contains(QRectF(a.x() - radius - 2, a.y() - radius - 2, 2 * radius + 24, 2 * radius + 4)));
    EXPECT_LT(moved.width(), 2 * radius + 30);

    // A spotlight that gets locked changes its ring.
    EXPECT_FALSE(PointerFootprint::changedArea(frame(a, std::nullopt, true), frame(a, std::nullopt, false), canvas,
                                               radius)
                     .isEmpty());

    // Nothing moved, nothing to draw; the area never leaves the canvas.
    EXPECT_TRUE(PointerFootprint::changedArea(frame(a, std::nullopt), frame(a, std::nullopt), canvas, radius).isEmpty());
    EXPECT_TRUE(full.contains(
        PointerFootprint::changedArea(frame(QPointF(5, 5), std::nullopt), frame(QPointF(6, 6), std::nullopt), canvas,
                                      radius)));
}

TEST(PointerFootprint, TheTrailCountsOnlyOnceItIsDrawn)
{
    PointerPhysics physics;
    physics.trail = {{QPointF(100, 100), 1.0}};
    EXPECT_TRUE(PointerFootprint::of(physics, false).pointer.isEmpty());
    physics.trail.push_back({QPointF(300, 200), 1.01});
    const QRectF pointer = PointerFootprint::of(physics, false).pointer;
    EXPECT_TRUE(pointer.contains(QRectF(96, 96, 208, 108)));
}

} // namespace
