#include "platform/handpose/HandCrop.h"

#include <algorithm>
#include <cmath>

namespace HandCrop {

cv::Mat blob(const FrameView &frame, const HandRegion &region, int width, int height, Border border)
{
    const double regionW = region.width * frame.width, regionH = region.height * frame.height;
    if (!std::isfinite(region.cx + region.cy + regionW + regionH + region.rotation) || regionW <= 0 || regionH <= 0
        || width <= 0 || height <= 0)
        return {};

    // Output pixel (i, j) samples the region at its centre ((i + 0.5) / width
    // across); source pixels are addressed by their centres, half a pixel in
    // from the frame's edge.
    const double s = std::sin(region.rotation), c = std::cos(region.rotation);
    const double ox = 0.5 / width - 0.5, oy = 0.5 / height - 0.5;
    const double ax = c * regionW / width, bx = -s * regionH / height;
    const double cx = region.cx * frame.width - 0.5 + c * regionW * ox - s * regionH * oy;
    const double ay = s * regionW / width, by = c * regionH / height;
    const double cy = region.cy * frame.height - 0.5 + s * regionW * ox + c * regionH * oy;

    const bool repeat = border == Border::repeat;
    const auto pixel = [&](long x, long y) -> const uint8_t * {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
            if (!repeat)
                return nullptr;
            x = std::clamp<long>(x, 0, frame.width - 1);
            y = std::clamp<long>(y, 0, frame.height - 1);
        }
        return frame.data + size_t(y) * size_t(frame.bytesPerRow) + size_t(x) * 4;
    };

    cv::Mat out({1, 3, height, width}, CV_32F);
    const size_t plane = size_t(width) * height;
    float *r = out.ptr<float>(), *g = r + plane, *b = g + plane;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const double sx = ax * i + bx * j + cx, sy = ay * i + by * j + cy;
            const double fx0 = std::floor(sx), fy0 = std::floor(sy);
            // Far outside the frame (or not a number): no pixel to read.
            if (!(std::abs(fx0) < 1e9 && std::abs(fy0) < 1e9)) {
                *r++ = *g++ = *b++ = 0;
                continue;
            }
            const long x0 = long(fx0), y0 = long(fy0);
            const float wx = float(sx - fx0), wy = float(sy - fy0);
            const float weights[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
            const uint8_t *taps[4] = {pixel(x0, y0), pixel(x0 + 1, y0), pixel(x0, y0 + 1), pixel(x0 + 1, y0 + 1)};
            float sum[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k)
                if (taps[k])
                    for (int ch = 0; ch < 3; ++ch)
                        sum[ch] += weights[k] * taps[k][ch];
            *b++ = sum[0] / 255.0f;
            *g++ = sum[1] / 255.0f;
            *r++ = sum[2] / 255.0f;
        }
    }
    return out;
}

} // namespace HandCrop
