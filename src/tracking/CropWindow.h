#pragma once

#include "tracking/EngineRecords.h"

// The centred 4:3 window of a camera frame that hand points are measured in,
// as fractions of the frame: left edge, width, top edge, height.
struct CropWindow
{
    double x0 = 0;
    double xw = 1;
    double y0 = 0;
    double yh = 1;
    bool operator==(const CropWindow &) const = default;

    // Wider frames lose side bands, taller ones top and bottom bands.
    static CropWindow forFrame(int width, int height);

    // A detector location (fractions of the frame, origin bottom left) as a
    // point of the window (origin top left, y down). Points in the cut bands
    // fall outside 0…1 and are kept as they are.
    Pt map(double x, double y) const { return Pt{(x - x0) / xw, ((1 - y) - y0) / yh}; }
};
