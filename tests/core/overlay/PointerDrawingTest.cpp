/*
 * Draws hand-built pointer models into a small image and checks pixels: the spotlight's mask and
 * ring, the fading trail and the laser's core and glow. The tests share render(), which fixes the
 * canvas and the spotlight radius and passes the time on, so the age of a trail sample is that
 * time minus its own. Nothing is stepped, so each picture depends on the arguments given to
 * render() alone.
 */
#include "core/overlay/PointerDrawing.h"

#include "design/Colors.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QSize canvas(400, 300);

// Draws a model into a transparent canvas and reads it back unpremultiplied.
QImage render(const PointerPhysics &physics, double now, bool spotLive = true, SpotStyle style = SpotStyle::overlay,
              QColor laser = colorFromHex(0xE5322D))
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The last argument is the spotlight radius, so a circle centred at 200,150 has its edge at x
    // 260.
    PointerDrawing::draw(painter, canvas, physics, now, laser, spotLive, style, 60);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

PointerPhysics spotAt(QPointF centre)
{
    PointerPhysics physics;
    physics.spotPos = centre;
    return physics;
}

bool near(QColor actual, QColor expected, int tolerance = 3)
{
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance
        && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

TEST(PointerDrawing, TheSpotlightDarkensEverythingButItsCircleInTheStylesColour)
{
    const PointerPhysics physics = spotAt(QPointF(200, 150));
    struct Case
    {
        SpotStyle style;
        QColor mask;
    };
    for (const Case &c : {Case{SpotStyle::overlay, colorFromHex(0x000000, 0.55)},
                          Case{SpotStyle::practice, colorFromHex(0x080E1A, 0.62)}}) {
        const QImage image = render(physics, 1.0, true, c.style);
        EXPECT_TRUE(near(image.pixelColor(5, 5), c.mask)) << image.pixelColor(5, 5).name(QColor::HexArgb).toStdString();
        EXPECT_TRUE(near(image.pixelColor(395, 295), c.mask));
        EXPECT_EQ(image.pixelColor(200, 150).alpha(), 0);
        // 40 from the centre is well within the radius of 60, so the hole is fully clear there.
        EXPECT_EQ(image.pixelColor(240, 150).alpha(), 0);
    }
}

TEST(PointerDrawing, ALiveSpotlightHasALightRingAndALockedOneAWiderAccentRing)
{
    const PointerPhysics physics = spotAt(QPointF(200, 150));
    const QImage live = render(physics, 1.0, true);
    const QImage locked = render(physics, 1.0, false);

    // On the circle's edge.
    const QColor liveEdge = live.pixelColor(260, 150);
    EXPECT_GT(liveEdge.lightness(), 200);
    // Close red and blue values mean a greyish light tone rather than the accent.
    EXPECT_LT(std::abs(liveEdge.red() - liveEdge.blue()), 20);
    EXPECT_TRUE(near(locked.pixelColor(260, 150), G::signal(), 30));
    // 1.5 points outside the edge only the wider ring reaches.
    EXPECT_LT(std::abs(live.pixelColor(262, 150).alpha() - 140), 10);
    EXPECT_GT(locked.pixelColor(261, 150).saturation(), 150);
}

TEST(PointerDrawing, ASingleTrailSampleDrawsNothing)
{
    PointerPhysics physics;
    physics.trail = {{QPointF(100, 100), 1.0}};
    const QImage image = render(physics, 1.0);
    // A grid of every fifth pixel is enough here, as it hits 100,100, the sample itself.
    for (int y = 0; y < canvas.height(); y += 5)
        for (int x = 0; x < canvas.width(); x += 5)
            ASSERT_EQ(image.pixelColor(x, y).alpha(), 0) << x << "," << y;
}

TEST(PointerDrawing, TheTrailJoinsNeighbouringSamplesOnly)
{
    PointerPhysics physics;
    physics.trail = {{QPointF(50, 50), 1.0}, {QPointF(150, 50), 1.05}, {QPointF(150, 150), 1.1}};
    const QImage image = render(physics, 1.1);

    // The probes are the midpoints of the two segments. The older one's later sample is 0.05 old,
    // so f = 1 - 0.05 / 0.22 = 0.77 and its alpha is about 98, against 128 for the newer.
    const QColor newer = image.pixelColor(150, 100);
    const QColor older = image.pixelColor(100, 50);
    EXPECT_GT(newer.alpha(), older.alpha());
    EXPECT_GT(older.alpha(), 0);
    EXPECT_GT(newer.red(), 200);
    // The oldest and the newest sample are not neighbours.
    EXPECT_EQ(image.pixelColor(100, 100).alpha(), 0);
    // The newest segment is drawn at full life: width 8, opacity 0.5.
    EXPECT_NEAR(newer.alpha(), 128, 3);
    // Half of width 8 is 4, so the stroke ends at x 154: 153 is covered and 156 is clear.
    EXPECT_GT(image.pixelColor(153, 100).alpha(), 100);
    EXPECT_EQ(image.pixelColor(156, 100).alpha(), 0);
}

TEST(PointerDrawing, ASegmentFadesAndThinsOverItsLife)
{
    // Age of the segment's newer sample; its opacity is 0.5 f and its width
    // 2 + 6 f with f = 1 - age / 0.22.
    struct Case
    {
        double age;
        int alpha;
        int halfWidth;
    };
    for (const Case &c : {Case{0.0, 128, 4}, Case{0.11, 64, 2}, Case{0.2199, 0, 1}}) {
        PointerPhysics physics;
        // y 50.5 is the middle of pixel row 50. At age 0.11, f is 0.5 and the width 5, so the
        // stroke covers 48 to 53: row 51 is fully covered and row 53, the outer probe, is clear.
        physics.trail = {{QPointF(50, 50.5), 1.0}, {QPointF(150, 50.5), 1.0}};
        const QImage image = render(physics, 1.0 + c.age);
        EXPECT_NEAR(image.pixelColor(100, 50).alpha(), c.alpha, 3) << c.age;
        EXPECT_EQ(image.pixelColor(100, 50 + c.halfWidth + 1).alpha(), 0) << c.age;
        if (c.alpha > 0) {
            EXPECT_NEAR(image.pixelColor(100, 50 + c.halfWidth - 1).alpha(), c.alpha, 3) << c.age;
        }
    }
}

TEST(PointerDrawing, TheLaserIsAWhiteCoreInAGlowOfItsColour)
{
    PointerPhysics physics;
    physics.laserPos = QPointF(200, 150);
    const QColor green = colorFromHex(0x2FBF5B);
    const QImage image = render(physics, 1.0, true, SpotStyle::overlay, green);

    EXPECT_TRUE(near(image.pixelColor(200, 150), Qt::white));
    const QColor glow = image.pixelColor(210, 150);
    // Rebuilding the colour without its alpha leaves just the tint to compare, since the glow is
    // translucent.
    EXPECT_TRUE(near(QColor(glow.red(), glow.green(), glow.blue()), green, 6));
    EXPECT_GT(glow.alpha(), 100);
    // The glow weakens outwards and has ended by 30 from the centre.
    EXPECT_LT(image.pixelColor(225, 150).alpha(), glow.alpha());
    EXPECT_EQ(image.pixelColor(230, 150).alpha(), 0);
}

} // namespace
