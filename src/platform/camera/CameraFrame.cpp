#include "platform/camera/CameraFrame.h"

CameraFrame::CameraFrame(const QImage &image)
{
    // On little-endian machines both formats hold B, G, R, A bytes in memory.
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
        m_image = image;
    else if (!image.isNull())
        m_image = image.convertToFormat(QImage::Format_ARGB32);
}

FrameView CameraFrame::view() const
{
    if (m_image.isNull())
        return {};
    return FrameView{m_image.constBits(), m_image.width(), m_image.height(), int(m_image.bytesPerLine())};
}
