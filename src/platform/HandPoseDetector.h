#pragma once

#include "platform/FrameView.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// One joint of a detected hand: its location in fractions of the frame, origin
// bottom left, and a confidence from 0 to 1.
struct HandJoint
{
    double x = 0;
    double y = 0;
    double confidence = 0;
};

// One detected hand: its confidence and its 21 joints in the shared order
// (wrist; thumb, index, middle, ring, little finger, each from base to tip).
// A joint the detector did not recognise is absent.
struct DetectedHand
{
    double confidence = 0;
    std::array<std::optional<HandJoint>, 21> joints;
};

// A hand model the detector cannot use: its file name, and whether the file
// is missing (else it is damaged).
struct HandModelProblem
{
    std::string model;
    bool missing = false;

    bool operator==(const HandModelProblem &) const = default;
};

// The on-device hand-pose detector. Called on one thread (the tracker's) for
// frame after frame; it may keep state between frames to track hands.
class HandPoseDetector
{
public:
    virtual ~HandPoseDetector() = default;

    // At most maxHands hands found in the frame; none for an invalid frame.
    virtual std::vector<DetectedHand> detect(const FrameView &frame, int maxHands) = 0;

    // Forgets any hand tracked from earlier frames.
    virtual void reset() = 0;

    // Says that the next frame's picture differs from the one before, so a
    // hand may have just come into view. A detector that looks for new hands
    // only now and then looks on that frame; others need not care.
    virtual void pictureMoved() { }
    // Whether hand sweeps are being judged, so that a hand must be found on
    // the very frame it comes into view (until told, it must). Held poses can
    // wait a frame or two, which lets a detector look for new hands less often.
    virtual void setSwipesWatched(bool) { }
    // Why this detector can find no hand at all; absent when it works. Fixed
    // when the detector is made, so any thread may ask.
    virtual std::optional<HandModelProblem> modelProblem() const { return std::nullopt; }
};
