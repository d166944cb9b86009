#include "platform/camera/CameraListWatch.h"

#include <QMediaDevices>

void watchCameraList(QObject *context, std::function<void()> changed)
{
    // Owned by the context, so it watches as long as the context lives.
    auto *devices = new QMediaDevices(context);
    QObject::connect(devices, &QMediaDevices::videoInputsChanged, context, [changed] { changed(); });
}
