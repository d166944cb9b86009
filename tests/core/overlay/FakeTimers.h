/*
 * Stands in for real one-shot timers: factory() hands out timers whose deadlines lie on a shared
 * clock, and advance() moves that clock and runs their callbacks. The timers refer back to this
 * object, so it must outlive them.
 */
#pragma once

#include "core/overlay/OneShotTimer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// One-shot timers on a clock that moves only when the test advances it.
class FakeTimers
{
public:
    OneShotTimerFactory factory()
    {
        return [this](std::function<void()> onFire) -> std::unique_ptr<OneShotTimer> {
            auto entry = std::make_shared<Entry>();
            entry->fire = std::move(onFire);
            // Kept weakly: a timer that has been destroyed takes its entry with it and can't fire
            // any more.
            m_entries.push_back(entry);
            return std::make_unique<Timer>(*this, entry);
        };
    }

    // Moves the clock on, firing every due timer in the order of its deadline.
    void advance(double seconds)
    {
        const double target = m_now + seconds;
        // Looked up afresh after each callback, so a timer started by a callback still fires in
        // this call if it falls due by the target.
        while (auto entry = nextDue(target)) {
            m_now = *entry->deadline;
            // Cleared before the callback runs, so that a restart from within it is kept.
            entry->deadline.reset();
            entry->fire();
        }
        m_now = target;
    }

    double now() const { return m_now; }

private:
    struct Entry
    {
        std::optional<double> deadline;
        std::function<void()> fire;
    };

    class Timer final : public OneShotTimer
    {
    public:
        Timer(FakeTimers &owner, std::shared_ptr<Entry> entry) : m_owner(owner), m_entry(std::move(entry)) { }
        void start(double seconds) override { m_entry->deadline = m_owner.m_now + seconds; }
        void stop() override { m_entry->deadline.reset(); }

    private:
        FakeTimers &m_owner;
        std::shared_ptr<Entry> m_entry;
    };

    std::shared_ptr<Entry> nextDue(double target)
    {
        std::shared_ptr<Entry> due;
        for (const auto &weak : m_entries) {
            auto entry = weak.lock();
            // The small tolerance absorbs rounding: 0.1 + 0.2 comes out slightly above 0.3. On
            // equal deadlines the timer made first wins.
            if (entry && entry->deadline && *entry->deadline <= target + 1e-12
                && (!due || *entry->deadline < *due->deadline))
                due = entry;
        }
        return due;
    }

    double m_now = 0;
    std::vector<std::weak_ptr<Entry>> m_entries;
};
