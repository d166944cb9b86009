/*
 * Checks the layers drawn over a slide: the laser and spotlight, the aim arrow with its progress
 * bar, the blackout hint and the hidden message. Static draw functions are rendered into an image
 * and probed by pixel, while the stateful PointerLayer is fed inputs and stepped with explicit
 * times through advanceTo. Positions go into the layer as fractions of the deck and come out of
 * its physics in points. Values arriving from QML are read by pointFrom and aimFrom, which answer
 * with nothing when a required part is missing.
 */
#include "design/Colors.h"
#include "practice/AimIndicator.h"
#include "practice/Blackout.h"
#include "practice/PointerLayer.h"
#include "practice/SecretText.h"

#include "PracticeImages.h"

#include <gtest/gtest.h>

using namespace PracticeImages;

namespace {

const QSize deck(800, 450); // c = 8

// Measures from pixel centres, hence the 0.5. Asking count about one pixel at a time applies the
// same colour match as a count over the whole image, so the two totals can be compared exactly.
int yellowInside(const QImage &image, QPointF centre, double radius)
{
    int n = 0;
    const QColor yellow = G::flagYellow();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) <= radius
                && count(image, QRect(x, y, 1, 1), yellow) == 1)
                ++n;
        }
    }
    return n;
}

// Without a reveal value the hidden message is left out, even under a spotlight.
QImage pointer(const PointerPhysics &physics, std::optional<double> reveal)
{
    return render(deck, [&](QPainter &p) {
        PointerLayer::draw(p, deck, physics, 1.0, G::laserRed(), true, reveal);
    });
}

TEST(PointerLayer, TheSpotlightRevealsTheHiddenMessageOnlyInsideItself)
{
    PointerPhysics physics;
    // With a radius of 88 the spotlight spans x from 572 to 748 and y from 272 to 448, across the
    // message's corner at (744, 398).
    physics.spotPos = QPointF(660, 360); // over the message in the bottom-right corner
    const double radius = PointerLayer::spotRadius(deck.width());
    EXPECT_DOUBLE_EQ(radius, 88);

    const QImage revealed = pointer(physics, 8.0);
    // Looking within 95% of the radius, 83.6 points, shows that the message appears well inside
    // the spotlight and not just at its rim.
    EXPECT_GT(yellowInside(revealed, *physics.spotPos, 0.95 * radius), 200);
    EXPECT_EQ(count(revealed, revealed.rect(), G::flagYellow()), yellowInside(revealed, *physics.spotPos, radius))
        << "no yellow outside the spotlight";

    EXPECT_EQ(count(pointer(physics, std::nullopt), QRect(QPoint(), deck), G::flagYellow()), 0)
        << "other slides and the sample deck reveal nothing";
    physics.spotPos.reset();
    EXPECT_TRUE(empty(pointer(physics, 8.0))) << "no spotlight, nothing revealed";
}

TEST(PointerLayer, ALockedSpotlightShowsWhereItWasLockedWhileNoLiveOneIsReported)
{
    PointerLayer layer;
    layer.setSize(deck);
    // With reduced motion one step is enough to put the spotlight exactly on its target: 0.25 ×
    // 800 = 200 and 0.5 × 450 = 225.
    layer.setReduceMotion(true);
    layer.setLocked(QPointF(0.25, 0.5));
    EXPECT_TRUE(layer.active());
    layer.advanceTo(1.0);
    EXPECT_EQ(layer.physics().spotPos, QPointF(200, 225));

    layer.setSpot(QPointF(0.75, 0.5)); // a live spotlight wins
    layer.advanceTo(1.016);
    EXPECT_EQ(layer.physics().spotPos, QPointF(600, 225));

    // An invalid QVariant clears a point. Both have to be cleared, since a remaining lock would
    // bring the spotlight back and keep the layer active.
    layer.setSpot(QVariant());
    layer.setLocked(QVariant());
    layer.advanceTo(1.032);
    EXPECT_FALSE(layer.physics().spotPos);
    EXPECT_FALSE(layer.active());
}

TEST(PointerLayer, TheLaserTrailFadesOutBeforeTheLayerGoesIdle)
{
    PointerLayer layer;
    layer.setSize(deck);
    layer.setLaser(QVariantMap{{QStringLiteral("x"), 0.5}, {QStringLiteral("y"), 0.5}});
    // Ten frames at 60 per second, from 1.0 to 1.15 s, lay down a trail to fade.
    for (int i = 0; i < 10; ++i)
        layer.advanceTo(1.0 + i / 60.0);
    ASSERT_TRUE(layer.physics().laserPos);

    layer.setLaser(QVariant());
    EXPECT_TRUE(layer.active()) << "the trail still fades";
    // 50 ms after the last laser frame the dot is gone but its trail keeps the layer active; by
    // 1.5 s, 350 ms after it, the trail has run out too. Going idle with the dot would cut the
    // fade short.
    layer.advanceTo(1.2);
    EXPECT_FALSE(layer.physics().laserPos);
    EXPECT_TRUE(layer.active());
    layer.advanceTo(1.5);
    EXPECT_FALSE(layer.active());
}

TEST(PointerLayer, ReadsPointsAsQmlPointsOrObjects)
{
    EXPECT_EQ(PointerLayer::pointFrom(QPointF(0.2, 0.3)), QPointF(0.2, 0.3));
    EXPECT_EQ(PointerLayer::pointFrom(QVariantMap{{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}}),
              QPointF(1, 2));
    EXPECT_FALSE(PointerLayer::pointFrom(QVariant()));
    // A JavaScript null reaches C++ as a nullptr variant, which is valid, so testing for an
    // invalid QVariant alone would miss it.
    EXPECT_FALSE(PointerLayer::pointFrom(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(PointerLayer::pointFrom(QVariantMap{{QStringLiteral("x"), 1}}));
    EXPECT_FALSE(PointerLayer::pointFrom(QStringLiteral("0.2,0.3")));
}

QImage aim(std::optional<Aim> a, double kick = 0)
{
    return render(deck, [&](QPainter &p) { AimIndicator::draw(p, deck, a, 8, kick); });
}

TEST(AimIndicator, TheArrowPointsTheWayOfTheAimAndItsBarFillsWithProgress)
{
    EXPECT_TRUE(empty(aim(std::nullopt)));

    struct Case
    {
        int64_t dir;
        bool right;
    };
    // Only a dir above zero points right; 0 goes left together with the negatives.
    for (const Case k : {Case{1, true}, Case{2, true}, Case{0, false}, Case{-1, false}}) {
        const QRectF meter = AimIndicator::meterRect(deck, 8, k.right);
        const QRectF arrow = AimIndicator::triangleRect(deck, 8, k.right);
        // With c = 8 the bar is 12c × 1.2c and the arrow 4.6c × 6.8c.
        EXPECT_EQ(meter.width(), 96);
        EXPECT_EQ(meter.height(), 9.6);
        EXPECT_EQ(arrow.size(), QSizeF(36.8, 54.4));
        EXPECT_EQ(k.right, arrow.left() > meter.right()) << "the bar trails the arrow";
        // The row is centred 11c in from the edge it points at.
        const double rowCentre = (std::min(meter.left(), arrow.left()) + std::max(meter.right(), arrow.right())) / 2;
        EXPECT_NEAR(rowCentre, k.right ? 800 - 88 : 88, 1e-9) << k.dir;

        const QImage half = aim(Aim{k.dir, 0.5, false});
        const double y = meter.center().y();
        // The bar fills towards the arrow, so its leading end is the one farther from it. At
        // progress 0.5, 48 of the 96 points are filled: 10 points in is ink, while 10 points from
        // the other end is still track.
        const double leading = k.right ? meter.left() + 10 : meter.right() - 10;
        const double trailing = k.right ? meter.right() - 10 : meter.left() + 10;
        EXPECT_EQ(rgb(half, leading, y), G::flagInk().rgb()) << "filled from the leading end";
        EXPECT_LT(alpha(half, trailing, y), 100) << "the track is faint";
        EXPECT_EQ(rgb(half, arrow.center().x(), arrow.center().y()), G::flagInk().rgb());
    }
    const QRectF meter = AimIndicator::meterRect(deck, 8, true);
    EXPECT_GT(alpha(aim(Aim{1, 1, false}), meter.right() - 3, meter.center().y()), 250) << "progress 1: full";
    EXPECT_LT(alpha(aim(Aim{1, 0, false}), meter.left() + 3, meter.center().y()), 100) << "progress 0: track only";
}

TEST(AimIndicator, TheArrowKicksForwardBy1point2c)
{
    const QRectF arrow = AimIndicator::triangleRect(deck, 8, true);
    // Both pictures have fired set, so the shift comes from the kick value alone. The probe 5
    // points past the resting tip ends up 4.6 points inside the kicked arrow.
    const QImage rest = aim(Aim{1, 1, true}, 0);
    const QImage kicked = aim(Aim{1, 1, true}, 1);
    // The tip at rest is at arrow.right(); kicked it is 9.6 further right.
    EXPECT_LT(alpha(rest, arrow.right() + 5, arrow.center().y()), 50);
    EXPECT_EQ(rgb(kicked, arrow.right() + 5, arrow.center().y()), G::flagInk().rgb());

    const QRectF left = AimIndicator::triangleRect(deck, 8, false);
    EXPECT_EQ(rgb(aim(Aim{0, 1, true}, 1), left.left() - 5, left.center().y()), G::flagInk().rgb());
}

TEST(AimIndicator, ReadsTheAimFromAQmlObject)
{
    const QVariantMap value{{QStringLiteral("dir"), -1}, {QStringLiteral("progress"), 0.4},
                            {QStringLiteral("fired"), true}};
    EXPECT_EQ(AimIndicator::aimFrom(value), (Aim{-1, 0.4, true}));
    EXPECT_FALSE(AimIndicator::aimFrom(QVariant()));
    // Progress without a direction is no aim, as there would be no side to draw it on.
    EXPECT_FALSE(AimIndicator::aimFrom(QVariantMap{{QStringLiteral("progress"), 1}}));
}

TEST(Blackout, TheHintNeverDropsBelow12PointsWhileItsPaddingScales)
{
    // Scaling the 14 points at c = 10 down to c = 8 would give 11.2, so the floor of 12 already
    // applies there.
    EXPECT_EQ(Blackout::hintSize(10), 14);
    EXPECT_EQ(Blackout::hintSize(8), 12);
    EXPECT_EQ(Blackout::hintSize(4), 12);

    const QSize small(400, 225); // c = 4
    const QImage image = render(small, [&](QPainter &p) { Blackout::draw(p, small, 4); });
    EXPECT_EQ(rgb(image, 5, 5), qRgb(0, 0, 0));
    // The hint sits just above the 5c (20-point) padding, centred.
    EXPECT_GT(count(image, QRect(100, 225 - 20 - 16, 200, 16), colorFromHex(0x77736A)), 10);
    EXPECT_EQ(count(image, QRect(0, 225 - 19, 400, 19), colorFromHex(0x77736A)), 0);
}

TEST(SecretText, SitsInTheBottomRightCornerInsideItsInsets)
{
    // At c = 8 the insets are 56 points (7c) on the right and 52 (6.5c) at the bottom, leaving 744
    // × 398.
    EXPECT_EQ(SecretText::frame(deck, 8), QRectF(0, 0, 744, 398));
    const QImage image = render(deck, [&](QPainter &p) { SecretText::draw(p, deck, 8, G::flagWhite()); });
    EXPECT_GT(count(image, QRect(400, 250, 344, 148), G::flagWhite()), 500);
    // The empty strips start one pixel beyond the frame, at 745 and 399, which leaves room for a
    // blended edge.
    EXPECT_EQ(count(image, QRect(745, 0, 55, 450), G::flagWhite()), 0);
    EXPECT_EQ(count(image, QRect(0, 399, 800, 51), G::flagWhite()), 0);
    EXPECT_EQ(count(image, QRect(0, 0, 800, 200), G::flagWhite()), 0);
}

} // namespace
