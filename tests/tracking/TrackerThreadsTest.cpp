/*
 * Runs a Tracker on its real threads, with a camera that plays a still image and a fake detector,
 * to check which thread does what and that frames keep coming. Frame callbacks arrive on the
 * tracker's thread and post a copy to an object on the main thread, where the test runs the event
 * loop until enough have come. Each tracker lives in an inner block, so it has ended before the
 * results are checked.
 */
#include "platform/SystemLog.h"
#include "platform/camera/ClipCameraBackend.h"
#include "shell/SystemParts.h"
#include "tracking/Tracker.h"
#include "tracking/support/FakeDetector.h"

#include "support/EventWait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The clip camera, noting the thread its session is made on.
class WatchedClip final : public CameraBackend
{
public:
    explicit WatchedClip(std::shared_ptr<ClipCameraBackend> clip) : m_clip(std::move(clip)) { }
    std::vector<CameraDevice> devices() const override { return m_clip->devices(); }
    std::optional<CameraDevice> defaultDevice() const override { return m_clip->defaultDevice(); }
    CameraAccess access() const override { return m_clip->access(); }
    void requestAccess(std::function<void(bool)> answer) override { m_clip->requestAccess(std::move(answer)); }
    std::optional<CameraOpenError> open(const QString &id) override { return m_clip->open(id); }
    std::unique_ptr<CameraSession> makeSession(std::weak_ptr<SerialQueue> queue) override
    {
        // makeSession() runs on the thread that called it, so noting the name here tells where the
        // tracker creates its sessions.
        sessionThread = QThread::currentThread()->objectName();
        return m_clip->makeSession(std::move(queue));
    }
    // The handler is dropped, so this camera never reports an unplugging.
    void watchDisconnects(std::function<void(const QString &)>) override { }

    QString sessionThread;

private:
    std::shared_ptr<ClipCameraBackend> m_clip;
};

TEST(TrackerThreads, workRunsOnTheTwoNamedThreadsAndFramesFlowToTheMainThread)
{
    auto camera = std::make_shared<WatchedClip>(
            ClipCameraBackend::fromImages({QStringLiteral("/usr/share/doc/opencv-doc/examples/data/messi5.jpg")}, 0));
    // This brings the real threads and leaves camera, detector and engine for the test to fill in.
    Tracker::Parts parts = SystemParts::trackerThreads();
    parts.camera = camera;
    parts.detector = std::make_unique<FakeDetector>();
    QString engineThread;
    // Returning no engine is enough here: the factory only has to note its thread, and frames flow
    // without an engine.
    parts.makeEngine = [&engineThread] {
        engineThread = QThread::currentThread()->objectName();
        return std::unique_ptr<GestureEngine>();
    };

    QObject mainContext;
    QStringList callbackThreads;
    std::vector<TrackerFrame> frames;
    {
        Tracker tracker(std::move(parts));
        tracker.setOnRunning([&](bool) { callbackThreads << QThread::currentThread()->objectName(); });
        tracker.setOnFrame([&](const TrackerFrame &frame) {
            const QString thread = QThread::currentThread()->objectName();
            // mainContext belongs to the main thread, so Qt queues the call there. Frame and
            // thread name are captured by value because both are gone when it runs.
            QMetaObject::invokeMethod(&mainContext, [&, frame, thread] {
                callbackThreads << thread;
                frames.push_back(frame);
            });
        });
        tracker.configure(3, false);
        tracker.setConsumers(true, std::nullopt, std::nullopt, std::nullopt);
        // The queued calls run only while this thread processes events, so a plain sleep would
        // leave frames empty.
        EXPECT_TRUE(runEventsUntil([&] { return frames.size() >= 5; }))
                << "five frames never reached the main thread; " << frames.size() << " did";
    }
    EXPECT_EQ(engineThread, "app.korvani.tracker");
    EXPECT_EQ(camera->sessionThread, "app.korvani.session");
    for (const QString &thread : callbackThreads)
        EXPECT_EQ(thread, "app.korvani.tracker");
    ASSERT_GE(frames.size(), 5u);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT(frames[i].time, frames[i - 1].time) << "each frame on its own, in order";
}

// A gesture script that never returns from "update" costs each frame its
// output, not the frames themselves, and the tracker still ends.
TEST(TrackerThreads, aScriptThatNeverReturnsStopsNeitherFramesNorTheTracker)
{
    // Declared before the tracker, so the folder and the script in it are deleted only after the
    // tracker has ended.
    QTemporaryDir dir;
    QFile script(dir.filePath(QStringLiteral("engine.js")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Configure and reset return at once, so the engine can be set up and the first call that
    // hangs is update.
    script.write("var KorvaniHost = { configure: function () { }, reset: function () { },"
                 " update: function () { for (;;) { } } };");
    // Closing writes out the buffered text before the engine reads the file.
    script.close();

    Tracker::Parts parts = SystemParts::trackerThreads();
    parts.camera = ClipCameraBackend::fromImages({QStringLiteral("/usr/share/doc/opencv-doc/examples/data/messi5.jpg")}, 0);
    parts.detector = std::make_unique<FakeDetector>();
    // A call into the script is cut off after 20 ms, which is what lets the thread go on to the
    // next frame. The path is copied into the factory, which runs later.
    parts.makeEngine = [path = script.fileName()] { return GestureEngine::createFromFile(path, {.callMs = 20}); };
    // Log messages are swallowed during the test. The sink is put back only after the block,
    // because the tracker may log until it ends.
    SystemLog::setSinkForTesting([](const QString &) { });

    QObject mainContext;
    std::vector<TrackerFrame> frames;
    {
        Tracker tracker(std::move(parts));
        tracker.setOnFrame([&](const TrackerFrame &frame) {
            QMetaObject::invokeMethod(&mainContext, [&, frame] { frames.push_back(frame); });
        });
        tracker.configure(3, false);
        tracker.setConsumers(true, std::nullopt, std::nullopt, std::nullopt);
        EXPECT_TRUE(runEventsUntil([&] { return frames.size() >= 3; }))
                << "three frames never reached the main thread; " << frames.size() << " did";
    }
    SystemLog::setSinkForTesting({});
    ASSERT_GE(frames.size(), 3u);
    // Present was on the whole time, so an empty output comes from the script being cut off and
    // not from a missing consumer.
    for (const TrackerFrame &frame : frames)
        EXPECT_FALSE(frame.present);
}

} // namespace
