#include "platform/LookupCache.h"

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
