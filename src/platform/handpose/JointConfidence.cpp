/*
 * Spreads one hand-wide presence score over 21 joints, lowering it with each joint's pixel
 * distance outside the frame.
 */
#include "platform/handpose/JointConfidence.h"

#include <algorithm>
#include <cmath>

namespace JointConfidence {

std::array<double, 21> derive(double presence, const std::array<FramePoint, 21> &joints, int w, int h)
{
    // Distances in pixels, so that the fade is the same across and down.
    const double handSize =
        std::max(std::hypot((joints[9].x - joints[0].x) * w, (joints[9].y - joints[0].y) * h), 1.0);
    std::array<double, 21> out{};
    for (size_t j = 0; j < joints.size(); ++j) {
        const double x = joints[j].x * w, y = joints[j].y * h;
        const double dx = std::max({0.0, -x, x - w}), dy = std::max({0.0, -y, y - h});
        // With a hand of 200 px the fade spans 50 px: a joint 25 px outside keeps half the
        // presence.
        const double visibility = std::clamp(1.0 - std::hypot(dx, dy) / (fadeOutside * handSize), 0.0, 1.0);
        out[j] = std::clamp(presence, 0.0, 1.0) * visibility;
    }
    return out;
}

} // namespace JointConfidence
