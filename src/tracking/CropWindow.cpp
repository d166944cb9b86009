/*
 * Finds the largest centred 4:3 window of a frame, in fractions of its sides.
 */
#include "tracking/CropWindow.h"

#include <algorithm>

CropWindow CropWindow::forFrame(int width, int height)
{
    const double aspect = double(width) / std::max(height, 1);
    constexpr double target = 4.0 / 3.0;
    CropWindow window;
    if (aspect >= target) {
        // 1920 × 1080 gives width 0.75 from 0.125.
        window.xw = target / aspect;
        window.x0 = (1 - window.xw) * 0.5;
    } else {
        window.yh = aspect / target;
        window.y0 = (1 - window.yh) * 0.5;
    }
    return window;
}
