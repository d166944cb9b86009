#pragma once

#include "core/AppModel.h"
#include "core/HotKeys.h"
#include "core/model/ReplayDetector.h"
#include "core/overlay/OverlayController.h"
#include "core/slides/SlideController.h"
#include "platform/AppControl.h"
#include "platform/Compositing.h"
#include "platform/camera/ClipCameraBackend.h"
#include "platform/desktop/XdgLoginItem.h"
#include "shell/SystemParts.h"

#include <QColor>
#include <QImage>
#include <QQmlApplicationEngine>

#include <memory>
#include <optional>
#include <vector>

// The model on the desktop's own parts, but for the camera (frames of a grey
// picture at 30 per second), the detector (the poses the test shows) and the
// login item (a folder of the test's own).
struct Presenter
{
    // `fps` 0 plays frames as fast as they are taken.
    Presenter(SystemParts &system, const QString &folder, double fps = 30)
    {
        QImage grey(640, 480, QImage::Format_ARGB32);
        grey.fill(QColor(128, 128, 128));
        const QString picture = folder + QStringLiteral("/grey.png");
        grey.save(picture);

        Tracker::Parts tracker = SystemParts::trackerThreads();
        tracker.camera = ClipCameraBackend::fromImages({picture}, fps);
        auto detectorOwned = std::make_unique<ReplayDetector>();
        detector = detectorOwned.get();
        tracker.detector = std::move(detectorOwned);

        AppModel::Parts parts;
        parts.camera = tracker.camera;
        parts.tracker = std::make_unique<Tracker>(std::move(tracker));
        parts.slides = std::make_unique<SlideController>(system.slideServices());
        parts.overlay = std::make_unique<OverlayController>(system.qmlEngine(), system.timers());
        parts.overlay->setCompositingCheck(compositorRunning);
        parts.windows = system.windowList();
        parts.loginItem = std::make_unique<XdgLoginItem>(folder + QStringLiteral("/autostart"),
                                                         QStringLiteral("/usr/bin/korvani"));
        // No tray icon here: a start minimises the windows.
        parts.app = makeSystemAppControl({});
        parts.hotKeys = std::make_unique<HotKeys>(system.hotKeyGrabber());
        parts.timers = &system.timers();
        parts.clock = &system.clock();
        model = std::make_unique<AppModel>(std::move(parts));
    }

    // The detector finds this pose from the next frame on.
    void show(std::optional<std::vector<double>> pose)
    {
        ReplayDetector *d = detector;
        model->tracker().queue()->post([d, pose] { d->show(pose); });
    }

    ReplayDetector *detector = nullptr;
    std::unique_ptr<AppModel> model;
};
