#pragma once

#include <cstddef>

// When the palm network runs. It finds hands in the whole frame and costs
// more than following them, so it runs only while fewer hands are followed
// than are wanted, and then not on every frame: while none is followed, on
// every `intervalWhileSearching`-th frame, so that at 30 frames/s a hand that
// comes into view is found within 100 ms (three frames later at most); while
// some are followed and more are allowed, on every `intervalWhileFollowing`-th
// frame (a second hand joining is found within half a second).
namespace PalmSchedule {

constexpr int intervalWhileSearching = 4;
constexpr int intervalWhileFollowing = 15;

// `framesSincePalm` counts this frame and the ones before it since the palm
// network last ran; after a reset it is `afterReset`, so the first frame looks.
constexpr int afterReset = intervalWhileFollowing;

constexpr bool due(size_t followed, size_t wanted, int framesSincePalm)
{
    return followed < wanted
        && framesSincePalm >= (followed == 0 ? intervalWhileSearching : intervalWhileFollowing);
}

} // namespace PalmSchedule
