#pragma once

#include <QString>

#include <optional>

// The hand-distance readout of the camera check and the advice that goes with
// it, from the engine's hand scale (larger when the hand is nearer).
struct HandDistance
{
    QString label;  // "Too far", "Too close", "Good", or "–" while unknown
    QString advice; // empty when there is none

    bool operator==(const HandDistance &) const = default;

    // Scales below 0.06 are far and above 0.3 close; both bounds are good. A
    // frame without hand points or without a scale has no distance.
    static HandDistance of(std::optional<double> scale, bool hand);
    static QString unknownLabel();
};
