#pragma once

#include <cstddef>

// When the palm network runs. It finds hands in the whole frame and costs
// more than following them, so it runs only while fewer hands are followed
// than are wanted, and then not on every frame.
//
// While none is followed and swipes are watched: on every frame whose picture
// moved, so that a hand sweeping into view is found the frame it enters (found
// later, the start of a sweep is lost and only the stroke back is seen). So
// too for a second after a hand was seen, while the presenter is gesturing
// and a hand the networks lost for a frame should come back at once. Else,
// with swipes off, only held poses matter, and one found a frame or two late
// loses nothing, so a moving picture is searched on every
// `intervalWhileMoving`-th frame: a presenter in view who talks and turns
// moves the picture on almost every frame without raising a hand.
//
// A hand coming in slowly moves the picture too, since the tracker compares
// with the picture as it last moved; so a still picture is searched again only
// every `intervalWhileSearching`-th frame, for a hand the last look missed (on
// the same picture it mostly misses again). While some are followed and more
// are allowed, on every `intervalWhileFollowing`-th frame (a second hand
// joining is found within half a second).
namespace PalmSchedule {

constexpr int intervalWhileMoving = 3;
constexpr int framesAHandIsRecent = 30;
constexpr int intervalWhileSearching = 8;
constexpr int intervalWhileFollowing = 15;

// `framesSincePalm` counts this frame and the ones before it since the palm
// network last ran; after a reset it is `afterReset`, so the first frame looks.
constexpr int afterReset = intervalWhileFollowing;

struct Picture
{
    bool movedNow = false;       // this frame's picture moved
    bool movedSincePalm = false; // some frame's did since the palm network last ran
};

// Whether a hand must be found on the very frame the picture moves:
// `framesSinceHand` counts this frame and the ones before it since one was
// last followed.
constexpr bool eager(bool swipesWatched, int framesSinceHand)
{
    return swipesWatched || framesSinceHand <= framesAHandIsRecent;
}

constexpr bool due(size_t followed, size_t wanted, int framesSincePalm, Picture picture, bool eager)
{
    if (followed >= wanted)
        return false;
    if (followed > 0)
        return framesSincePalm >= intervalWhileFollowing;
    if (framesSincePalm >= intervalWhileSearching)
        return true;
    if (eager)
        return picture.movedNow;
    return picture.movedSincePalm && framesSincePalm >= intervalWhileMoving;
}

} // namespace PalmSchedule
