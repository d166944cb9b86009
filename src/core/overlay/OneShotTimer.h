#pragma once

#include <functional>
#include <memory>

// A restartable one-shot timer on its owner's thread. Destroying it cancels
// what is pending, so work never runs after its owner is gone.
class OneShotTimer
{
public:
    virtual ~OneShotTimer() = default;
    // Fires once after `seconds`; a pending count is cancelled and restarted.
    virtual void start(double seconds) = 0;
    virtual void stop() = 0;
};

// Makes a timer that runs `onFire` when it fires.
using OneShotTimerFactory = std::function<std::unique_ptr<OneShotTimer>(std::function<void()> onFire)>;

// Timers on the Qt event loop of the calling thread.
OneShotTimerFactory qtOneShotTimers();
