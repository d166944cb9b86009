#pragma once

#include "platform/FrameView.h"

#include <QRectF>
#include <QString>

// How well lit the picture is, from a sparse grid of samples: "ok", "dark",
// "bright", "flat" (washed out) or "unknown" (nothing could be read).
namespace LightMeter {

// The class of a sampled luma mean and standard deviation.
QString classify(double mean, double standardDeviation);

// Samples 48 rows × 64 columns over the frame's whole height and the region's
// horizontal range (fractions of the frame); the region's vertical range is
// not used.
QString measure(const FrameView &frame, const QRectF &region);

} // namespace LightMeter
