#pragma once

#include <algorithm>
#include <cstdint>

// Turns the YCbCr that webcams send (YUYV, UYVY) into 32-bit BGRA pixels, in
// fixed point with 8 fractional bits, on the processor: for the few points
// the detector samples, or for a whole frame in one pass where a picture is
// needed (Qt's own conversion may go through the GPU and back and then need a
// second pass into the tracker's format).
struct YuvToBgra
{
    // Values × 256. Limited range: luma 16–235, chroma 16–240.
    int yOffset = 16;
    int luma = 298;
    int redFromV = 409;
    int greenFromU = -100;
    int greenFromV = -208;
    int blueFromU = 516;

    // BT.601 unless the camera says BT.709; limited range unless it says full.
    static constexpr YuvToBgra of(bool bt709, bool fullRange)
    {
        if (fullRange)
            return bt709 ? YuvToBgra{0, 256, 403, -48, -120, 475} : YuvToBgra{0, 256, 359, -88, -183, 454};
        return bt709 ? YuvToBgra{16, 298, 459, -55, -136, 541} : YuvToBgra{};
    }

    // One pixel as a QRgb (0xAARRGGBB: B, G, R, A in memory), opaque.
    constexpr uint32_t pixel(int y, int u, int v) const
    {
        uint32_t out[2];
        pair(y, y, u, v, out);
        return out[0];
    }

    // Two neighbours sharing their chroma, as packed 4:2:2 stores them.
    constexpr void pair(int y0, int y1, int u, int v, uint32_t *out) const
    {
        const int d = u - 128, e = v - 128;
        const int r = redFromV * e + 128, g = greenFromU * d + greenFromV * e + 128, b = blueFromU * d + 128;
        const auto byte = [](int x) { return uint32_t(std::clamp(x >> 8, 0, 255)); };
        for (const int y : {y0, y1}) {
            const int c = luma * (y - yOffset);
            *out++ = 0xff000000u | byte(c + r) << 16 | byte(c + g) << 8 | byte(c + b);
        }
    }
};
