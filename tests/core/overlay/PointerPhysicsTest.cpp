/*
 * Feeds the pointer simulation hand-picked clock values in seconds and checks positions, velocity
 * and trail afterwards, so nothing here waits on a real clock. The model carries its state from
 * step to step: both positions, the laser's velocity, the time of the last step and the trail.
 * That state decides how far the next step moves, and busy() reads from it whether there is still
 * something to show. A target of std::nullopt takes that pointer away, while the laser's trail
 * goes on ageing without it.
 */
#include "core/overlay/PointerPhysics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double frame = 1.0 / 60;

TEST(PointerPhysics, FirstStepPutsBothPointersOnTheirTargets)
{
    PointerPhysics physics;
    EXPECT_FALSE(physics.busy());
    // A first step at 12.5 s must not count as 12.5 s of movement: with no earlier position, a
    // pointer is simply placed on its target, at rest.
    physics.step(12.5, QPointF(100, 40), QPointF(300, 200), false);

    EXPECT_EQ(physics.laserPos, QPointF(100, 40));
    EXPECT_EQ(physics.spotPos, QPointF(300, 200));
    EXPECT_EQ(physics.laserVel, QPointF(0, 0));
    EXPECT_EQ(physics.lastT, 12.5);
    ASSERT_EQ(physics.trail.size(), 1u);
    EXPECT_EQ(physics.trail[0].t, 12.5);
    EXPECT_TRUE(physics.busy());
}

TEST(PointerPhysics, TimeStepsAreClampedAndSplitIntoSubsteps)
{
    struct Case
    {
        double t, lastT, dt;
        int substeps;
    };
    // The figures fit a clamp to 0.001 to 0.1 s and then pieces of at most 0.004 s, rounded up:
    // 0.016 gives 4, and 1/60 = 0.01667 gives 4.17, so 5. A lastT of 0 means no earlier step and
    // yields 0.016, although 5 s seem to have passed.
    const Case cases[] = {
        {5.0, 0.0, 0.016, 4},         // first step after creation or reset
        {2.0, 2.0, 0.001, 1},         // the clock stood still
        {1.9, 2.0, 0.001, 1},         // the clock ran backwards
        {2.5, 2.0, 0.1, 25},          // a long gap counts as 0.1 s
        {2.0 + frame, 2.0, frame, 5}, // 60 steps a second
        {2.004, 2.0, 0.004, 1},
    };
    for (const Case &c : cases) {
        const double dt = PointerPhysics::timeStep(c.t, c.lastT);
        EXPECT_NEAR(dt, c.dt, 1e-9) << c.t << " after " << c.lastT;
        EXPECT_EQ(PointerPhysics::substeps(dt), c.substeps) << c.t << " after " << c.lastT;
    }
}

// Two models that start alike and take one step each end alike exactly when
// the steps count as the same time step.
QPointF afterSecondStep(double secondT)
{
    PointerPhysics physics;
    // This step only places the laser at 0 and sets lastT to 1.0; the second one does the moving.
    physics.step(1.0, QPointF(0, 0), std::nullopt, false);
    physics.step(secondT, QPointF(100, 0), std::nullopt, false);
    return *physics.laserPos;
}

TEST(PointerPhysics, SteppingUsesTheClampedTimeStep)
{
    EXPECT_EQ(afterSecondStep(1.0), afterSecondStep(1.001));
    EXPECT_EQ(afterSecondStep(0.5), afterSecondStep(1.001));
    // Gaps of 0.5 s and 0.1 s both count as 0.1 s, while 0.05 s lies within the limits and must
    // lead elsewhere.
    EXPECT_EQ(afterSecondStep(1.5), afterSecondStep(1.1));
    EXPECT_NE(afterSecondStep(1.05), afterSecondStep(1.1));
}

TEST(PointerPhysics, AJumpOfAHundredPointsOvershootsToAbout107AndSettles)
{
    PointerPhysics physics;
    double t = 1.0;
    physics.step(t, QPointF(0, 0), std::nullopt, false);

    double peak = 0;
    double peakTime = 0;
    double lastOutside = 0; // the last time the dot was more than 2 points off
    for (int i = 1; i <= 60; ++i) {
        physics.step(t + i * frame, QPointF(100, 0), std::nullopt, false);
        const double x = physics.laserPos->x();
        EXPECT_EQ(physics.laserPos->y(), 0);
        if (x > peak) {
            peak = x;
            peakTime = i * frame;
        }
        if (std::abs(x - 100) > 2)
            lastOutside = i * frame;
    }
    EXPECT_NEAR(peak, 107, 0.5);
    // Steps come every 16.7 ms, so the peak is seen at step 7, 0.1167 s; step 8 at 0.1333 s would
    // miss the tolerance.
    EXPECT_NEAR(peakTime, 0.12, 0.005);
    // Inside the band from the step at 0.183 s on, not before.
    EXPECT_NEAR(lastOutside, 10 * frame, 1e-9);
}

TEST(PointerPhysics, SpotlightFollowsWithAShortLagAndVanishesAtOnce)
{
    PointerPhysics physics;
    physics.step(1.0, std::nullopt, QPointF(0, 0), false);
    physics.step(1.0 + frame, std::nullopt, QPointF(100, 0), false);
    // An exponential approach: 1 - exp(-16.67 / 12) is about 0.75. Such a decay multiplies over
    // substeps, so splitting the frame leaves the result unchanged.
    EXPECT_NEAR(physics.spotPos->x(), 100 * (1 - std::exp(-frame / 0.012)), 1e-9);
    EXPECT_NEAR(physics.spotPos->x(), 75, 1);

    physics.step(1.0 + 2 * frame, std::nullopt, std::nullopt, false);
    EXPECT_FALSE(physics.spotPos);
    EXPECT_FALSE(physics.busy());
}

TEST(PointerPhysics, ALostLaserLeavesItsTrailUntilTheNewestSampleIsOld)
{
    PointerPhysics physics;
    for (int i = 0; i < 5; ++i)
        physics.step(1.0 + i * frame, QPointF(10.0 * i, 0), std::nullopt, false);
    const double newest = physics.trail.back().t;

    physics.step(newest + frame, std::nullopt, std::nullopt, false);
    EXPECT_FALSE(physics.laserPos);
    EXPECT_EQ(physics.laserVel, QPointF(0, 0));
    EXPECT_FALSE(physics.trail.empty());

    // Samples age by the time passed in, not by the clamped step. The newest is 0.2199 s old and
    // stays; the one before it is a frame older, about 0.2366 s, and is gone. At 0.22 s the last
    // one goes too, and busy() with it.
    physics.step(newest + 0.2199, std::nullopt, std::nullopt, false);
    ASSERT_EQ(physics.trail.size(), 1u);
    EXPECT_TRUE(physics.busy());

    physics.step(newest + 0.22, std::nullopt, std::nullopt, false);
    EXPECT_TRUE(physics.trail.empty());
    EXPECT_FALSE(physics.busy());
}

TEST(PointerPhysics, TheTrailKeepsOnlySamplesYoungerThanItsLifetime)
{
    PointerPhysics physics;
    for (int i = 0; i < 120; ++i)
        physics.step(1.0 + i * frame, QPointF(i, i), std::nullopt, false);
    const double now = physics.lastT;
    ASSERT_FALSE(physics.trail.empty());
    // A lifetime of 0.22 s spans 13.2 frames, so samples aged 0 to 13 frames fit, which makes 14.
    EXPECT_LE(physics.trail.size(), 14u);
    for (size_t i = 0; i < physics.trail.size(); ++i) {
        EXPECT_LT(now - physics.trail[i].t, PointerPhysics::trailMs);
        if (i > 0) {
            EXPECT_LT(physics.trail[i - 1].t, physics.trail[i].t);
        }
    }
    // The sample is taken after the move, so the trail ends exactly at the laser.
    EXPECT_EQ(physics.trail.back().p, *physics.laserPos);
}

TEST(PointerPhysics, ReducedMotionPutsBothPointersOnTheirTargetsAndStillRecordsTheTrail)
{
    PointerPhysics physics;
    for (int i = 0; i < 4; ++i) {
        const QPointF target(50.0 * i, 20.0 * i);
        physics.step(1.0 + i * frame, target, target + QPointF(5, 5), true);
        EXPECT_EQ(physics.laserPos, target);
        EXPECT_EQ(physics.spotPos, target + QPointF(5, 5));
        EXPECT_EQ(physics.laserVel, QPointF(0, 0));
    }
    EXPECT_EQ(physics.trail.size(), 4u);
}

TEST(PointerPhysics, ResetReturnsToRestAndTheNextStepStartsAfresh)
{
    PointerPhysics physics;
    physics.step(1.0, QPointF(0, 0), QPointF(0, 0), false);
    physics.step(1.0 + frame, QPointF(100, 100), QPointF(100, 100), false);
    physics.reset();
    EXPECT_FALSE(physics.busy());
    EXPECT_EQ(physics.lastT, 0);
    EXPECT_EQ(physics.laserVel, QPointF(0, 0));

    physics.step(3.0, QPointF(7, 8), QPointF(9, 10), false);
    EXPECT_EQ(physics.laserPos, QPointF(7, 8));
    EXPECT_EQ(physics.spotPos, QPointF(9, 10));
    EXPECT_EQ(physics.trail.size(), 1u);
}

} // namespace
