#pragma once

#include "platform/SerialQueue.h"
#include "platform/camera/CameraDevice.h"
#include "platform/camera/CameraOpenError.h"
#include "platform/camera/CameraSession.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class CameraAccess { authorized, denied, notDetermined };

// The system's cameras: discovery, access, opening and the capture session.
class CameraBackend
{
public:
    virtual ~CameraBackend() = default;

    // In discovery order; any thread.
    virtual std::vector<CameraDevice> devices() const = 0;
    // The system's default camera, when there is one.
    virtual std::optional<CameraDevice> defaultDevice() const = 0;

    virtual CameraAccess access() const = 0;
    // The answer may come on any thread.
    virtual void requestAccess(std::function<void(bool granted)> answer) = 0;

    // Checks that the device can be opened now; absent when it can.
    virtual std::optional<CameraOpenError> open(const QString &deviceId) = 0;

    // Called on the session queue; the session lives there and does not keep
    // the queue alive.
    virtual std::unique_ptr<CameraSession> makeSession(std::weak_ptr<SerialQueue> sessionQueue) = 0;

    // Reports the id of each device that goes away, on any thread, until
    // replaced by an empty handler.
    virtual void watchDisconnects(std::function<void(const QString &deviceId)> handler) = 0;
};
