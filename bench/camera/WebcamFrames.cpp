/*
 * Builds each video frame by mapping it for writing, filling its planes and unmapping it, so the
 * caller gets a frame that is ready to read. A frame that cannot be mapped gives yuyv and mjpeg an
 * invalid, default-constructed frame to return.
 */
#include "WebcamFrames.h"

#include "support/YuyvBytes.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>

namespace WebcamFrames {

QVideoFrame yuyv(const QImage &picture)
{
    const std::vector<uint8_t> bytes = yuyvBytes(picture);
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_YUYV));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const size_t row = size_t(picture.width()) * 2;
    // Row by row, because the mapped plane may pad its lines: 640 pixels take 1280 bytes, but the
    // stride can be larger.
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), bytes.data() + y * row, row);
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
    // Mapping needs a non-const frame; this second handle shares the caller's buffer, so no pixels
    // are copied here.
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
