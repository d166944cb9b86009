#pragma once

#include "platform/camera/CameraBackend.h"

#include <memory>

class QMediaDevices;

// The system's cameras through Qt Multimedia (GStreamer on Linux). Qt's
// GStreamer backend plays a test pattern when asked for a camera that does not
// exist, so every device is looked up in the list before it is used.
class QtCameraBackend final : public CameraBackend
{
public:
    QtCameraBackend();
    ~QtCameraBackend() override;

    std::vector<CameraDevice> devices() const override;
    std::optional<CameraDevice> defaultDevice() const override;
    CameraAccess access() const override;
    void requestAccess(std::function<void(bool granted)> answer) override;
    std::optional<CameraOpenError> open(const QString &deviceId) override;
    std::unique_ptr<CameraSession> makeSession(std::weak_ptr<SerialQueue> sessionQueue) override;
    void watchDisconnects(std::function<void(const QString &deviceId)> handler) override;

    static std::vector<CameraDevice> listDevices();

private:
    std::unique_ptr<QMediaDevices> m_watcher;
    std::vector<CameraDevice> m_known;
};
