#pragma once

#include "platform/camera/CameraOpenError.h"
#include "platform/camera/FrameOutput.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One capture session. It lives on the session queue: it is made, used and
// destroyed there.
class CameraSession
{
public:
    virtual ~CameraSession() = default;

    // Called once per start, on the session queue: absent once the camera
    // delivers, or why it failed before its first frame.
    using Started = std::function<void(const std::optional<CameraOpenError> &failure)>;

    // Replaces any input by the given device (preferring 640×480), sends its
    // frames to output and starts running.
    virtual void start(const QString &deviceId, std::shared_ptr<FrameOutput> output, Started started) = 0;
    // Stops running and removes the input.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // Called, on any thread, when the session fails after its start.
    virtual void setRuntimeErrorHandler(std::function<void()> handler) = 0;
};
