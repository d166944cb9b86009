#pragma once

#include <cstddef>

// When the palm network runs. It finds hands in the whole frame and costs
// more than following them, so it runs only while fewer hands are followed
// than are wanted: on every frame while none is followed, and on every
// `intervalWhileFollowing`-th frame while some are and more are allowed.
namespace PalmSchedule {

constexpr int intervalWhileFollowing = 5;

// `framesSincePalm` counts this frame and the ones before it since the palm
// network last ran.
constexpr bool due(size_t followed, size_t wanted, int framesSincePalm)
{
    return followed < wanted && (followed == 0 || framesSincePalm >= intervalWhileFollowing);
}

} // namespace PalmSchedule
