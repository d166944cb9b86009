#pragma once

#include "tracking/TrackerStatus.h"

#include <QString>

#include <functional>
#include <optional>

// The tracker's readout, frame by frame: the frame rate over windows of at
// least 1000 ms, the detection time smoothed over the frames that ran one, and
// the light class sampled at most every 500 ms. Each frame may give a status,
// at most one every 500 ms. Lives on the tracker queue.
class TrackerReadout
{
public:
    static constexpr double rateWindowMs = 1000;
    static constexpr double lightEveryMs = 500;
    static constexpr double statusEveryMs = 500;

    // A camera run starts at `now`: a new rate window opens there; the last
    // rate, detection time and light carry over.
    void restart(double now);

    // One frame at `now`, with the time its detection took when one ran;
    // `measureLight` is asked for the frame's light class when a sample is due.
    std::optional<TrackerStatus> frame(double now, std::optional<double> detectMs,
                                       const std::function<QString()> &measureLight);

private:
    int m_frames = 0;
    double m_windowAt = 0;
    int m_fps = 0;
    double m_detectMs = 0;
    double m_lastLightAt = 0;
    QString m_light = QStringLiteral("unknown");
    double m_lastStatusAt = 0;
};
