#pragma once

#include "platform/FrameView.h"

#include <QImage>

// One camera frame in 32-bit BGRA, owned by value: copies share the pixels, so
// a frame crosses threads cheaply. A null frame has no pixels.
class CameraFrame
{
public:
    CameraFrame() = default;
    // Takes an image of any format; anything but 32-bit (A)RGB is converted.
    explicit CameraFrame(const QImage &image);

    bool isNull() const { return m_image.isNull(); }
    FrameView view() const;
    const QImage &image() const { return m_image; }

private:
    QImage m_image;
};
