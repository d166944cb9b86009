#pragma once

#include "platform/FrameView.h"
#include "platform/handpose/CpuKernels.h"
#include "platform/handpose/HandRegion.h"

#include <span>
#include <vector>

// Resamples a region of a camera frame (BGRA or YUYV) into a network's input: an NHWC
// image [1, height, width, 3] of R, G, B scaled to 0…1. The frame is read in
// place, only where the region covers it.
//
// Sampling is bilinear with full float weights and results. OpenCV's
// warpAffine rounds source positions to 1/32 pixel and results to 8 bits;
// small as that is, it moved the palm network's boxes, and with them the
// joints of small hands, visibly away from MediaPipe's own runtime, which
// samples in floating point.
namespace HandCrop {

enum class Border { black, repeat };

// Empty when the region is not a finite area.
std::vector<float> image(const FrameView &frame, const HandRegion &region, int width, int height, Border border);

// The same, sampled by the given instruction set's code: the portable code
// visits one output pixel at a time, the AVX2 code eight, and they agree
// within float rounding.
std::vector<float> image(CpuKernels::Isa isa, const FrameView &frame, const HandRegion &region, int width, int height,
                         Border border);

// The same into `out`, which must hold width × height × 3 floats: a detector
// that keeps its buffer spares a fresh allocation for every frame. False, with
// `out` untouched, when the region is not a finite area or `out` has another
// size.
bool image(CpuKernels::Isa isa, const FrameView &frame, const HandRegion &region, int width, int height, Border border,
           std::span<float> out);

} // namespace HandCrop
