#pragma once

// A timer on the thread that made it, counting in milliseconds. Destroying it
// cancels what is pending, so work never runs after its owner is gone.
class Timer
{
public:
    virtual ~Timer() = default;
    // Starts counting `ms` (a one-shot fires once, a repeating timer every
    // `ms`); a running count is cancelled and restarted. A negative count is 0.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};
