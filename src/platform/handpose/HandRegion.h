#pragma once

#include "platform/handpose/PalmDecoder.h"

#include <array>

// A point in fractions of the frame, origin top left, y downwards.
struct FramePoint
{
    double x = 0;
    double y = 0;
};

// The rotated square of the frame that the landmark network looks at: centre
// and size in fractions of the frame (width of the width, height of the
// height) and a rotation in radians, clockwise on screen, that turns the
// hand upright.
struct HandRegion
{
    double cx = 0, cy = 0, width = 0, height = 0, rotation = 0;

    // A point of the region given in fractions of the region (0…1 across,
    // origin at its top left before rotation), as a point of the frame.
    FramePoint toFrame(double u, double v, int frameWidth, int frameHeight) const;
};

namespace HandRegions {

// A palm from the letterboxed square input, mapped back to frame fractions.
PalmDetection unletterbox(const PalmDetection &palm, int frameWidth, int frameHeight);

// The hand's region from a palm (in frame fractions): turned so that the line
// from the wrist to the middle-finger base points up, moved half its height
// towards the fingers, squared on its long side and enlarged 2.6 times.
HandRegion fromPalm(const PalmDetection &palm, int frameWidth, int frameHeight);

// The region for the next frame from this frame's 21 landmarks: turned by the
// wrist and the finger bases, fitted around the palm and finger-base joints,
// moved a tenth of its height towards the fingers, squared and doubled.
HandRegion fromLandmarks(const std::array<FramePoint, 21> &joints, int frameWidth, int frameHeight);

// Overlap of the regions' upright bounding boxes (their rotation ignored).
double iou(const HandRegion &a, const HandRegion &b);

} // namespace HandRegions
