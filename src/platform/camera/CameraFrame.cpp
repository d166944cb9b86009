/*
 * Holds a frame either as a QImage or as packed YUYV bytes; the accessors choose by whether the
 * bytes are empty. view() points into that storage without converting, so it is good only while
 * the data lives, whereas image() converts YUYV anew on each call. Input that fails the checks
 * leaves the frame empty.
 */
#include "platform/camera/CameraFrame.h"

CameraFrame::CameraFrame(const QImage &image)
{
    // On little-endian machines both formats hold B, G, R, A bytes in memory.
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
        m_image = image;
    else if (!image.isNull())
        m_image = image.convertToFormat(QImage::Format_ARGB32);
}

CameraFrame CameraFrame::fromYuyv(QByteArray bytes, int width, int height, int bytesPerRow)
{
    CameraFrame frame;
    const FrameView view{reinterpret_cast<const uint8_t *>(bytes.constData()), width, height, bytesPerRow,
                         FrameView::Layout::yuyv};
    // The last row needs its full stride too: 480 rows of 1280 bytes take 614400. The product is
    // formed as qsizetype because it could overflow an int.
    if (!view.isValid() || bytes.size() < qsizetype(height) * bytesPerRow)
        return frame;
    frame.m_yuyv = std::move(bytes);
    frame.m_width = width;
    frame.m_height = height;
    frame.m_bytesPerRow = bytesPerRow;
    return frame;
}

FrameView CameraFrame::view() const
{
    if (!m_yuyv.isEmpty())
        return FrameView{reinterpret_cast<const uint8_t *>(m_yuyv.constData()), m_width, m_height, m_bytesPerRow,
                         FrameView::Layout::yuyv};
    if (m_image.isNull())
        return {};
    return FrameView{m_image.constBits(), m_image.width(), m_image.height(), int(m_image.bytesPerLine())};
}

QImage CameraFrame::image() const
{
    if (!m_yuyv.isEmpty())
        return pictureOfPacked422(reinterpret_cast<const uint8_t *>(m_yuyv.constData()), m_width, m_height,
                                  m_bytesPerRow, true, YuvToBgra{});
    return m_image;
}

QImage pictureOfPacked422(const uint8_t *bits, int width, int height, int bytesPerRow, bool yFirst,
                          const YuvToBgra &yuv)
{
    // Two pixels share four bytes, so an odd width would leave half a pair and the loop would
    // write past the row.
    if (!bits || width <= 0 || height <= 0 || width % 2 != 0 || bytesPerRow < width * 2)
        return {};
    // YUYV stores Y0 U Y1 V and UYVY stores U Y0 V Y1: the offsets swap, and the second luma or
    // chroma byte lies two further on.
    const int y0 = yFirst ? 0 : 1, u = yFirst ? 1 : 0;
    QImage image(width, height, QImage::Format_RGB32);
    uint8_t *out = image.bits();
    for (int y = 0; y < height; ++y) {
        const uint8_t *in = bits + qsizetype(y) * bytesPerRow;
        auto *row = reinterpret_cast<uint32_t *>(out + qsizetype(y) * image.bytesPerLine());
        for (int x = 0; x < width; x += 2, in += 4, row += 2)
            yuv.pair(in[y0], in[y0 + 2], in[u], in[u + 2], row);
    }
    return image;
}
