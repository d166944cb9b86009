/*
 * Fakes for the camera layer that a test steers through public fields. The test sets devices,
 * access and errors, the tracker calls the interface, and the fakes keep the handlers they are
 * given so that the test can fire them when it likes.
 */
#pragma once

#include "platform/camera/CameraBackend.h"

#include <QStringList>

#include <map>

// A capture session that records what it is asked and lets the test play
// frames into its output. A start succeeds at once unless the test has set
// `startFailure`.
class FakeSession final : public CameraSession
{
public:
    void start(const QString &deviceId, std::shared_ptr<FrameOutput> out, Started started) override
    {
        log << QStringLiteral("start ") + deviceId;
        output = std::move(out);
        // Output and running are set before the callback, which is called from within start() and
        // may look at either. On a failure the output is kept but running stays false.
        running = !startFailure;
        started(startFailure);
    }
    void stop() override
    {
        log << QStringLiteral("stop");
        running = false;
    }
    bool isRunning() const override { return running; }
    void setRuntimeErrorHandler(std::function<void()> handler) override { onRuntimeError = std::move(handler); }

    QStringList log;
    std::shared_ptr<FrameOutput> output;
    bool running = false;
    // Stays set until the test clears it, so each start fails until then.
    std::optional<CameraOpenError> startFailure;
    std::function<void()> onRuntimeError;
};

// Cameras as the test sets them up.
class FakeCamera final : public CameraBackend
{
public:
    std::vector<CameraDevice> devices() const override { return deviceList; }
    std::optional<CameraDevice> defaultDevice() const override { return systemDefault; }
    CameraAccess access() const override { return accessState; }
    void requestAccess(std::function<void(bool granted)> answer) override
    {
        ++accessRequests;
        // Kept and not called, so the question stays open until the test answers; a second request
        // replaces the first callback.
        pendingAnswer = std::move(answer);
    }
    std::optional<CameraOpenError> open(const QString &deviceId) override
    {
        opened << deviceId;
        const auto it = openErrors.find(deviceId);
        return it == openErrors.end() ? std::nullopt : std::optional(it->second);
    }
    std::unique_ptr<CameraSession> makeSession(std::weak_ptr<SerialQueue>) override
    {
        auto made = std::make_unique<FakeSession>();
        // The caller owns the session. This pointer is valid only as long as the caller keeps it,
        // and follows the latest session made.
        session = made.get();
        return made;
    }
    void watchDisconnects(std::function<void(const QString &deviceId)> handler) override
    {
        onDisconnect = std::move(handler);
    }

    std::vector<CameraDevice> deviceList{{QStringLiteral("/dev/video0"), QStringLiteral("Built-in"), true}};
    std::optional<CameraDevice> systemDefault;
    CameraAccess accessState = CameraAccess::authorized;
    std::map<QString, CameraOpenError> openErrors;

    int accessRequests = 0;
    std::function<void(bool)> pendingAnswer;
    QStringList opened;
    FakeSession *session = nullptr;
    std::function<void(const QString &)> onDisconnect;
};
