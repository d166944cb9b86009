#pragma once

#include "platform/camera/FrameOutput.h"

#include <QString>

#include <functional>
#include <memory>

// One capture session. It lives on the session queue: it is made, used and
// destroyed there.
class CameraSession
{
public:
    virtual ~CameraSession() = default;

    // Replaces any input by the given device (preferring 640×480), sends its
    // frames to output and starts running.
    virtual void start(const QString &deviceId, std::shared_ptr<FrameOutput> output) = 0;
    // Stops running and removes the input.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // Called, on any thread, when the running session fails.
    virtual void setRuntimeErrorHandler(std::function<void()> handler) = 0;
};
