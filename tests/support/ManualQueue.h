#pragma once

#include "platform/SerialQueue.h"

#include <deque>
#include <functional>

// A serial queue that runs only when the test says so, on the test's thread.
// Timers made on it come from the test's FakeTime.
class ManualQueue final : public SerialQueue
{
public:
    void post(std::function<void()> work) override { m_work.push_back(std::move(work)); }

    void drain() override { runAll(); }

    // Runs the work posted so far and whatever it posts here; the count run.
    int runAll()
    {
        int count = 0;
        while (!m_work.empty()) {
            auto work = std::move(m_work.front());
            m_work.pop_front();
            work();
            ++count;
        }
        return count;
    }

    bool idle() const { return m_work.empty(); }

private:
    std::deque<std::function<void()>> m_work;
};

// Runs both queues until neither has work left.
inline void runUntilIdle(ManualQueue &a, ManualQueue &b)
{
    while (a.runAll() + b.runAll() > 0) { }
}
