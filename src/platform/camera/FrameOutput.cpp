/*
 * Shows each offered frame in the preview and posts it to the receiver's queue, which posts back
 * to the own queue when the receiver returns. From send() until delivered(), m_inFlight makes
 * offer() park frames in m_waiting. Both are touched on the own queue alone, so they need no lock.
 */
#include "platform/camera/FrameOutput.h"

#include <QMetaObject>

FrameOutput::FrameOutput(std::weak_ptr<SerialQueue> ownQueue) : m_ownQueue(std::move(ownQueue)) { }

void FrameOutput::setReceiver(std::weak_ptr<SerialQueue> receiverQueue, Receiver receiver)
{
    m_receiverQueue = std::move(receiverQueue);
    m_receiver = std::move(receiver);
}

void FrameOutput::setPreviewSink(QObject *context, PreviewSink sink)
{
    m_previewContext = context;
    m_preview.reset();
    if (context && sink) {
        const auto post = [target = QPointer<QObject>(context)](std::function<void()> work) {
            if (target)
                QMetaObject::invokeMethod(target.data(), std::move(work), Qt::QueuedConnection);
        };
        m_preview = HandOver<QImage>::make(m_ownQueue, post, std::move(sink), previewBound);
    }
    if (!m_last.isNull())
        showInPreview(m_last);
}

void FrameOutput::offer(const CameraFrame &frame)
{
    if (frame.isNull())
        return;
    m_last = frame;
    showInPreview(frame);
    if (m_inFlight)
        m_waiting = frame;
    else
        send(frame);
}

void FrameOutput::send(CameraFrame frame)
{
    if (!m_receiver)
        return;
    std::weak_ptr<FrameOutput> weak = weak_from_this();
    // The result of the post becomes the flag: if it is false, no delivered() will follow, and the
    // next offer() must try again instead of waiting. The weak pointer lets this object go while
    // the receiver works.
    m_inFlight = SerialQueue::postTo(m_receiverQueue, [weak, receiver = m_receiver, ownQueue = m_ownQueue,
                                                       frame = std::move(frame)] {
        receiver(frame);
        SerialQueue::postTo(ownQueue, [weak] {
            if (auto self = weak.lock())
                self->delivered();
        });
    });
}

void FrameOutput::delivered()
{
    m_inFlight = false;
    // If frames 2 and 3 arrive while 1 is being handled, 3 has replaced 2 and is sent now.
    if (m_waiting) {
        CameraFrame next = std::move(*m_waiting);
        m_waiting.reset();
        send(std::move(next));
    }
}

void FrameOutput::showInPreview(const CameraFrame &frame)
{
    if (!m_preview || !m_previewContext)
        return;
    m_preview->offer(frame.image(), false);
}
