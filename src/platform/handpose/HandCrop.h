#pragma once

#include "platform/FrameView.h"
#include "platform/handpose/HandRegion.h"

#include <opencv2/core.hpp>

// Resamples a region of a BGRA camera frame into a network's input: an NCHW
// blob [1, 3, height, width] of R, G, B scaled to 0…1. Only the region is
// touched: the frame is read in place, never copied whole.
class HandCrop
{
public:
    enum class Border { black, repeat };

    // Empty when the region is not a finite area.
    cv::Mat blob(const FrameView &frame, const HandRegion &region, int width, int height, Border border);

private:
    cv::Mat pixels_; // reused between frames
};
