#pragma once

#include "core/AppModel.h"
#include "core/slides/SlideController.h"
#include "platform/Clock.h"
#include "platform/HotKeyGrabber.h"
#include "platform/Timers.h"
#include "platform/WindowList.h"
#include "platform/camera/CameraBackend.h"
#include "tracking/Tracker.h"

#include <functional>
#include <memory>

class QQmlApplicationEngine;

// The one place that builds the real system: every operating-system stand-in
// (camera, hand-pose detector, workspace, key poster, script runner, hot-key
// grabber, window list), the clock and timers, and the process's one QML
// engine. The subsystems never choose these for themselves; they are handed
// what is built here, or fakes in their tests. Made once in main() on the main
// thread, before and outliving everything it hands out.
class SystemParts final
{
public:
    SystemParts();
    ~SystemParts();
    SystemParts(const SystemParts &) = delete;
    SystemParts &operator=(const SystemParts &) = delete;

    // The steady clock and timers on the Qt event loop of the calling thread.
    const Clock &clock() const;
    Timers &timers() const;

    // The system's cameras, made once; a recorded clip instead when
    // KORVANI_CAMERA_CLIP names one, each frame at its own time (development runs
    // only).
    std::shared_ptr<CameraBackend> camera();
    // The tracker's two named threads ("app.korvani.tracker" at the highest
    // priority, "app.korvani.session"), the clock, the timers and the
    // bundle's engine.js; no camera and no detector.
    static Tracker::Parts trackerThreads();
    // The on-device hand-pose detector.
    static std::unique_ptr<HandPoseDetector> handPoseDetector();
    // The threads with the camera above and the hand-pose detector.
    Tracker::Parts trackerParts();

    // The desktop's workspace, key poster and script runner, with main-thread
    // timers and the controller's own script thread.
    SlideController::Services slideServices() const;
    std::unique_ptr<HotKeyGrabber> hotKeyGrabber() const;
    std::unique_ptr<WindowList> windowList() const;

    // Everything the application model is built from: the tracker on the
    // parts above, the slide controller, the overlay on the process's QML
    // engine, the hot keys, the login item, this application's windows, the
    // camera and screen watches, and the defaults "KorvaniDemoConsent" and
    // "KorvaniPage". `trayShown` tells whether a tray icon can bring the
    // windows back; without one a start minimises them instead of hiding.
    AppModel::Parts appModelParts(std::function<bool()> trayShown = {});

    // The process's QML engine, shared by the main window and the overlay;
    // made on first use, with the modules at the resource root importable.
    QQmlApplicationEngine &qmlEngine();

private:
    std::shared_ptr<CameraBackend> m_camera;
    std::unique_ptr<QQmlApplicationEngine> m_qmlEngine;
};
