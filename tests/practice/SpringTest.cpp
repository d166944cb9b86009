/*
 * Steps springs by hand with chosen time steps, so results depend on no frame clock. peak() runs
 * one spring to rest and reports its highest value for the overshoot test. The other tests cover
 * bad time steps and SpringValue's first, later and unanimated targets.
 */
#include "practice/Spring.h"
#include "practice/SpringValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Runs a spring from 0 to 1 at 60 frames a second; the largest value seen.
double peak(double response, double damping, double seconds = 2)
{
    Spring spring(response, damping);
    spring.target = 1;
    double top = 0;
    for (int i = 0; i < int(seconds * 60); ++i) {
        spring.step(1.0 / 60);
        top = std::max(top, spring.value);
    }
    EXPECT_TRUE(spring.settled()) << response << " " << damping;
    // Exact equality is meant: a settled spring sits on its target, not merely near it.
    EXPECT_EQ(spring.value, 1);
    return top;
}

TEST(Spring, SettlesOnItsTargetAndOvershootsOnlyBelowCriticalDamping)
{
    EXPECT_GT(peak(0.5, 0.78), 1.005);   // the course deck's slide row
    EXPECT_GT(peak(0.25, 0.4), 1.2);     // the aim arrow's kick
    EXPECT_LE(peak(0.5, 1.0), 1.0);
    EXPECT_LE(peak(0.3, 1.5, 4), 1.0);
}

TEST(Spring, AStalledFrameOrABadTimeStepLeavesItStable)
{
    Spring spring(0.25, 0.4);
    spring.target = 1;
    spring.step(30); // a thirty-second stall
    EXPECT_TRUE(std::isfinite(spring.value));
    EXPECT_LT(std::abs(spring.value - 1), 0.01);

    Spring still(0.5, 0.8);
    still.target = 1;
    still.step(std::numeric_limits<double>::quiet_NaN());
    // Neither step may move the spring, so it still holds its starting 0 although the target is 1.
    still.step(-1);
    EXPECT_EQ(still.value, 0);
}

TEST(SpringValue, TakesItsFirstTargetAtOnceAndSpringsToLaterOnes)
{
    SpringValue value;
    value.setResponse(0.5);
    value.setDampingFraction(0.78);
    value.setTarget(3);
    EXPECT_EQ(value.value(), 3);
    EXPECT_FALSE(value.moving());

    value.setTarget(4);
    EXPECT_TRUE(value.moving());
    value.advance(0.1);
    EXPECT_GT(value.value(), 3);
    EXPECT_LT(value.value(), 4);
    // The cap of 200 steps, a little over three seconds, ends the loop even if moving() never
    // turns false.
    for (int i = 0; i < 200 && value.moving(); ++i)
        value.advance(1.0 / 60);
    EXPECT_FALSE(value.moving());
    EXPECT_EQ(value.value(), 4);

    value.setAnimated(false); // reduce motion
    value.setTarget(1);
    EXPECT_EQ(value.value(), 1);
    EXPECT_FALSE(value.moving());
}

} // namespace
