#pragma once

#include <cstdint>

// A read-only view of one camera frame in 32-bit BGRA (B, G, R, A bytes in
// memory), as the camera delivers it. The view does not own the pixels.
struct FrameView
{
    const uint8_t *data = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;

    bool isValid() const
    {
        return data != nullptr && width > 0 && height > 0 && bytesPerRow >= width * 4;
    }
};
