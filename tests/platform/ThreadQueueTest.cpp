// How a queue with a thread of its own ends: the work that runs finishes,
// the work still waiting is dropped without running, whoever ends it.

#include "platform/SerialQueue.h"

#include "support/Latch.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Whether the queue's end reached the work running on it within `bound`.
bool endReachesRunningWork(std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    const QDeadlineTimer deadline(bound);
    while (!QThread::currentThread()->isInterruptionRequested()) {
        if (deadline.hasExpired())
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

TEST(ThreadQueue, endedByItsOwnerItFinishesTheRunningWorkAndDropsTheWaiting)
{
    std::vector<std::string> ran;
    bool sawTheEnd = false;
    Latch running;
    auto queue = std::make_unique<ThreadQueue>(QStringLiteral("ended.by.owner"));
    queue->post([&] {
        running.open();
        sawTheEnd = endReachesRunningWork();
        ran.push_back("running");
    });
    for (const char *name : {"waiting 1", "waiting 2", "waiting 3"})
        queue->post([&ran, name] { ran.push_back(name); });
    ASSERT_TRUE(running.wait()) << "the first work never ran";
    queue.reset();

    EXPECT_TRUE(sawTheEnd) << "the running work never saw its queue end";
    EXPECT_EQ(ran, std::vector<std::string>{"running"});
}

TEST(ThreadQueue, endedByItsOwnWorkItDropsTheWaitingWork)
{
    std::vector<std::string> ran;
    Latch release;
    Latch stopped;
    auto queue = std::make_shared<ThreadQueue>(QStringLiteral("ended.by.its.work"));
    ThreadQueue *raw = queue.get();
    raw->post([&stopped] {
        QThread *thread = QThread::currentThread();
        QObject::connect(thread, &QThread::finished, thread, [&stopped] { stopped.open(); }, Qt::DirectConnection);
    });
    // Holds the only reference: its end ends the queue, on the queue's thread.
    raw->post([held = std::move(queue), &release, &ran]() mutable {
        EXPECT_TRUE(release.wait()) << "the test never posted the waiting work";
        held.reset();
        ran.push_back("ending");
    });
    for (const char *name : {"waiting 1", "waiting 2"})
        raw->post([&ran, name] { ran.push_back(name); });
    release.open();

    ASSERT_TRUE(stopped.wait()) << "the queue's thread never stopped";
    EXPECT_EQ(ran, std::vector<std::string>{"ending"});
}

} // namespace
