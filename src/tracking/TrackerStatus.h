#pragma once

#include <QString>

// The tracker's readout, sent at most every 500 ms.
struct TrackerStatus
{
    int fps = 0;        // frames in the last completed window of at least 1000 ms
    int detectMs = 0;   // smoothed detection time, rounded half away from zero
    QString light;      // light class
    bool operator==(const TrackerStatus &) const = default;
};
