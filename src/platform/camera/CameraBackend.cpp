/*
 * Picks the camera source on each call: a video clip when KORVANI_CAMERA_CLIP is set and not
 * empty, otherwise Qt's cameras.
 */
#include "platform/camera/CameraBackend.h"

#include "platform/camera/ClipCameraBackend.h"
#include "platform/camera/QtCameraBackend.h"

#include <QtGlobal>

std::shared_ptr<CameraBackend> CameraBackend::standard()
{
    const QString clip = qEnvironmentVariable("KORVANI_CAMERA_CLIP");
    if (!clip.isEmpty())
        return ClipCameraBackend::fromVideo(clip, 30.0);
    return std::make_shared<QtCameraBackend>();
}
