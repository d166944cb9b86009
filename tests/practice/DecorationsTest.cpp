/*
 * Draws the practice decorations into off-screen images and checks their pixels, next to checks of
 * the plain functions that give their geometry and timing. Time, progress and the unit size c go
 * in as arguments, so a moment of an animation can be reproduced without a clock or a window.
 * Sample points sit well inside flat areas of colour, since a blended edge pixel would not match a
 * palette colour. Zero, negative, infinite and NaN inputs are tried where they could stall a loop
 * or spoil a drawing.
 */
#include "design/Colors.h"
#include "practice/Checker.h"
#include "practice/Chevrons.h"
#include "practice/HoldRing.h"
#include "practice/LaserTarget.h"
#include "practice/PowerBox.h"
#include "practice/Stripes.h"
#include "practice/WavingHand.h"

#include "PracticeImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace PracticeImages;

namespace {

TEST(Chevrons, TheWaveIsAFunctionOfTimeForAnyTime)
{
    struct Case
    {
        double now;
        int lag;
        double phase;
    };
    const Case cases[] = {
        {0, 0, 0}, {0.6, 0, 0.6}, {1.5, 0, 0}, {1.6, 0, 0.1},
        {0, 1, 1.36},      // just behind a multiple of the cycle
        {0.1, 2, 1.32},    // now − 0.28 below zero
        {-0.3, 0, 1.2},    // a negative time
        {3000.75, 0, 0.75},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(Chevrons::phase(c.now, c.lag), c.phase, 1e-9) << c.now << " lag " << c.lag;
    // Infinity has no remainder (fmod gives NaN), so the phase has to fall back to exactly 0.
    EXPECT_EQ(Chevrons::phase(std::numeric_limits<double>::infinity(), 0), 0);

    // The envelope takes a fraction of the cycle, not seconds. It peaks at 0.4 and is almost back
    // to 0 just before 1, so the wave wraps round without a jump.
    EXPECT_EQ(Chevrons::envelope(0), 0);
    EXPECT_EQ(Chevrons::envelope(0.2), 0.5);
    EXPECT_EQ(Chevrons::envelope(0.4), 1);
    EXPECT_NEAR(Chevrons::envelope(0.7), 0.5, 1e-9);
    EXPECT_NEAR(Chevrons::envelope(0.99999), 0, 1e-4);
}

TEST(Chevrons, TheLeaderSwingsForwardFullyAtFortyPercentOfItsCycle)
{
    // u = 0.4 is 0.6 s into the cycle.
    const Chevrons::Look forward = Chevrons::look(0.6, 0, false);
    EXPECT_NEAR(forward.opacity, 1, 1e-9);
    EXPECT_NEAR(forward.offset, 0.8, 1e-9);
    const Chevrons::Look start = Chevrons::look(0, 0, false);
    // At the start of its cycle a chevron is still faintly visible and sits 0.8 behind its place,
    // so the full swing is 1.6.
    EXPECT_NEAR(start.opacity, 0.18, 1e-9);
    EXPECT_NEAR(start.offset, -0.8, 1e-9);

    // Pointing back, the rightmost chevron leads and swings left.
    const Chevrons::Look back = Chevrons::look(0.6, 2, true);
    EXPECT_NEAR(back.opacity, 1, 1e-9);
    EXPECT_NEAR(back.offset, -0.8, 1e-9);
    // Chevron 0 trails when pointing back, so the moment that brings the leader to its peak finds
    // this one short of it.
    EXPECT_LT(Chevrons::look(0.6, 0, true).opacity, 1);
}

TEST(Chevrons, DrawInkForwardAndYellowBack)
{
    const QSizeF size = Chevrons::itemSize(8);
    const QImage forward = render(size.toSize(), [&](QPainter &p) { Chevrons::draw(p, size, 0.6, false, 8); });
    const QImage back = render(size.toSize(), [&](QPainter &p) { Chevrons::draw(p, size, 0.6, true, 8); });
    EXPECT_GT(count(forward, forward.rect(), G::flagInk()), 50);
    EXPECT_EQ(count(forward, forward.rect(), G::flagYellow()), 0);
    EXPECT_GT(count(back, back.rect(), G::flagYellow()), 50);
}

QImage target(bool hit, double eye)
{
    return render({72, 72}, [&](QPainter &p) { LaserTarget::draw(p, QSizeF(72, 72), hit, eye, 8); });
}

TEST(LaserTarget, AHitTargetHasAYellowRimAndBullsEye)
{
    const QImage hit = target(true, 1);
    EXPECT_EQ(rgb(hit, 36, 36), G::flagYellow().rgb());
    EXPECT_EQ(rgb(hit, 36, 2), G::flagYellow().rgb()) << "rim";

    // With the eye nearly closed the centre is fully transparent, so whatever lies behind the
    // target shows through.
    const QImage open = target(false, 0.001);
    EXPECT_EQ(alpha(open, 36, 36), 0) << "no bull's-eye";
    EXPECT_EQ(rgb(open, 36, 2), G::flagWhite().rgb()) << "white rim";
}

TEST(Checker, AlwaysFourByEightCellsWithANavyCorner)
{
    // These three cells pin the pattern on their own, because the loop below takes its expected
    // colours from navy() itself.
    EXPECT_TRUE(Checker::navy(0, 0));
    EXPECT_FALSE(Checker::navy(0, 1));
    EXPECT_TRUE(Checker::navy(1, 1));
    for (const QSize size : {QSize(120, 240), QSize(400, 80)}) {
        const QImage image = render(size, [&](QPainter &p) { Checker::draw(p, size); });
        // Cells stretch with the box: 120 × 240 gives cells of 30 × 30, and 400 × 80 gives 100 ×
        // 10.
        const double w = size.width() / 4.0;
        const double h = size.height() / 8.0;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 4; ++column) {
                const QColor expected = Checker::navy(row, column) ? G::flagNavy() : G::flagWhite();
                EXPECT_EQ(rgb(image, (column + 0.5) * w, (row + 0.5) * h), expected.rgb()) << row << "," << column;
            }
        }
    }
}

TEST(Stripes, ABandOfNoWidthDrawsPlainYellowInsteadOfLoopingForever)
{
    // Without a positive, finite step or width, a loop over the starts could not reach its end.
    // The list is empty instead, and draw then leaves the yellow ground bare.
    EXPECT_TRUE(Stripes::starts(0, 300, 400).empty());
    EXPECT_TRUE(Stripes::starts(-2, 300, 400).empty());
    EXPECT_TRUE(Stripes::starts(std::numeric_limits<double>::quiet_NaN(), 300, 400).empty());
    EXPECT_TRUE(Stripes::starts(10, std::numeric_limits<double>::infinity(), 400).empty());

    const QImage plain = render({100, 100}, [](QPainter &p) { Stripes::draw(p, QSizeF(100, 100), 0); });
    EXPECT_EQ(count(plain, plain.rect(), G::flagYellow()), 100 * 100);
}

TEST(Stripes, KeepTheirWidthAndGrowInNumberWithTheBand)
{
    const auto small = Stripes::starts(27.2, 300, 400);
    const auto large = Stripes::starts(27.2, 600, 800);
    EXPECT_EQ(small.front(), -400);
    EXPECT_GT(large.size(), small.size());
    // The spacing is measured along the top edge, where a 45 degree stripe is √2 times as wide as
    // it is across. A stripe and its equal gap therefore take 2 × 1.4142 × 27.2, about 76.9.
    EXPECT_NEAR(small[1] - small[0], 2 * 1.4142 * 27.2, 1e-9);

    // A stripe starting at x = 0 on the top edge runs down to the right.
    const QSize size(200, 200);
    const QImage image = render(size, [&](QPainter &p) { Stripes::draw(p, size, 20); });
    // Blended pixels along the edges may match neither colour, so the share is taken of red plus
    // yellow and not of the whole image.
    const int red = count(image, image.rect(), G::flagRed());
    const int yellow = count(image, image.rect(), G::flagYellow());
    EXPECT_NEAR(double(red) / (red + yellow), 0.5, 0.05) << "equal stripes and gaps";
}

QImage ring(double hold)
{
    return render({88, 88}, [&](QPainter &p) { HoldRing::draw(p, QSizeF(88, 88), hold, 8); });
}

TEST(HoldRing, FillsClockwiseFromTwelveOClock)
{
    const QColor navy = G::flagNavy();
    // Points on the ring: top, right, bottom, left.
    const QPointF top(44, 3), right(85, 44), bottom(44, 85), left(3, 44);
    const QImage none = ring(0);
    EXPECT_EQ(count(none, none.rect(), navy), 0) << "only the faint track";
    EXPECT_GT(alpha(none, top.x(), top.y()), 0);

    const QImage half = ring(0.5);
    // Half a turn clockwise from the top has passed the right side but not the left, which still
    // shows just the track.
    EXPECT_EQ(rgb(half, right.x(), right.y()), navy.rgb());
    EXPECT_LT(alpha(half, left.x(), left.y()), 100);

    const QImage full = ring(1);
    for (const QPointF p : {top, right, bottom, left})
        EXPECT_EQ(rgb(full, p.x(), p.y()), navy.rgb());
    // NaN counts as no progress: the picture must equal the one for 0 pixel for pixel.
    EXPECT_EQ(ring(std::numeric_limits<double>::quiet_NaN()), none);
}

TEST(PowerBox, ShowsAGreenOnOrARedOffInABoxAtLeast21cWide)
{
    const double c = 8;
    EXPECT_GE(PowerBox::boxSize(c).width(), 21 * c);
    // The margin is added on both sides, so the top edge of the box lies at y = margin(c). The
    // last probe relies on this to land 3 points inside it.
    const QSizeF size = PowerBox::boxSize(c) + QSizeF(2 * PowerBox::margin(c), 2 * PowerBox::margin(c));
    const QImage on = render(size.toSize(), [&](QPainter &p) { PowerBox::draw(p, size, 1, c); });
    const QImage off = render(size.toSize(), [&](QPainter &p) { PowerBox::draw(p, size, 0, c); });
    EXPECT_GT(count(on, on.rect(), colorFromHex(0x3FBF73)), 100);
    EXPECT_EQ(count(on, on.rect(), G::flagRed()), 0);
    EXPECT_GT(count(off, off.rect(), G::flagRed()), 100);
    EXPECT_EQ(count(off, off.rect(), colorFromHex(0x3FBF73)), 0);
    EXPECT_EQ(rgb(on, size.width() / 2, PowerBox::margin(c) + 3), G::flagInk().rgb());
}

TEST(WavingHand, WavesEightDegreesEachWayEvery1point6Seconds)
{
    // A quarter of the period (0.4 s) and three quarters (1.2 s) are the two extremes. NaN gives a
    // level hand instead of a NaN rotation.
    EXPECT_NEAR(WavingHand::angle(0), 0, 1e-9);
    EXPECT_NEAR(WavingHand::angle(0.4), 8, 1e-9);
    EXPECT_NEAR(WavingHand::angle(1.2), -8, 1e-9);
    EXPECT_NEAR(WavingHand::angle(1.6), 0, 1e-9);
    EXPECT_EQ(WavingHand::angle(std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
