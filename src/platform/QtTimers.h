#pragma once

#include "platform/Timers.h"

// Timers on the Qt event loop of the thread that makes them.
class QtTimers final : public Timers
{
public:
    std::unique_ptr<Timer> oneShot(std::function<void()> fire) override;
    std::unique_ptr<Timer> repeating(std::function<void()> tick) override;

    // One process-wide instance; it holds no state.
    static QtTimers &shared();
};
