#include "platform/camera/VideoFrameConversion.h"

#include <QVideoFrame>

#include <cstring>

CameraFrame toCameraFrame(const QVideoFrame &videoFrame)
{
    const QVideoFrameFormat::PixelFormat format = videoFrame.pixelFormat();
    if (format != QVideoFrameFormat::Format_BGRA8888 && format != QVideoFrameFormat::Format_BGRX8888)
        return CameraFrame(videoFrame.toImage());

    QVideoFrame frame(videoFrame);
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    const int width = frame.width();
    const int height = frame.height();
    const int rowBytes = width * 4;
    QImage image;
    if (width > 0 && height > 0 && frame.bytesPerLine(0) >= rowBytes) {
        // RGB32 has no alpha, so the undefined fourth byte of BGRX is never read as one.
        image = QImage(width, height,
                       format == QVideoFrameFormat::Format_BGRA8888 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), size_t(rowBytes));
    }
    frame.unmap();
    return CameraFrame(image);
}
