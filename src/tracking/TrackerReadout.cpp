/*
 * Smooths detection times, counts frames per window and spaces out light readings and status
 * reports.
 */
#include "tracking/TrackerReadout.h"

#include <cmath>

void TrackerReadout::restart(double now)
{
    m_frames = 0;
    m_windowAt = now;
}

std::optional<TrackerStatus> TrackerReadout::frame(double now, std::optional<double> detectMs,
                                                   const std::function<QString()> &measureLight)
{
    // Zero means no time yet, so the first is taken whole; after 20, a 30 gives 18 + 3 = 21.
    if (detectMs)
        m_detectMs = m_detectMs == 0 ? *detectMs : 0.9 * m_detectMs + 0.1 * *detectMs;

    if (now - m_lastLightAt > lightEveryMs) {
        m_lastLightAt = now;
        m_light = measureLight();
    }

    ++m_frames;
    if (now - m_windowAt >= rateWindowMs) {
        m_fps = m_frames;
        m_frames = 0;
        m_windowAt = now;
    }

    // Frames in between still count towards the figures above.
    if (now - m_lastStatusAt <= statusEveryMs)
        return std::nullopt;
    m_lastStatusAt = now;
    return TrackerStatus{m_fps, int(std::lround(m_detectMs)), m_light};
}
