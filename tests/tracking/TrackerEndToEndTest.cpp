/*
 * Plays a recorded video through a tracker with the real hand detector and its worker threads, and
 * checks what reaches the main thread. The callbacks post each frame and status to an object on
 * the test's thread, the event loop runs until enough frames have arrived, and the checks start
 * once the tracker has been destroyed. Without the clip, engine.js or the hand models the test is
 * skipped.
 */
#include "platform/Bundle.h"
#include "platform/camera/ClipCameraBackend.h"
#include "shell/SystemParts.h"
#include "tracking/Tracker.h"

#include "support/EventWait.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Frames of a recorded clip with a hand, through the real detector and the
// real engine.js, as the application runs them.
TEST(TrackerEndToEnd, aRecordedHandGivesPointsAndEngineOutput)
{
    const QString clip = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/Megamind.avi");
    if (!QFileInfo::exists(clip))
        GTEST_SKIP() << "opencv-doc is not installed";
    if (Bundle::resourcePath(QStringLiteral("engine"), QStringLiteral("js")).isEmpty())
        GTEST_SKIP() << "no engine.js in the resources yet";
    if (QDir(Bundle::resourceFolder(QStringLiteral("models"))).isEmpty())
        GTEST_SKIP() << "no hand models: run scripts/setup.sh";

    Tracker::Parts parts = SystemParts::trackerThreads();
    parts.camera = ClipCameraBackend::fromVideo(clip, 0);
    parts.detector = SystemParts::handPoseDetector();

    constexpr size_t wanted = 120;
    // Lives on the test's thread, so functions invoked on it from another thread are queued to run
    // here, and the two vectors need no lock.
    QObject mainContext;
    std::vector<TrackerFrame> frames;
    std::vector<TrackerStatus> statuses;
    {
        Tracker tracker(std::move(parts));
        tracker.setOnFrame([&](const TrackerFrame &frame) {
            // Captures the frame by copy, because a queued function runs after the callback has
            // returned.
            QMetaObject::invokeMethod(&mainContext, [&, frame] { frames.push_back(frame); });
        });
        tracker.setOnStatus([&](const TrackerStatus &status) {
            QMetaObject::invokeMethod(&mainContext, [&, status] { statuses.push_back(status); });
        });
        tracker.configure(3, false);
        tracker.setConsumers(true, std::nullopt, std::nullopt, std::nullopt);
        // Real detection, which takes far longer under the sanitizers.
        EXPECT_TRUE(runEventsUntil([&] { return frames.size() >= wanted; }, std::chrono::minutes(5)))
                << wanted << " frames never reached the main thread; " << frames.size() << " did";
    }

    const auto withPoints = std::count_if(frames.begin(), frames.end(), [](const TrackerFrame &f) {
        return f.points && f.points->size() == 21;
    });
    const auto withOutput = std::count_if(frames.begin(), frames.end(), [](const TrackerFrame &f) {
        return f.present.has_value();
    });
    EXPECT_GT(withPoints, 0) << "the hand was found in some frames";
    EXPECT_EQ(withOutput, long(frames.size())) << "every presenting frame has the engine's output";
    // Fatal on failure, because back() needs an element.
    ASSERT_FALSE(statuses.empty());
    EXPECT_GT(statuses.back().detectMs, 0);
    EXPECT_NE(statuses.back().light, "unknown");
}

} // namespace
