#include "platform/camera/VideoFrameConversion.h"

#include "platform/camera/YuvToBgra.h"

#include <QVideoFrame>

#include <cstring>

namespace {

// Packed 4:2:2: two pixels in four bytes, Y0 U Y1 V (YUYV) or U Y0 V Y1 (UYVY).
CameraFrame fromPacked422(const QVideoFrame &videoFrame, bool yFirst)
{
    QVideoFrame frame(videoFrame);
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    const int width = frame.width(), height = frame.height();
    const QVideoFrameFormat format = frame.surfaceFormat();
    const YuvToBgra yuv = YuvToBgra::of(format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709,
                                        format.colorRange() == QVideoFrameFormat::ColorRange_Full);
    const int y0 = yFirst ? 0 : 1, u = yFirst ? 1 : 0;
    QImage image;
    if (width > 0 && height > 0 && width % 2 == 0 && frame.bytesPerLine(0) >= width * 2) {
        image = QImage(width, height, QImage::Format_RGB32);
        uint8_t *bits = image.bits();
        for (int y = 0; y < height; ++y) {
            const uint8_t *in = frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0);
            auto *out = reinterpret_cast<uint32_t *>(bits + qsizetype(y) * image.bytesPerLine());
            for (int x = 0; x < width; x += 2, in += 4, out += 2)
                yuv.pair(in[y0], in[y0 + 2], in[u], in[u + 2], out);
        }
    }
    frame.unmap();
    return CameraFrame(image);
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
