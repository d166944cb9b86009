/*
 * Sorts a Qt video frame by pixel format into one of three paths: packed 4:2:2, 32-bit BGRA or
 * BGRX, and the rest through toImage(). The first two map the frame, copy or convert its pixels
 * while the mapping holds, and unmap it before returning, so a result must not point into mapped
 * memory.
 */
#include "platform/camera/VideoFrameConversion.h"

#include <QVideoFrame>

#include <cstring>

namespace {

// Packed 4:2:2: YUYV in BT.601 limited range (what UVC webcams send) is kept
// as it is; UYVY and other colour spaces are turned into a picture here.
CameraFrame fromPacked422(const QVideoFrame &videoFrame, bool yuyv)
{
    // map() is not const, so a second handle is mapped; copies of a QVideoFrame share the same
    // pixels.
    QVideoFrame frame(videoFrame);
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    const int width = frame.width(), height = frame.height(), bytesPerRow = frame.bytesPerLine(0);
    const QVideoFrameFormat format = frame.surfaceFormat();
    const bool bt709 = format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709;
    const bool fullRange = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const bool bt601 = format.colorSpace() == QVideoFrameFormat::ColorSpace_Undefined
                    || format.colorSpace() == QVideoFrameFormat::ColorSpace_BT601;
    CameraFrame result;
    // QByteArray copies the rows with their padding, so they outlive unmap(): 480 rows of 1280
    // bytes make 614400.
    if (yuyv && bt601 && !fullRange && height > 0 && bytesPerRow > 0)
        result = CameraFrame::fromYuyv(
                QByteArray(reinterpret_cast<const char *>(frame.bits(0)), qsizetype(height) * bytesPerRow), width,
                height, bytesPerRow);
    else
        result = CameraFrame(
                pictureOfPacked422(frame.bits(0), width, height, bytesPerRow, yuyv, YuvToBgra::of(bt709, fullRange)));
    frame.unmap();
    return result;
}

} // namespace

CameraFrame toCameraFrame(const QVideoFrame &videoFrame)
{
    const QVideoFrameFormat::PixelFormat format = videoFrame.pixelFormat();
    if (format == QVideoFrameFormat::Format_YUYV || format == QVideoFrameFormat::Format_UYVY)
        return fromPacked422(videoFrame, format == QVideoFrameFormat::Format_YUYV);
    if (format != QVideoFrameFormat::Format_BGRA8888 && format != QVideoFrameFormat::Format_BGRX8888)
        return CameraFrame(videoFrame.toImage());

    QVideoFrame frame(videoFrame);
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    const int width = frame.width();
    const int height = frame.height();
    const int rowBytes = width * 4;
    QImage image;
    // With a stride below width * 4, memcpy would read past a row; the image then stays null.
    if (width > 0 && height > 0 && frame.bytesPerLine(0) >= rowBytes) {
        // RGB32 has no alpha, so the undefined fourth byte of BGRX is never read as one.
        image = QImage(width, height,
                       format == QVideoFrameFormat::Format_BGRA8888 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // Copied row by row because the source stride may exceed rowBytes: 642 pixels take 2568
        // bytes, yet rows may start 2688 apart.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), size_t(rowBytes));
    }
    frame.unmap();
    return CameraFrame(image);
}
