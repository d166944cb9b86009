#pragma once

#include "support/FakeTime.h"
#include "support/ManualQueue.h"
#include "tracking/Tracker.h"
#include "tracking/support/FakeCamera.h"
#include "tracking/support/FakeDetector.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A tracker on manual queues with a fake clock, camera and detector, and a
// small engine script that reports, in each output, how often its state was
// reset and how it was configured. Records every callback.
class TrackerRig
{
public:
    // Engine methods: configure records its values, reset counts, update
    // reports both with the point count, the first point and the score.
    static constexpr const char *engineScript = R"JS(
var state = {
    present: { resets: 0, sens: 0, swipes: false, updates: 0 },
    practice: { resets: 0, sens: 0, swipes: false, updates: 0 }
};
var KorvaniHost = {
    configure: function (i, sens, swipes) { state[i].sens = sens; state[i].swipes = swipes; },
    reset: function (i) { state[i].resets += 1; },
    update: function (i, pts, score, now) {
        var s = state[i];
        s.updates += 1;
        return JSON.stringify({
            phase: i,
            status: "resets=" + s.resets + " sens=" + s.sens + " swipes=" + s.swipes,
            shape: pts === null ? "none" : "numbers=" + pts.length,
            enabled: true, laser: false, events: [],
            cursor: pts === null ? null : { x: pts[0], y: pts[1] },
            scale: score
        });
    }
};
)JS";

    explicit TrackerRig(bool withEngine = true)
    {
        auto detectorOwned = std::make_unique<FakeDetector>(&clock);
        detector = detectorOwned.get();
        Tracker::Parts parts = fakeParts();
        parts.detector = std::move(detectorOwned);
        if (withEngine) {
            const QString path = dir.filePath(QStringLiteral("engine.js"));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(engineScript);
            parts.makeEngine = [this, path] {
                ++enginesMade;
                return GestureEngine::createFromFile(path);
            };
        } else {
            parts.makeEngine = [this] {
                ++enginesMade;
                return std::unique_ptr<GestureEngine>();
            };
        }
        start(std::move(parts));
    }

    // The same rig around another detector and engine (the real ones, say);
    // `detector` then stays null.
    TrackerRig(std::unique_ptr<HandPoseDetector> realDetector, std::function<std::unique_ptr<GestureEngine>()> makeEngine)
    {
        Tracker::Parts parts = fakeParts();
        parts.detector = std::move(realDetector);
        parts.makeEngine = std::move(makeEngine);
        start(std::move(parts));
    }

    ~TrackerRig() { tracker.reset(); }

    void pump() { runUntilIdle(*queue, *sessionQueue); }

private:
    Tracker::Parts fakeParts()
    {
        Tracker::Parts parts;
        parts.queue = queue;
        parts.sessionQueue = sessionQueue;
        parts.camera = camera;
        parts.clock = &clock;
        parts.timers = &clock;
        return parts;
    }

    void start(Tracker::Parts parts)
    {
        tracker = std::make_unique<Tracker>(std::move(parts));
        tracker->setOnFrame([this](const TrackerFrame &f) { frames.push_back(f); });
        tracker->setOnStatus([this](const TrackerStatus &s) { statuses.push_back(s); });
        tracker->setOnError([this](const TrackerError &e) { log << QStringLiteral("error ") + e.message(); });
        tracker->setOnRunning([this](bool on) { log << (on ? QStringLiteral("running") : QStringLiteral("stopped")); });
        pump();
    }

public:
    // Starts presenting (or another consumer) and lets the session come up.
    void startPresenting()
    {
        tracker->setConsumers(true, std::nullopt, std::nullopt, std::nullopt);
        pump();
    }

    // Plays one frame through the session's output at the current time.
    void deliver(const QImage &image)
    {
        FakeSession *session = camera->session;
        if (!session || !session->output)
            return;
        CameraFrame frame(image);
        sessionQueue->post([session, frame] { session->output->offer(frame); });
        pump();
    }
    void deliver(int width = 640, int height = 480, QColor colour = QColor(128, 128, 128))
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(colour);
        deliver(image);
    }
    // Queues the hands of the next detection, then plays a frame.
    void deliverHands(std::vector<DetectedHand> hands)
    {
        detector->results.push_back(std::move(hands));
        deliver();
    }

    bool timerLive() const { return !clock.liveIntervals().empty(); }

    QTemporaryDir dir;
    FakeTime clock{10'000}; // and the tracker's timers
    std::shared_ptr<ManualQueue> queue = std::make_shared<ManualQueue>();
    std::shared_ptr<ManualQueue> sessionQueue = std::make_shared<ManualQueue>();
    std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>();
    FakeDetector *detector = nullptr;
    int enginesMade = 0;
    std::unique_ptr<Tracker> tracker;

    std::vector<TrackerFrame> frames;
    std::vector<TrackerStatus> statuses;
    QStringList log;
};
