#include "platform/handpose/HandCrop.h"

#include <algorithm>
#include <cmath>

namespace HandCrop {

std::vector<float> image(const FrameView &frame, const HandRegion &region, int width, int height, Border border)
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

    std::vector<float> out(size_t(width) * height * 3);
    float *rgb = out.data();
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const double sx = ax * i + bx * j + cx, sy = ay * i + by * j + cy;
            // Far outside the frame (or not a number): no pixel to read.
            if (!(std::abs(sx) < 1e9 && std::abs(sy) < 1e9)) {
                rgb += 3;
                continue;
            }
            // floor() by truncation: the library call costs more than the rest.
            long x0 = long(sx), y0 = long(sy);
            x0 -= sx < double(x0);
            y0 -= sy < double(y0);
            const double fx0 = double(x0), fy0 = double(y0);
            const float wx = float(sx - fx0), wy = float(sy - fy0);
            const float weights[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
            float sum[3] = {0, 0, 0};
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < frame.width && y0 + 1 < frame.height) {
                // All four taps inside: the common case, read directly.
                const uint8_t *p = frame.data + size_t(y0) * size_t(frame.bytesPerRow) + size_t(x0) * 4;
                const uint8_t *q = p + frame.bytesPerRow;
                for (int ch = 0; ch < 3; ++ch)
                    sum[ch] = weights[0] * p[ch] + weights[1] * p[4 + ch] + weights[2] * q[ch] + weights[3] * q[4 + ch];
            } else {
                const uint8_t *taps[4] = {pixel(x0, y0), pixel(x0 + 1, y0), pixel(x0, y0 + 1), pixel(x0 + 1, y0 + 1)};
                for (int k = 0; k < 4; ++k)
                    if (taps[k])
                        for (int ch = 0; ch < 3; ++ch)
                            sum[ch] += weights[k] * taps[k][ch];
            }
            *rgb++ = sum[2] / 255.0f;
            *rgb++ = sum[1] / 255.0f;
            *rgb++ = sum[0] / 255.0f;
        }
    }
    return out;
}

} // namespace HandCrop
