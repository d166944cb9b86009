#include "platform/camera/CameraListWatch.h"

#include "platform/camera/AudioNotice.h"

#include <QMediaDevices>

void watchCameraList(QObject *context, std::function<void()> changed)
{
    quietAudioNotice();
    // Owned by the context, so it watches as long as the context lives.
    auto *devices = new QMediaDevices(context);
    QObject::connect(devices, &QMediaDevices::videoInputsChanged, context, [changed] { changed(); });
}
