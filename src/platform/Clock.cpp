/*
 * Reads steady-clock time as fractional milliseconds, through a stateless instance that callers
 * can share.
 */
#include "platform/Clock.h"

#include <chrono>

double SteadyClock::nowMs() const
{
    using namespace std::chrono;
    const auto sinceEpoch = steady_clock::now().time_since_epoch();
    return duration<double, std::milli>(sinceEpoch).count() + 1.0;
}

const Clock &SteadyClock::shared()
{
    // Concurrent first calls still construct it once.
    static const SteadyClock clock;
    return clock;
}
