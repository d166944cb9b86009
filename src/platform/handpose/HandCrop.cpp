#include "platform/handpose/HandCrop.h"

#include <algorithm>
#include <cmath>

namespace HandCrop {

namespace {

// How a frame's pixels are read: `read` gives three channels of a pixel
// inside the frame, in which taps are blended (a tap outside a black border
// adds nothing, so nothing must stand for black); `rgb` turns a blend into
// the network's R, G, B in 0…1.
struct BgraPixels
{
    const FrameView &frame;
    void read(long x, long y, float *bgr) const
    {
        const uint8_t *p = frame.data + size_t(y) * size_t(frame.bytesPerRow) + size_t(x) * 4;
        bgr[0] = p[0];
        bgr[1] = p[1];
        bgr[2] = p[2];
    }
    static void rgb(const float *bgr, float *out)
    {
        out[0] = bgr[2] / 255.0f;
        out[1] = bgr[1] / 255.0f;
        out[2] = bgr[0] / 255.0f;
    }
};

// YUYV is blended as luma and chroma less black's, in which the colour
// conversion is linear: one conversion per output pixel instead of four.
struct YuyvPixels
{
    const FrameView &frame;
    void read(long x, long y, float *yuv) const
    {
        const uint8_t *pair = frame.data + size_t(y) * size_t(frame.bytesPerRow) + size_t(x & ~1L) * 2; // Y0 U Y1 V
        yuv[0] = float(pair[(x & 1) * 2]) - 16;
        yuv[1] = float(pair[1]) - 128;
        yuv[2] = float(pair[3]) - 128;
    }
    static void rgb(const float *yuv, float *out)
    {
        constexpr YuvToBgra m{};
        constexpr float k = 1.0f / 256;
        const float c = m.luma * k * yuv[0];
        const auto unit = [](float v) { return std::clamp(v, 0.0f, 255.0f) / 255.0f; };
        out[0] = unit(c + m.redFromV * k * yuv[2]);
        out[1] = unit(c + m.greenFromU * k * yuv[1] + m.greenFromV * k * yuv[2]);
        out[2] = unit(c + m.blueFromU * k * yuv[1]);
    }
};

template <typename Pixels>
std::vector<float> sample(const FrameView &frame, const HandRegion &region, int width, int height, Border border,
                          const Pixels &pixels)
{
    const double regionW = region.width * frame.width, regionH = region.height * frame.height;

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
    // Reads a tap; false for one outside the frame with a black border.
    const auto tap = [&](long x, long y, float *bgr) {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
            if (!repeat)
                return false;
            x = std::clamp<long>(x, 0, frame.width - 1);
            y = std::clamp<long>(y, 0, frame.height - 1);
        }
        pixels.read(x, y, bgr);
        return true;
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
            float taps[4][3];
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < frame.width && y0 + 1 < frame.height) {
                // All four taps inside: the common case, read directly.
                pixels.read(x0, y0, taps[0]);
                pixels.read(x0 + 1, y0, taps[1]);
                pixels.read(x0, y0 + 1, taps[2]);
                pixels.read(x0 + 1, y0 + 1, taps[3]);
                for (int ch = 0; ch < 3; ++ch)
                    sum[ch] = weights[0] * taps[0][ch] + weights[1] * taps[1][ch] + weights[2] * taps[2][ch]
                            + weights[3] * taps[3][ch];
            } else {
                const bool inside[4] = {tap(x0, y0, taps[0]), tap(x0 + 1, y0, taps[1]), tap(x0, y0 + 1, taps[2]),
                                        tap(x0 + 1, y0 + 1, taps[3])};
                for (int k = 0; k < 4; ++k)
                    if (inside[k])
                        for (int ch = 0; ch < 3; ++ch)
                            sum[ch] += weights[k] * taps[k][ch];
            }
            Pixels::rgb(sum, rgb);
            rgb += 3;
        }
    }
    return out;
}

} // namespace

std::vector<float> image(const FrameView &frame, const HandRegion &region, int width, int height, Border border)
{
    const double regionW = region.width * frame.width, regionH = region.height * frame.height;
    if (!std::isfinite(region.cx + region.cy + regionW + regionH + region.rotation) || regionW <= 0 || regionH <= 0
        || width <= 0 || height <= 0)
        return {};
    if (frame.layout == FrameView::Layout::yuyv)
        return sample(frame, region, width, height, border, YuyvPixels{frame});
    return sample(frame, region, width, height, border, BgraPixels{frame});
}

} // namespace HandCrop
