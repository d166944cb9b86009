#include "design/Components/PreviewFeed.h"

#include "platform/camera/CameraFrame.h"
#include "tracking/Tracker.h"

void PreviewFeed::push(const QImage &frame)
{
    if (frame.isNull())
        return;
    m_frame = frame;
    emit frameChanged();
}

void PreviewFeed::push(const FrameView &frame)
{
    if (!frame.isValid())
        return;
    if (frame.layout == FrameView::Layout::yuyv) {
        push(pictureOfPacked422(frame.data, frame.width, frame.height, frame.bytesPerRow, true, YuvToBgra{}));
        return;
    }
    // RGB32 is B, G, R, x in memory on little-endian machines, as the camera
    // delivers it; the fourth byte is ignored, so a camera that leaves it 0
    // still shows.
    const QImage view(frame.data, frame.width, frame.height, frame.bytesPerRow, QImage::Format_RGB32);
    push(view.copy());
}

void PreviewFeed::clear()
{
    if (m_frame.isNull())
        return;
    m_frame = QImage();
    emit frameChanged();
}

void PreviewFeed::follow(Tracker &tracker)
{
    tracker.setPreviewSink(this, [this](const QImage &frame) { push(frame); });
}
