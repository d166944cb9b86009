#pragma once

#include "platform/FrameView.h"

#include <QRectF>
#include <QString>

#include <vector>

// How well lit the picture is, from a sparse grid of samples: "ok", "dark",
// "bright", "flat" (washed out) or "unknown" (nothing could be read).
namespace LightMeter {

// The class of a sampled luma mean and standard deviation.
QString classify(double mean, double standardDeviation);

// The luma of 48 rows × 64 columns of samples, row by row, over the frame's
// whole height and the region's horizontal range (fractions of the frame);
// the region's vertical range is not used. Empty when the frame cannot be read.
std::vector<double> sample(const FrameView &frame, const QRectF &region);

// The class of the samples over that grid.
QString measure(const FrameView &frame, const QRectF &region);

} // namespace LightMeter
