#include "WebcamFrames.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>

namespace {

uint8_t clampByte(double v)
{
    return uint8_t(std::clamp(v + 0.5, 0.0, 255.0));
}

} // namespace

namespace WebcamFrames {

QVideoFrame yuyv(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QVideoFrame frame(QVideoFrameFormat(rgb.size(), QVideoFrameFormat::Format_YUYV));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uint8_t *out = frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0);
        for (int x = 0; x + 1 < rgb.width(); x += 2) {
            double u = 0, v = 0;
            for (int k = 0; k < 2; ++k) {
                const double r = qRed(in[x + k]), g = qGreen(in[x + k]), b = qBlue(in[x + k]);
                out[2 * (x + k)] = clampByte(16 + 0.257 * r + 0.504 * g + 0.098 * b);
                u += (128 - 0.148 * r - 0.291 * g + 0.439 * b) / 2;
                v += (128 + 0.439 * r - 0.368 * g - 0.071 * b) / 2;
            }
            out[2 * x + 1] = clampByte(u);
            out[2 * x + 3] = clampByte(v);
        }
    }
    frame.unmap();
    return frame;
}

QVideoFrame mjpeg(const QImage &picture)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 85);
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_Jpeg));
    // A compressed frame is one plane holding the JPEG's bytes.
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    std::memcpy(frame.bits(0), jpeg.constData(), size_t(std::min<qsizetype>(jpeg.size(), frame.mappedBytes(0))));
    frame.unmap();
    return frame;
}

QVideoFrame copy(const QVideoFrame &frame)
{
    QVideoFrame from(frame);
    QVideoFrame to(from.surfaceFormat());
    if (!from.map(QVideoFrame::ReadOnly))
        return {};
    if (to.map(QVideoFrame::WriteOnly)) {
        for (int plane = 0; plane < from.planeCount(); ++plane)
            std::memcpy(to.bits(plane), from.bits(plane), size_t(std::min(from.mappedBytes(plane), to.mappedBytes(plane))));
        to.unmap();
    }
    from.unmap();
    return to;
}

} // namespace WebcamFrames
