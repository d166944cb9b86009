/*
 * Drives the confetti layer through its trigger counter on fake time and checks when a burst
 * starts, how long it lasts and which bits it makes. The static functions that place and draw bits
 * are tested apart, with elapsed seconds passed in directly.
 */
#include "design/Colors.h"
#include "support/FakeTime.h"
#include "practice/ConfettiLayer.h"

#include "PracticeImages.h"

#include <gtest/gtest.h>

using namespace PracticeImages;

namespace {

// A confetti layer on a fake clock, fake timers and a generator that always
// draws the middle of the range.
struct Rig
{
    FakeTime time{5000};
    ConfettiLayer layer;

    Rig()
    {
        layer.setClock(&time);
        layer.setTimers(&time);
        // Without chance, drawn values are exact: a midpoint of -10 is what the first bit's vy
        // must equal.
        layer.setUniform([](double low, double high) { return (low + high) / 2; });
        layer.setTrigger(3); // where the counter stands when the deck appears
    }

    void wait(double seconds)
    {
        time.advanceMs(seconds * 1000);
    }
};

TEST(ConfettiLayer, AppearingFiresNothingAndEachChangeFiresABurst)
{
    Rig rig;
    EXPECT_FALSE(rig.layer.bursting());
    EXPECT_TRUE(rig.layer.bits().empty());

    // The step from 3 to 4 fires; the start is the fake clock's 5000 ms in seconds.
    rig.layer.setTrigger(4);
    EXPECT_TRUE(rig.layer.bursting());
    EXPECT_EQ(rig.layer.start(), 5.0);
    ASSERT_EQ(rig.layer.bits().size(), 140u);
    const QColor palette[] = {G::flagYellow(), G::flagNavy(), G::flagRed(), G::flagWhite()};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(rig.layer.bits()[i].c, palette[i % 4]);
    EXPECT_EQ(rig.layer.bits()[0].vy, -10);

    // A burst lasts 1.9 s: 1.89 is just inside, 1.91 just past it.
    rig.wait(1.89);
    EXPECT_TRUE(rig.layer.bursting());
    rig.wait(0.02);
    EXPECT_FALSE(rig.layer.bursting());
    EXPECT_EQ(rig.layer.bits().size(), 140u) << "bits stay until the next burst";
}

TEST(ConfettiLayer, ALaterBurstKeepsItsFullTimeWhateverAnEarlierOneScheduled)
{
    Rig rig;
    rig.layer.setTrigger(4);
    rig.wait(1.0);
    // The second burst runs from 6.0 to 7.9. At 7.0 the first one's end, 6.9, has passed and must
    // not stop it; at 7.95 it is over.
    rig.layer.setTrigger(5);
    EXPECT_EQ(rig.layer.start(), 6.0);
    rig.wait(1.0); // the first burst's 1.9 s have passed
    EXPECT_TRUE(rig.layer.bursting());
    rig.wait(0.95);
    EXPECT_FALSE(rig.layer.bursting());
}

TEST(ConfettiLayer, ReduceMotionFiresNothing)
{
    Rig rig;
    rig.layer.setReduceMotion(true);
    rig.layer.setTrigger(4);
    EXPECT_FALSE(rig.layer.bursting());
    EXPECT_TRUE(rig.layer.bits().empty());
}

TEST(ConfettiLayer, BitsFlyOutFallAndFadeByTheClosedForm)
{
    ConfettiLayer::Bit bit{7, -16, 0.5, 0.2, 10, 5, Qt::red};
    const QSizeF size(1000, 600);
    const auto start = ConfettiLayer::place(bit, 0, size);
    EXPECT_EQ(start.x, 500);
    EXPECT_EQ(start.y, 270);
    EXPECT_EQ(start.angle, 0.5);
    EXPECT_EQ(start.alpha, 1);

    const auto later = ConfettiLayer::place(bit, 1, size); // 60 frames
    // Sideways speed shrinks by 0.99 a frame, so x is the geometric sum 7 * (1 + 0.99 + ... +
    // 0.99^59).
    EXPECT_NEAR(later.x, 500 + 7 * (1 - std::pow(0.99, 60)) / 0.01, 1e-9);
    // Gravity adds 0.35 per frame before the move: 0.35 * (1 + ... + 60) = 640.5, so y is 270 -
    // 960 + 640.5 = -49.5.
    EXPECT_NEAR(later.y, 270 - 16 * 60 + 0.35 * 60 * 61 / 2, 1e-9);
    EXPECT_NEAR(later.angle, 0.5 + 0.2 * 60, 1e-9);
    EXPECT_NEAR(later.alpha, 1 - 1 / 1.8, 1e-9);
    EXPECT_EQ(ConfettiLayer::place(bit, 1.8, size).alpha, 0);

    const std::vector<ConfettiLayer::Bit> bits(3, bit);
    const QSize canvas(1000, 600);
    EXPECT_FALSE(empty(render(canvas, [&](QPainter &p) { ConfettiLayer::draw(p, size, bits, 0.1); })));
    // The fade ends at 1.8 s, before the burst's 1.9, so at 1.85 nothing is visible. A time before
    // the start draws nothing either.
    EXPECT_TRUE(empty(render(canvas, [&](QPainter &p) { ConfettiLayer::draw(p, size, bits, 1.85); })));
    EXPECT_TRUE(empty(render(canvas, [&](QPainter &p) { ConfettiLayer::draw(p, size, bits, -0.1); })));
}

} // namespace
