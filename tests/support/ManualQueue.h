#pragma once

#include "platform/SerialQueue.h"

#include <deque>
#include <memory>
#include <vector>

// A serial queue that runs only when the test says so, on the test's thread.
// Its timers fire only through fireTimers().
class ManualQueue final : public SerialQueue
{
public:
    void post(std::function<void()> work) override { m_work.push_back(std::move(work)); }

    std::unique_ptr<QueueTimer> startRepeating(int intervalMs, std::function<void()> tick) override
    {
        auto entry = std::make_shared<Entry>(Entry{intervalMs, std::move(tick), true});
        m_timers.push_back(entry);
        return std::make_unique<Handle>(entry);
    }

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

    // Calls every live timer once.
    void fireTimers()
    {
        const auto timers = m_timers;
        for (const auto &entry : timers) {
            // Called through a copy: the tick may drop its own timer.
            if (entry->alive) {
                const auto tick = entry->tick;
                tick();
            }
        }
    }

    // The intervals of the timers still alive.
    std::vector<int> liveTimers() const
    {
        std::vector<int> intervals;
        for (const auto &entry : m_timers) {
            if (entry->alive)
                intervals.push_back(entry->intervalMs);
        }
        return intervals;
    }

private:
    struct Entry
    {
        int intervalMs;
        std::function<void()> tick;
        bool alive;
    };
    struct Handle final : QueueTimer
    {
        explicit Handle(std::shared_ptr<Entry> e) : entry(std::move(e)) { }
        // A dropped timer lets go of its tick and of what the tick holds
        // (often something that holds this queue).
        ~Handle() override
        {
            entry->alive = false;
            entry->tick = nullptr;
        }
        std::shared_ptr<Entry> entry;
    };

    std::deque<std::function<void()>> m_work;
    std::vector<std::shared_ptr<Entry>> m_timers;
};

// Runs both queues until neither has work left.
inline void runUntilIdle(ManualQueue &a, ManualQueue &b)
{
    while (a.runAll() + b.runAll() > 0) { }
}
