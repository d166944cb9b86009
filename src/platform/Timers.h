#pragma once

#include "platform/Timer.h"

#include <functional>
#include <memory>

// Makes timers. Each timer fires on the thread that made it, so it is made,
// started and destroyed there.
class Timers
{
public:
    virtual ~Timers() = default;
    // Runs `fire` once per start.
    virtual std::unique_ptr<Timer> oneShot(std::function<void()> fire) = 0;
    // Runs `tick` every interval from start until stopped.
    virtual std::unique_ptr<Timer> repeating(std::function<void()> tick) = 0;
};
