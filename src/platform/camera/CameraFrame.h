#pragma once

#include "platform/FrameView.h"
#include "platform/YuvToBgra.h"

#include <QByteArray>
#include <QImage>

// One camera frame owned by value: copies share the pixels, so a frame
// crosses threads cheaply. It holds 32-bit BGRA, or YUYV as a webcam sent it
// (read in place by the detector and the light meter; turned into a picture
// only when one is asked for, e.g. for a preview). A null frame has no pixels.
class CameraFrame
{
public:
    CameraFrame() = default;
    // Takes an image of any format; anything but 32-bit (A)RGB is converted.
    explicit CameraFrame(const QImage &image);
    // YUYV bytes, BT.601 limited range, `bytesPerRow` apart.
    static CameraFrame fromYuyv(QByteArray bytes, int width, int height, int bytesPerRow);

    bool isNull() const { return m_image.isNull() && m_yuyv.isEmpty(); }
    FrameView view() const;
    // The frame as a 32-bit picture; a YUYV frame is converted on each call.
    QImage image() const;

private:
    QImage m_image;
    QByteArray m_yuyv;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerRow = 0;
};

// Packed 4:2:2 (Y0 U Y1 V when `yFirst`, else U Y0 V Y1) as a 32-bit picture,
// in one pass; null when the sizes do not fit.
QImage pictureOfPacked422(const uint8_t *bits, int width, int height, int bytesPerRow, bool yFirst,
                          const YuvToBgra &yuv);
