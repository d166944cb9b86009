#pragma once

#include "tracking/EngineRecords.h"

#include <optional>
#include <vector>

// One delivered frame.
struct TrackerFrame
{
    // The chosen hand's 21 points in joint order; absent when the frame was not
    // analysed or no hand was accepted.
    std::optional<std::vector<Pt>> points;
    std::optional<EngineOutput> present;
    std::optional<EngineOutput> practice;
    double time = 0; // arrival, monotonic milliseconds
    bool operator==(const TrackerFrame &) const = default;
};
