#include "support/FakeTime.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

// Moving the clock fires what falls due on the way, in deadline order, each
// seeing the clock at its own deadline; a restart moves a deadline, a stop or a
// destroyed timer fires nothing.
TEST(FakeTime, firesDueTimersInOrderAtTheirDeadlines)
{
    FakeTime time(0);
    QStringList fired;
    auto note = [&](const char *name) {
        return [&fired, &time, name] { fired << QString::fromLatin1(name) + "@" + QString::number(time.nowMs()); };
    };
    auto tick = time.repeating(note("tick"));
    auto once = time.oneShot(note("once"));
    auto stopped = time.oneShot(note("stopped"));
    auto dropped = time.oneShot(note("dropped"));
    tick->start(1000);
    once->start(1500);
    stopped->start(500);
    stopped->stop();
    dropped->start(200);
    dropped.reset();

    time.advanceMs(1400);
    once->start(350); // restarted: due at 1750 now
    time.advanceMs(1600);
    EXPECT_EQ(fired, (QStringList{"tick@1000", "once@1750", "tick@2000", "tick@3000"}));
    EXPECT_EQ(time.nowMs(), 3000);
    EXPECT_FALSE(once->isActive());
    EXPECT_TRUE(tick->isActive());
    EXPECT_EQ(time.liveIntervals(), std::vector<int>{1000});
}

// A timer may stop itself or start another while it fires.
TEST(FakeTime, aFiringTimerMayStopItselfOrStartAnother)
{
    FakeTime time(0);
    int ticks = 0;
    int chained = 0;
    std::unique_ptr<Timer> tick;
    std::unique_ptr<Timer> chain = time.oneShot([&] { ++chained; });
    tick = time.repeating([&] {
        if (++ticks == 2) {
            tick->stop();
            chain->start(100);
        }
    });
    tick->start(10);
    time.advanceMs(1000);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(chained, 1);
}
