/*
 * Makes the concrete platform objects and bundles them for the tracker, the slide controller and
 * the application model. appModelParts() is the widest path: it calls the smaller factories here
 * and wraps their results in the subsystems that use them. The camera backend and the QML engine
 * are kept as members and made on first request, so later callers share them; the other factories
 * build anew or pass on shared clocks and timers.
 */
#include "shell/SystemParts.h"

#include "core/HotKeys.h"
#include "core/overlay/OverlayController.h"
#include "core/store/StoredDefaults.h"
#include "platform/AppControl.h"
#include "platform/Compositing.h"
#include "platform/LoginItem.h"
#include "platform/QtTimers.h"
#include "platform/camera/CameraListWatch.h"
#include "platform/desktop/ScreenWatch.h"
#include "platform/camera/ClipCameraBackend.h"
#include "platform/camera/QtCameraBackend.h"
#include "platform/handpose/NetworkHandPoseDetector.h"
#include "platform/x11/X11WindowList.h"

#include <QQmlApplicationEngine>
#include <QtGlobal>

SystemParts::SystemParts() = default;
// Defined here, where QQmlApplicationEngine is a complete type; the header only declares it, and
// the unique_ptr needs the full type to delete it.
SystemParts::~SystemParts() = default;

const Clock &SystemParts::clock() const
{
    return SteadyClock::shared();
}

Timers &SystemParts::timers() const
{
    return QtTimers::shared();
}

std::shared_ptr<CameraBackend> SystemParts::camera()
{
    // The variable is read only until a backend exists; changing it later has no effect. Set but
    // empty counts as unset.
    if (!m_camera) {
        const QString clip = qEnvironmentVariable("KORVANI_CAMERA_CLIP");
        if (!clip.isEmpty())
            m_camera = ClipCameraBackend::fromVideo(clip);
        else
            m_camera = std::make_shared<QtCameraBackend>();
    }
    return m_camera;
}

Tracker::Parts SystemParts::trackerThreads()
{
    // Each call makes two new queues, so two trackers built from separate calls do not share
    // threads.
    Tracker::Parts parts;
    parts.queue = std::make_shared<ThreadQueue>(QStringLiteral("app.korvani.tracker"), QThread::HighestPriority);
    parts.sessionQueue = std::make_shared<ThreadQueue>(QStringLiteral("app.korvani.session"));
    parts.clock = &SteadyClock::shared();
    parts.timers = &QtTimers::shared();
    // Passed as a function, so no gesture engine is built here.
    parts.makeEngine = [] { return GestureEngine::create(); };
    return parts;
}

std::unique_ptr<HandPoseDetector> SystemParts::handPoseDetector()
{
    // Full models, one thread: a missing or damaged model is named once on
    // standard error, and the tracker refuses to start with its name.
    return NetworkHandPoseDetector::fromBundle();
}

Tracker::Parts SystemParts::trackerParts()
{
    // Starts from the bare threads and fills in the two parts they lack.
    Tracker::Parts parts = trackerThreads();
    parts.camera = camera();
    parts.detector = handPoseDetector();
    return parts;
}

SlideController::Services SystemParts::slideServices() const
{
    return SlideController::Services{makeSystemWorkspace(), makeSystemKeyPoster(), makeSystemScriptRunner(),
                                     &timers(), {}};
}

std::unique_ptr<HotKeyGrabber> SystemParts::hotKeyGrabber() const
{
    return makeSystemHotKeyGrabber();
}

std::unique_ptr<WindowList> SystemParts::windowList() const
{
    return std::make_unique<X11WindowList>();
}

AppModel::Parts SystemParts::appModelParts(std::function<bool()> trayShown)
{
    AppModel::Parts parts;
    // The tracker and parts.camera below hold the same backend, since camera() keeps the one it
    // made.
    parts.tracker = std::make_unique<Tracker>(trackerParts());
    parts.slides = std::make_unique<SlideController>(slideServices());
    // The first qmlEngine() call may happen here, which then creates the engine; the overlay
    // receives a reference, so this object must outlive it.
    parts.overlay = std::make_unique<OverlayController>(qmlEngine(), timers());
    parts.overlay->setCompositingCheck(compositorRunning);
    parts.camera = camera();
    parts.windows = windowList();
    parts.loginItem = makeSystemLoginItem();
    // trayShown is moved away here and must not be used further down.
    parts.app = makeSystemAppControl(std::move(trayShown));
    parts.hotKeys = std::make_unique<HotKeys>(hotKeyGrabber());
    parts.timers = &timers();
    parts.clock = &clock();
    // Wall-clock time in UTC, for dates; the steady clock above only measures intervals.
    parts.now = [] { return QDateTime::currentDateTimeUtc(); };
    parts.watchCameras = watchCameraList;
    parts.watchScreens = watchScreens;
    // Read, never written: a demo machine acts as consented, and a start page
    // can be chosen for a session.
    const StoredDefaults defaults = StoredDefaults::read();
    parts.demoConsent = defaults.demoConsent;
    parts.startPage = defaults.page;
    return parts;
}

QQmlApplicationEngine &SystemParts::qmlEngine()
{
    if (!m_qmlEngine) {
        m_qmlEngine = std::make_unique<QQmlApplicationEngine>();
        // Modules such as Korvani.Design live at the resource root, where Qt
        // 6.4 does not look by itself.
        m_qmlEngine->addImportPath(QStringLiteral("qrc:/"));
    }
    return *m_qmlEngine;
}
