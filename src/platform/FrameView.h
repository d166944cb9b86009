#pragma once

#include "platform/YuvToBgra.h"

#include <cstdint>
#include <cstring>

// A read-only view of one camera frame as the camera delivers it: 32-bit BGRA
// (B, G, R, A bytes in memory), or YUYV (BT.601, limited range), which is
// read in place so that no full-frame conversion is needed to sample a few
// thousand points of it. The view does not own the pixels.
struct FrameView
{
    enum class Layout { bgra, yuyv };

    const uint8_t *data = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    Layout layout = Layout::bgra;

    bool isValid() const
    {
        const bool yuyv = layout == Layout::yuyv;
        return data != nullptr && width > 0 && height > 0 && bytesPerRow >= width * (yuyv ? 2 : 4)
            && (!yuyv || width % 2 == 0);
    }

    // The pixel at (x, y), which must lie inside the frame, as 0xAARRGGBB.
    uint32_t bgraAt(int x, int y) const
    {
        const uint8_t *row = data + size_t(y) * size_t(bytesPerRow);
        if (layout == Layout::bgra) {
            uint32_t pixel;
            std::memcpy(&pixel, row + size_t(x) * 4, 4);
            return pixel;
        }
        const uint8_t *pair = row + size_t(x & ~1) * 2; // Y0 U Y1 V
        return YuvToBgra{}.pixel(pair[(x & 1) * 2], pair[1], pair[3]);
    }
};
