#pragma once

#include <vector>

// Whether the camera picture changed from one frame to the next, judged on
// the light meter's sparse grid of luma samples (LightMeter::sample). A
// sample changed when its luma moved by more than `sampleChange` levels, well
// above a webcam's noise; the picture moved when at least `movedShare` of its
// samples changed, about what the edge of a hand coming into view covers.
namespace PictureMotion {

constexpr double sampleChange = 24;
constexpr double movedShare = 0.01;

// Samples of two frames over the same grid; without a comparable earlier
// frame (none yet, or another grid) the picture counts as moved.
bool moved(const std::vector<double> &before, const std::vector<double> &now);

} // namespace PictureMotion
