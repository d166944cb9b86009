#include "design/Components/PreviewFeed.h"
#include "platform/camera/ClipCameraBackend.h"
#include "shell/SystemParts.h"
#include "tracking/Tracker.h"
#include "tracking/support/FakeDetector.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

// A preview that follows the tracker shows the camera's own frames while the
// preview consumer keeps the camera running.
TEST(PreviewFeed, followsTheTrackersCameraFrames)
{
    const QString picture = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/messi5.jpg");
    const QImage expected(picture);
    ASSERT_FALSE(expected.isNull()) << "opencv-doc is needed for this test";

    Tracker::Parts parts = SystemParts::trackerThreads();
    parts.camera = ClipCameraBackend::fromImages({picture}, 30);
    parts.detector = std::make_unique<FakeDetector>();
    parts.makeEngine = [] { return std::unique_ptr<GestureEngine>(); };

    PreviewFeed feed;
    QEventLoop loop;
    QObject::connect(&feed, &PreviewFeed::frameChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit); // never hang if no frame comes
    {
        Tracker tracker(std::move(parts));
        feed.follow(tracker);
        tracker.setConsumers(std::nullopt, std::nullopt, true, std::nullopt);
        loop.exec();
    }
    ASSERT_FALSE(feed.frame().isNull());
    EXPECT_EQ(feed.frame().size(), expected.size());
}
