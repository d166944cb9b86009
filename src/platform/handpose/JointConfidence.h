#pragma once

#include "platform/handpose/HandRegion.h"

#include <array>

// The landmark network gives one presence score for the whole hand and no
// confidence per joint. A joint's confidence is the hand's presence times how
// visible the joint is: 1 inside the frame, falling linearly to 0 at a quarter
// of the hand's size (wrist to middle-finger base) outside it. So the joints
// of a hand cut off by the frame's edge turn unsure where the cut is, while
// the ones in view keep the hand's score.
namespace JointConfidence {

constexpr double fadeOutside = 0.25; // in hand sizes

std::array<double, 21> derive(double presence, const std::array<FramePoint, 21> &joints, int frameWidth,
                              int frameHeight);

} // namespace JointConfidence
