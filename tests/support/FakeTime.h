#pragma once

#include "platform/Clock.h"
#include "platform/Timers.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// A clock and its timers that stand still until the test moves them. Moving
// the clock fires every timer that falls due on the way, in the order of its
// deadline, with the clock standing at that deadline; a repeating timer fires
// once per interval passed (a zero interval counts as one millisecond, as a
// zero-interval Qt timer fires once per turn of the loop). Timers fire on the
// test's thread, whichever thread the code under test thinks it is on.
class FakeTime final : public Clock, public Timers
{
public:
    explicit FakeTime(double startMs = 1000.0) : m_now(startMs) { }

    double nowMs() const override { return m_now; }

    std::unique_ptr<Timer> oneShot(std::function<void()> fire) override { return make(false, std::move(fire)); }
    std::unique_ptr<Timer> repeating(std::function<void()> tick) override { return make(true, std::move(tick)); }

    // Moves the clock on by `ms`, firing what falls due.
    void advanceMs(double ms) { moveTo(m_now + std::max(ms, 0.0)); }

    // Puts the clock at `ms`: forward fires what falls due, backward fires
    // nothing.
    void setMs(double ms)
    {
        if (ms < m_now)
            m_now = ms;
        else
            moveTo(ms);
    }

    // The intervals of the timers that are counting, in the order they were made.
    std::vector<int> liveIntervals() const
    {
        std::vector<int> intervals;
        for (const auto &weak : m_entries) {
            if (const auto entry = weak.lock(); entry && entry->deadline)
                intervals.push_back(entry->intervalMs);
        }
        return intervals;
    }

private:
    struct Entry
    {
        bool repeats = false;
        int intervalMs = 0;
        std::optional<double> deadline;
        std::function<void()> fire;
    };

    class FakeTimer final : public Timer
    {
    public:
        FakeTimer(FakeTime &owner, std::shared_ptr<Entry> entry) : m_owner(owner), m_entry(std::move(entry)) { }
        void start(int ms) override
        {
            m_entry->intervalMs = std::max(ms, 0);
            m_entry->deadline = m_owner.m_now + m_entry->intervalMs;
        }
        void stop() override { m_entry->deadline.reset(); }
        bool isActive() const override { return m_entry->deadline.has_value(); }

    private:
        FakeTime &m_owner;
        std::shared_ptr<Entry> m_entry;
    };

    std::unique_ptr<Timer> make(bool repeats, std::function<void()> fire)
    {
        auto entry = std::make_shared<Entry>();
        entry->repeats = repeats;
        entry->fire = std::move(fire);
        m_entries.push_back(entry);
        return std::make_unique<FakeTimer>(*this, entry);
    }

    void moveTo(double target)
    {
        while (const std::shared_ptr<Entry> entry = nextDue(target)) {
            m_now = std::max(m_now, *entry->deadline);
            if (entry->repeats)
                entry->deadline = *entry->deadline + std::max(entry->intervalMs, 1);
            else
                entry->deadline.reset();
            entry->fire();
        }
        m_now = target;
    }

    std::shared_ptr<Entry> nextDue(double target)
    {
        std::erase_if(m_entries, [](const std::weak_ptr<Entry> &weak) { return weak.expired(); });
        std::shared_ptr<Entry> due;
        for (const auto &weak : m_entries) {
            auto entry = weak.lock();
            if (entry && entry->deadline && *entry->deadline <= target + 1e-9
                && (!due || *entry->deadline < *due->deadline))
                due = entry;
        }
        return due;
    }

    double m_now;
    std::vector<std::weak_ptr<Entry>> m_entries;
};
