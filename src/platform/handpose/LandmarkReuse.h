#pragma once

#include "platform/FrameView.h"
#include "platform/handpose/HandRegion.h"

#include <array>
#include <cstdint>
#include <vector>

// Whether a followed hand's joints from the landmark network's last run still
// hold for this frame, so that the network, the tracker's largest cost, may
// sit the frame out. Only for a hand that stood still: its joints moved less
// than `stillTravel` of its size from the run before to the last one, and the
// picture under it has not changed since that run (a coarse look at its
// region). It then sits out at most `inARowAtMost` frames in a row: a change
// too small for the look (a couple of pixels) is seen at most that many
// frames late.
namespace LandmarkReuse {

constexpr double stillTravel = 0.02;
constexpr int inARowAtMost = 2;

// The look: luma on a `lookSide` × `lookSide` grid over the region's upright
// box. It changed when more than `changedSamplesAtMost` samples moved by more
// than `sampleChange` levels: six times the spread of a webcam's noise between
// two frames, while a hand that moves 1 % of its size changes a few dozen.
constexpr int lookSide = 32;
constexpr int sampleChange = 12;
constexpr int changedSamplesAtMost = 5;

constexpr bool mayReuse(double travel, int reusedInARow, bool lookChanged)
{
    return travel < stillTravel && reusedInARow < inARowAtMost && !lookChanged;
}

// How far the joints moved between two runs: their mean distance as a share
// of the hand's size (the longer side of the joints' box), in pixels.
double travel(const std::array<FramePoint, 21> &before, const std::array<FramePoint, 21> &now, int frameWidth,
              int frameHeight);

std::vector<uint8_t> look(const FrameView &frame, const HandRegion &region);
// Looks of different sizes (none yet, or another frame) count as changed.
bool lookChanged(const std::vector<uint8_t> &before, const std::vector<uint8_t> &now);

} // namespace LandmarkReuse
