#pragma once

#include "platform/Clock.h"
#include "platform/HandPoseDetector.h"
#include "platform/SerialQueue.h"
#include "platform/Timers.h"
#include "platform/camera/CameraBackend.h"
#include "tracking/CameraInfo.h"
#include "tracking/CropWindow.h"
#include "tracking/GestureEngine.h"
#include "tracking/HandMemory.h"
#include "tracking/TrackerError.h"
#include "tracking/TrackerFrame.h"
#include "tracking/TrackerReadout.h"
#include "tracking/TrackerStatus.h"

#include <QImage>
#include <QRectF>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Owns the camera and turns its frames into one tracked hand, light readings
// and the output of its own gesture engine.
//
// Every operation only queues work on the tracker queue ("app.korvani.tracker")
// and returns at once; all state below lives on that queue, and the callbacks
// are called there. The capture session is configured, started and stopped on
// the session queue ("app.korvani.session").
class Tracker final
{
public:
    // What the tracker is built from: the shell's composition root hands in
    // the system's, tests hand in fakes. All are needed; the clock and the
    // timers outlive the tracker, and the timers are made on its queue. An
    // engine that cannot be made leaves the engine output absent. The queues
    // end with the tracker, on the thread that destroys it: what it hands to
    // the camera refers to them without keeping them alive.
    struct Parts
    {
        std::shared_ptr<SerialQueue> queue;
        std::shared_ptr<SerialQueue> sessionQueue;
        std::shared_ptr<CameraBackend> camera;
        std::unique_ptr<HandPoseDetector> detector;
        const Clock *clock = nullptr;
        Timers *timers = nullptr;
        std::function<std::unique_ptr<GestureEngine>()> makeEngine;
    };

    explicit Tracker(Parts parts);
    ~Tracker();
    Tracker(const Tracker &) = delete;
    Tracker &operator=(const Tracker &) = delete;

    // The selectable cameras in discovery order; any thread.
    static std::vector<CameraInfo> camerasOf(const CameraBackend &camera);

    // Joint names in the order of the 21 hand points.
    static const std::array<const char *, 21> joints;

    // The light class of a frame, sampled over the region's horizontal range.
    static QString measureLight(const FrameView &frame, const QRectF &roi);

    // Both engine states, present then practice.
    void configure(int sensitivity, bool swipes);
    void reset(EngineInstance instance);
    // An absent flag stays as it is. A present or practice flag that changes
    // resets its engine state. The camera runs while any flag is on.
    void setConsumers(std::optional<bool> present, std::optional<bool> practice, std::optional<bool> preview,
                      std::optional<QString> cameraID);
    // Resets the present state whether or not the flag changes.
    void setPaused(bool paused);
    // Restarts a running camera on another device; nothing while stopped.
    void switchCamera(std::optional<QString> cameraID);

    // Shows every camera frame (and at once the last one) on context's thread.
    void setPreviewSink(QObject *context, std::function<void(const QImage &)> show);

    // Why no hand can be tracked at all (a hand model missing or damaged);
    // absent when tracking works. Fixed when the tracker is made: any thread.
    const std::optional<TrackerError> &cannotTrack() const { return m_cannotTrack; }

    // The tracker queue, where the callbacks run.
    const std::shared_ptr<SerialQueue> &queue() const { return m_queue; }

    void setOnFrame(std::function<void(const TrackerFrame &)> callback);
    void setOnStatus(std::function<void(const TrackerStatus &)> callback);
    void setOnError(std::function<void(const TrackerError &)> callback);
    void setOnRunning(std::function<void(bool)> callback);

private:
    enum class EngineState { notMade, made, failed };

    GestureEngine *engine();
    void resetState(EngineInstance instance);
    bool anyConsumer() const { return m_presenting || m_practicing || m_previewing; }
    void report(const TrackerError &error);

    void startCamera(const std::optional<QString> &cameraID);
    void accessAnswered(const std::optional<QString> &cameraID, bool granted);
    void sessionStarted(const QString &deviceId, uint64_t run, const std::optional<CameraOpenError> &failure);
    void stopCamera();
    void startWatchdog();
    void watchdogFired();
    void deviceDisconnected(const QString &deviceId);
    void sessionFailed();

    void captureOutput(const CameraFrame &sample);

    // Made once, never replaced.
    std::shared_ptr<SerialQueue> m_queue;
    std::shared_ptr<SerialQueue> m_sessionQueue;
    std::shared_ptr<CameraBackend> m_camera;
    std::shared_ptr<FrameOutput> m_output;      // session queue
    std::unique_ptr<CameraSession> m_session;   // session queue
    std::unique_ptr<HandPoseDetector> m_request;
    std::optional<TrackerError> m_cannotTrack;
    const Clock *m_clock = nullptr;
    Timers *m_timers = nullptr;
    std::function<std::unique_ptr<GestureEngine>()> m_makeEngine;

    // Tracker queue.
    std::optional<QString> m_input;   // the running device, once the session has started
    uint64_t m_run = 0;               // numbers the starts, so a late start hand-over is recognised
    std::unique_ptr<GestureEngine> m_engine;
    EngineState m_engineState = EngineState::notMade;
    bool m_presenting = false;
    bool m_practicing = false;
    bool m_pausedPresent = false;
    bool m_previewing = false;
    HandMemory m_hand;
    std::vector<double> m_stillLuma;  // samples of the picture since it last moved
    std::pair<int, int> m_dimsFor{0, 0};
    CropWindow m_crop;
    TrackerReadout m_readout;
    double m_lastFrameAt = 0;
    bool m_stallWarned = false;
    bool m_running = false;
    std::unique_ptr<Timer> m_watchdog;
    std::function<void(const TrackerFrame &)> m_onFrame;
    std::function<void(const TrackerStatus &)> m_onStatus;
    std::function<void(const TrackerError &)> m_onError;
    std::function<void(bool)> m_onRunning;
};
