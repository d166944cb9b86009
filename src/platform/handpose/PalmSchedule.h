#pragma once

#include <cstddef>

// When the palm network runs. It finds hands in the whole frame and costs
// more than following them, so it runs only while fewer hands are followed
// than are wanted, and then not on every frame. While none is followed: on
// every frame whose picture moved, so that a hand sweeping into view is found
// the frame it enters (found later, the start of a sweep is lost and only the
// stroke back is seen). A hand coming in slowly moves the picture too, since
// the tracker compares with the picture as it last moved; so a still picture
// is searched again only every `intervalWhileSearching`-th frame, for a hand
// the last look missed (on the same picture it mostly misses again). While some
// are followed and more are allowed, on every `intervalWhileFollowing`-th
// frame (a second hand joining is found within half a second).
namespace PalmSchedule {

constexpr int intervalWhileSearching = 8;
constexpr int intervalWhileFollowing = 15;

// `framesSincePalm` counts this frame and the ones before it since the palm
// network last ran; after a reset it is `afterReset`, so the first frame looks.
constexpr int afterReset = intervalWhileFollowing;

constexpr bool due(size_t followed, size_t wanted, int framesSincePalm, bool pictureMoved)
{
    if (followed >= wanted)
        return false;
    if (followed == 0)
        return pictureMoved || framesSincePalm >= intervalWhileSearching;
    return framesSincePalm >= intervalWhileFollowing;
}

} // namespace PalmSchedule
