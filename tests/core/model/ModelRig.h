#pragma once

#include "core/AppModel.h"
#include "core/HotKeys.h"
#include "core/overlay/OverlayController.h"
#include "core/slides/SlideController.h"
#include "core/store/Store.h"
#include "core/slides/SlideFakes.h"
#include "platform/AppControl.h"
#include "platform/LoginItem.h"
#include "platform/HotKeyGrabber.h"
#include "support/FakeTime.h"
#include "support/FakeWindowList.h"
#include "support/ManualQueue.h"
#include "tracking/GestureEngine.h"
#include "tracking/Tracker.h"
#include "tracking/support/FakeCamera.h"
#include "tracking/support/FakeDetector.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <memory>
#include <set>

class FakeLoginItem final : public LoginItem
{
public:
    bool on = false;
    std::optional<Refusal> refusal;
    bool enabled() const override { return on; }
    std::optional<Refusal> setEnabled(bool value) override
    {
        if (refusal)
            return refusal;
        on = value;
        return std::nullopt;
    }
};

// Grabs everything another program does not hold; the test presses a
// combination by its id.
class FakeHotKeyGrabber final : public HotKeyGrabber
{
public:
    std::function<void(quint32)> pressed;
    std::set<quint32> heldElsewhere;
    void install(std::function<void(quint32)> p) override { pressed = std::move(p); }
    bool grab(quint32 id, QKeyCombination) override { return !heldElsewhere.count(id); }
};

class FakeAppControl final : public AppControl
{
public:
    bool active = true;
    int activations = 0;
    int hides = 0;
    bool isActive() const override { return active; }
    void activate() override { ++activations; }
    void hide() override { ++hides; }
};

// An application model on fakes: the tracker on manual queues with a fake
// camera and no engine, the slide controller on a fake desktop, the overlay
// and every timer of the model on one fake clock (the tracker has its own),
// records in a file of the test's own. Frames and other reports are handed to
// the model directly.
class ModelRig
{
public:
    struct Options
    {
        bool demoConsent = false;
        std::optional<QString> startPage;
        bool storedConsent = true;
        // The tracker's engine.js; none without one.
        QString engineScript;
        // The tracker's gesture engine (made from engineScript when empty),
        // the login item (a FakeLoginItem, reachable as `login`, when empty)
        // and this application's windows (a FakeAppControl, reachable as
        // `app`, when empty).
        std::function<std::unique_ptr<GestureEngine>()> makeEngine;
        std::function<std::unique_ptr<LoginItem>()> makeLoginItem;
        // A hand model the detector cannot use.
        std::optional<HandModelProblem> modelProblem;
        std::function<std::unique_ptr<AppControl>()> makeAppControl;
        // The ids of the hot keys another program holds at the start.
        std::set<quint32> hotKeysHeldElsewhere;
    };

    ModelRig() : ModelRig(Options{}) { }
    explicit ModelRig(Options options)
    {
        Store::useFolderForTesting(dir.filePath(QStringLiteral("store")));
        if (options.storedConsent)
            Store::setConsent(Consent::now());
        build(options);
    }

    ~ModelRig()
    {
        model.reset();
        Store::useFolderForTesting({});
    }

    // A second model on the same records, as at the next launch.
    void relaunch() { relaunch(Options{}); }
    void relaunch(Options options)
    {
        model.reset();
        build(options);
    }

    // Runs the tracker's queued work and what it hands to the main thread.
    void pump()
    {
        runUntilIdle(*queue, *sessionQueue);
        QCoreApplication::sendPostedEvents();
        runUntilIdle(*queue, *sessionQueue);
    }

    // The camera delivers one frame; the tracker handles it, but what it hands
    // to the main thread waits there until the test runs the event loop.
    void deliverFrame()
    {
        FakeSession *session = camera->session;
        if (!session || !session->output)
            return;
        QImage image(640, 480, QImage::Format_ARGB32);
        image.fill(QColor(128, 128, 128));
        CameraFrame frame(image);
        sessionQueue->post([session, frame] { session->output->offer(frame); });
        runUntilIdle(*queue, *sessionQueue);
    }

    // The target application in front.
    void present(const RunningApp &app) { workspace->bringForward(app); }

    // A global hot key is pressed; its action runs on the next turn of the
    // event loop.
    void pressHotKey(quint32 id)
    {
        grabber->pressed(id);
        QCoreApplication::sendPostedEvents();
    }

    QTemporaryDir dir;
    QQmlEngine qml;
    FakeTime time{1'000'000};
    FakeTime trackerTime{10'000};
    std::shared_ptr<ManualQueue> queue;
    std::shared_ptr<ManualQueue> sessionQueue;
    std::shared_ptr<FakeCamera> camera;
    FakeWorkspace *workspace = nullptr;
    FakeKeyPoster *keys = nullptr;
    FakeScriptRunner *scripts = nullptr;
    FakeWindowList *windows = nullptr;
    FakeLoginItem *login = nullptr;
    FakeAppControl *app = nullptr;
    FakeHotKeyGrabber *grabber = nullptr;
    std::function<void()> camerasChanged;
    std::function<void()> screensChanged;
    QDateTime wallClock = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);
    std::unique_ptr<AppModel> model;

private:
    void build(const Options &options)
    {
        queue = std::make_shared<ManualQueue>();
        sessionQueue = std::make_shared<ManualQueue>();
        camera = std::make_shared<FakeCamera>();

        Tracker::Parts trackerParts;
        trackerParts.queue = queue;
        trackerParts.sessionQueue = sessionQueue;
        trackerParts.camera = camera;
        auto detector = std::make_unique<FakeDetector>(&trackerTime);
        detector->problem = options.modelProblem;
        trackerParts.detector = std::move(detector);
        trackerParts.clock = &trackerTime;
        trackerParts.timers = &trackerTime;
        if (options.makeEngine) {
            trackerParts.makeEngine = options.makeEngine;
        } else if (options.engineScript.isEmpty()) {
            trackerParts.makeEngine = [] { return std::unique_ptr<GestureEngine>(); };
        } else {
            const QString path = dir.filePath(QStringLiteral("engine.js"));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(options.engineScript.toUtf8());
            trackerParts.makeEngine = [path] { return GestureEngine::createFromFile(path); };
        }

        SlideController::Services services;
        auto workspaceOwned = std::make_unique<FakeWorkspace>();
        workspace = workspaceOwned.get();
        auto keysOwned = std::make_unique<FakeKeyPoster>();
        keys = keysOwned.get();
        auto scriptsOwned = std::make_unique<FakeScriptRunner>();
        scripts = scriptsOwned.get();
        services.workspace = std::move(workspaceOwned);
        services.keys = std::move(keysOwned);
        services.scripts = std::move(scriptsOwned);
        services.timers = &time;
        services.onScriptQueue = [](std::function<void()> work) { work(); };

        AppModel::Parts parts;
        parts.tracker = std::make_unique<Tracker>(std::move(trackerParts));
        parts.slides = std::make_unique<SlideController>(std::move(services));
        parts.overlay = std::make_unique<OverlayController>(qml, time);
        parts.camera = camera;
        auto windowsOwned = std::make_unique<FakeWindowList>();
        windows = windowsOwned.get();
        parts.windows = std::move(windowsOwned);
        if (options.makeLoginItem) {
            login = nullptr;
            parts.loginItem = options.makeLoginItem();
        } else {
            auto loginOwned = std::make_unique<FakeLoginItem>();
            login = loginOwned.get();
            parts.loginItem = std::move(loginOwned);
        }
        if (options.makeAppControl) {
            app = nullptr;
            parts.app = options.makeAppControl();
        } else {
            auto appOwned = std::make_unique<FakeAppControl>();
            app = appOwned.get();
            parts.app = std::move(appOwned);
        }
        parts.timers = &time;
        parts.clock = &time;
        parts.now = [this] { return wallClock; };
        auto grabberOwned = std::make_unique<FakeHotKeyGrabber>();
        grabber = grabberOwned.get();
        grabber->heldElsewhere = options.hotKeysHeldElsewhere;
        parts.hotKeys = std::make_unique<HotKeys>(std::move(grabberOwned));
        parts.watchCameras = [this](QObject *, std::function<void()> handler) { camerasChanged = std::move(handler); };
        parts.watchScreens = [this](QObject *, std::function<void()> handler) { screensChanged = std::move(handler); };
        parts.demoConsent = options.demoConsent;
        parts.startPage = options.startPage;
        model = std::make_unique<AppModel>(std::move(parts));
        pump();
    }
};
