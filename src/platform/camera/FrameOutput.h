#pragma once

#include "platform/HandOver.h"
#include "platform/SerialQueue.h"
#include "platform/camera/CameraFrame.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

// Hands camera frames to a receiver on its own queue, one at a time. A frame
// that arrives while the receiver is still busy with the previous one replaces
// the frame waiting, so late frames are dropped instead of piling up. It also
// keeps the last frame for a preview.
//
// Lives on the camera session's queue: offer() and the setters are called there.
// It keeps neither that queue nor the receiver's alive; their owner does.
class FrameOutput final : public std::enable_shared_from_this<FrameOutput>
{
public:
    using Receiver = std::function<void(const CameraFrame &)>;
    using PreviewSink = std::function<void(const QImage &)>;

    static constexpr int previewBound = 2;

    explicit FrameOutput(std::weak_ptr<SerialQueue> ownQueue);

    // The receiver runs on receiverQueue.
    void setReceiver(std::weak_ptr<SerialQueue> receiverQueue, Receiver receiver);
    // The sink runs on context's thread for every frame, at once with the last
    // frame kept; a destroyed context stops it. While `previewBound` frames
    // wait for that thread, only the newest further frame is kept.
    void setPreviewSink(QObject *context, PreviewSink sink);

    void offer(const CameraFrame &frame);
    const CameraFrame &lastFrame() const { return m_last; }

private:
    void send(CameraFrame frame);
    void delivered();
    void showInPreview(const CameraFrame &frame);

    std::weak_ptr<SerialQueue> m_ownQueue;
    std::weak_ptr<SerialQueue> m_receiverQueue;
    Receiver m_receiver;
    QPointer<QObject> m_previewContext;
    std::shared_ptr<HandOver<QImage>> m_preview;
    bool m_inFlight = false;
    std::optional<CameraFrame> m_waiting;
    CameraFrame m_last;
};
