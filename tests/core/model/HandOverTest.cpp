#include "platform/HandOver.h"
#include "support/ManualQueue.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A sender queue and a receiving thread that runs only when the test lets it.
struct Rig
{
    explicit Rig(int bound)
    {
        handOver = HandOver<int>::make(
                sender, [this](std::function<void()> work) { receiver.push_back(std::move(work)); },
                [this](const int &value) { received.push_back(value); }, bound);
    }

    void offer(int value, bool mustArrive = false)
    {
        sender->post([this, value, mustArrive] { handOver->offer(value, mustArrive); });
        sender->runAll();
    }

    // The receiver catches up, and its arrivals reach the sender.
    void catchUp()
    {
        while (!receiver.empty() || !sender->idle()) {
            while (!receiver.empty()) {
                auto work = std::move(receiver.front());
                receiver.pop_front();
                work();
            }
            sender->runAll();
        }
    }

    std::shared_ptr<ManualQueue> sender = std::make_shared<ManualQueue>();
    std::deque<std::function<void()>> receiver;
    std::vector<int> received;
    std::shared_ptr<HandOver<int>> handOver;
};

} // namespace

TEST(HandOver, aReceiverThatKeepsUpGetsEveryValueInOrder)
{
    Rig rig(4);
    for (int i = 1; i <= 3; ++i)
        rig.offer(i);
    rig.catchUp();
    for (int i = 4; i <= 6; ++i) {
        rig.offer(i);
        rig.catchUp();
    }
    EXPECT_EQ(rig.received, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rig.handOver->onTheWay(), 0);
}

TEST(HandOver, aStalledReceiverHoldsABoundedQueueAndLosesNothingThatMustArrive)
{
    Rig rig(4);
    std::vector<int> mustArrive;
    for (int i = 1; i <= 10'000; ++i) {
        const bool events = i % 1000 == 0;
        if (events)
            mustArrive.push_back(i);
        rig.offer(i, events);
        // What waits for the receiver: the bound, plus the values that must arrive.
        ASSERT_LE(rig.receiver.size(), size_t(4) + mustArrive.size()) << i;
    }
    EXPECT_EQ(rig.receiver.size(), size_t(4 + 10));

    rig.catchUp();
    // The first four, then every value that must arrive, in order; the last
    // one is 10000 itself, so nothing newer waited.
    std::vector<int> expected{1, 2, 3, 4};
    expected.insert(expected.end(), mustArrive.begin(), mustArrive.end());
    EXPECT_EQ(rig.received, expected);
    EXPECT_FALSE(rig.handOver->hasWaiting());
}

TEST(HandOver, theNewestMergedValueFollowsOnceTheReceiverCatchesUp)
{
    Rig rig(2);
    for (int i = 1; i <= 9; ++i)
        rig.offer(i);
    EXPECT_TRUE(rig.handOver->hasWaiting());
    rig.catchUp();
    EXPECT_EQ(rig.received, (std::vector<int>{1, 2, 9}));
}

TEST(HandOver, aValueThatMustArriveSupersedesTheWaitingOne)
{
    Rig rig(1);
    rig.offer(1);
    rig.offer(2);
    rig.offer(3, true);
    rig.offer(4);
    rig.catchUp();
    EXPECT_EQ(rig.received, (std::vector<int>{1, 3, 4}));
}
