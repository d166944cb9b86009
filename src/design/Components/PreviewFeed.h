#pragma once

#include "platform/FrameView.h"

#include <QImage>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class Tracker;

// Where camera previews get their pictures: whoever owns the camera pushes
// each frame here (on the GUI thread) and every CameraPreview showing this
// feed draws the newest one. Frames are the camera's own, not mirrored.
class PreviewFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A preview feed is made by the camera's owner")

public:
    using QObject::QObject;

    // The newest frame; null before the first one or after clear().
    const QImage &frame() const { return m_frame; }

    // Shares the image; an invalid view is ignored. The BGRA bytes of a
    // FrameView are copied, so the view may go away afterwards.
    void push(const QImage &frame);
    void push(const FrameView &frame);
    // The camera stopped: previews fall back to their plain background.
    void clear();

    // Shows every frame the tracker's camera delivers (and at once the last
    // one). The tracker posts them to this feed's thread, and none arrives
    // once the feed is gone.
    void follow(Tracker &tracker);

signals:
    void frameChanged();

private:
    QImage m_frame;
};
