#include "platform/LookupCache.h"

#include "support/EventWait.h"
#include "support/FakeTime.h"
#include "support/Latch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <future>

// Work that hangs (a file on a stalled network folder) holds only the lookup
// thread: the asker hears "not yet" at once, may ask again without the work
// running twice, and takes the answer in on its own thread once it is there.
TEST(LookupCache, answersLaterAndNeverHoldsTheAsker)
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    int runs = 0;
    const auto hangingWork = [&] {
        ++runs;
        released.wait_for(std::chrono::seconds(10));
        return 42;
    };
    std::vector<QString> answered;
    QThread *answeredOn = nullptr;

    LookupCache<QString, int> cache(QStringLiteral("test.lookups"));
    cache.onAnswer = [&](const QString &question) {
        answered.push_back(question);
        answeredOn = QThread::currentThread();
    };
    EXPECT_EQ(cache.answer(QStringLiteral("q"), hangingWork), std::nullopt);
    EXPECT_EQ(cache.answer(QStringLiteral("q"), hangingWork), std::nullopt);
    release.set_value();

    // Waits for the answer's arrival, for ten seconds at most.
    const QDeadlineTimer deadline(10'000);
    while (answered.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(answered, std::vector<QString>{QStringLiteral("q")});
    EXPECT_EQ(answeredOn, QThread::currentThread());
    EXPECT_EQ(cache.answer(QStringLiteral("q"), hangingWork), 42);
    EXPECT_EQ(runs, 1);
}

// A lookup that does not return (a read from a stalled network folder)
// holds neither the questions after it nor the cache's end.
class LookupCacheStuck : public testing::Test
{
protected:
    void TearDown() override
    {
        // The stuck lookup returns at last, so its thread can stop.
        release.open();
        EXPECT_TRUE(returned.wait()) << "the stuck lookup never returned";
    }

    int stuckWork()
    {
        running.open();
        EXPECT_TRUE(release.wait()) << "the test never let the stuck lookup go";
        returned.open();
        return -1;
    }

    Latch running;
    Latch release;
    Latch returned;
    FakeTime time;
};

TEST_F(LookupCacheStuck, theQuestionsAfterItAreAnsweredOnAnotherThread)
{
    std::vector<QString> answered;
    LookupCache<QString, int> cache(QStringLiteral("test.lookups"), time);
    cache.onAnswer = [&](const QString &question) { answered.push_back(question); };
    EXPECT_EQ(cache.answer(QStringLiteral("stuck"), [this] { return stuckWork(); }), std::nullopt);
    EXPECT_EQ(cache.answer(QStringLiteral("a"), [] { return 1; }), std::nullopt);
    EXPECT_EQ(cache.answer(QStringLiteral("b"), [] { return 2; }), std::nullopt);
    ASSERT_TRUE(running.wait()) << "the stuck lookup never started";

    time.advanceMs(LookupCache<QString, int>::stuckAfterMs);
    ASSERT_TRUE(runEventsUntil([&] { return answered.size() == 2; })) << "the questions after the stuck one were never answered";
    EXPECT_EQ(answered, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(cache.answer(QStringLiteral("b"), [] { return 0; }), 2);
    // Asked again, the stuck question is not worked out again, ahead of the next.
    EXPECT_EQ(cache.answer(QStringLiteral("stuck"), [this] { return stuckWork(); }), std::nullopt);
    EXPECT_EQ(cache.answer(QStringLiteral("c"), [] { return 3; }), std::nullopt);
    ASSERT_TRUE(runEventsUntil([&] { return answered.size() == 3; })) << "the question after the stuck one asked again was never answered";
    EXPECT_EQ(answered.back(), QStringLiteral("c"));
}

TEST_F(LookupCacheStuck, theCacheEndsWithoutWaitingForIt)
{
    {
        LookupCache<QString, int> cache(QStringLiteral("test.lookups"), time);
        cache.answer(QStringLiteral("stuck"), [this] { return stuckWork(); });
        ASSERT_TRUE(running.wait()) << "the stuck lookup never started";
    }
    EXPECT_FALSE(returned.wait(std::chrono::milliseconds(0))) << "the cache waited for its stuck lookup";
}
