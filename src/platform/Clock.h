#pragma once

// Monotonic milliseconds, the time base of frames, engine calls and the
// tracker's intervals. Never 0: some fields use 0 for "not started".
class Clock
{
public:
    virtual ~Clock() = default;
    virtual double nowMs() const = 0;
};

// The real monotonic clock (std::chrono::steady_clock), offset so that it
// never reads 0.
class SteadyClock final : public Clock
{
public:
    double nowMs() const override;

    // One process-wide instance for code that is not handed a clock.
    static const Clock &shared();
};
