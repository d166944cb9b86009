#include "platform/camera/CameraFormatChoice.h"
#include "platform/camera/CameraListWatch.h"
#include "platform/camera/ClipCameraBackend.h"
#include "platform/camera/ClipReader.h"
#include "platform/camera/FrameOutput.h"
#include "platform/camera/QtCameraBackend.h"
#include "platform/camera/VideoFrameConversion.h"
#include "platform/YuvToBgra.h"

#include "support/EventWait.h"
#include "support/FakeTime.h"
#include "support/ManualQueue.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QVideoFrame>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

const QString examples = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/");

CameraFrame frameOfWidth(int width)
{
    QImage image(width, 4, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    return CameraFrame(image);
}

TEST(FrameOutput, aBusyReceiverGetsOnlyTheNewestFrameNext)
{
    auto own = std::make_shared<ManualQueue>();
    auto receiverQueue = std::make_shared<ManualQueue>();
    auto output = std::make_shared<FrameOutput>(own);
    std::vector<int> received;
    output->setReceiver(receiverQueue, [&](const CameraFrame &f) { received.push_back(f.view().width); });

    output->offer(frameOfWidth(1));
    output->offer(frameOfWidth(2)); // the receiver has not run yet: these wait,
    output->offer(frameOfWidth(3)); // and the newer one replaces the older
    output->offer(CameraFrame());   // a frame without pixels is no frame
    runUntilIdle(*own, *receiverQueue);
    EXPECT_EQ(received, (std::vector<int>{1, 3}));
    EXPECT_EQ(output->lastFrame().view().width, 3);

    output->offer(frameOfWidth(4));
    runUntilIdle(*own, *receiverQueue);
    EXPECT_EQ(received, (std::vector<int>{1, 3, 4}));
}

TEST(FrameOutput, aPreviewSinkGetsTheLastFrameAtOnceThenEveryFrame)
{
    auto own = std::make_shared<ManualQueue>();
    auto output = std::make_shared<FrameOutput>(own);
    output->offer(frameOfWidth(5));
    std::vector<int> shown;
    {
        QObject context;
        output->setPreviewSink(&context, [&](const QImage &image) { shown.push_back(image.width()); });
        output->offer(frameOfWidth(6));
        QCoreApplication::processEvents();
        EXPECT_EQ(shown, (std::vector<int>{5, 6}));
    }
    output->offer(frameOfWidth(7)); // the sink's owner is gone
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, (std::vector<int>{5, 6}));
}

TEST(FrameOutput, aBusyPreviewHoldsAFewFramesAndThenShowsTheNewest)
{
    auto own = std::make_shared<ManualQueue>();
    auto output = std::make_shared<FrameOutput>(own);
    QObject context;
    std::vector<int> shown;
    output->setPreviewSink(&context, [&](const QImage &image) { shown.push_back(image.width()); });
    // The preview's thread is busy for a hundred frames.
    for (int width = 1; width <= 100; ++width)
        output->offer(frameOfWidth(width));
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
    own->runAll(); // the preview's "shown" reaches the camera queue
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 100}));
}

TEST(CameraFormatChoice, prefers640x480ThenTheNearestHeight)
{
    struct Case { std::vector<QSize> sizes; std::optional<size_t> chosen; };
    const Case cases[] = {
        {{}, std::nullopt},
        {{{1280, 720}, {640, 480}, {320, 240}}, 1},
        {{{1920, 1080}, {640, 360}, {1280, 720}}, 1},
        {{{800, 600}, {320, 240}}, 0},
        {{{640, 360}, {640, 600}}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(preferredFormat(c.sizes), c.chosen);
}

TEST(ClipCamera, playsPicturesAtTheGivenRateAsBgraFrames)
{
    FakeTime time;
    auto backend = ClipCameraBackend::fromImages({examples + "messi5.jpg", examples + "missing.jpg"}, 25, time);
    auto queue = std::make_shared<ManualQueue>();
    auto receiverQueue = std::make_shared<ManualQueue>();
    ASSERT_EQ(backend->devices().size(), 1u);
    EXPECT_EQ(backend->open(ClipCameraBackend::deviceId), std::nullopt);

    auto output = std::make_shared<FrameOutput>(queue);
    std::vector<CameraFrame> received;
    output->setReceiver(receiverQueue, [&](const CameraFrame &f) { received.push_back(f); });
    auto session = backend->makeSession(queue);
    session->start(ClipCameraBackend::deviceId, output, [](const auto &) { });
    EXPECT_EQ(time.liveIntervals(), std::vector<int>{40});
    time.advanceMs(40);
    runUntilIdle(*queue, *receiverQueue);
    time.advanceMs(40);
    runUntilIdle(*queue, *receiverQueue);
    ASSERT_EQ(received.size(), 2u) << "the one readable picture, looped";
    const FrameView view = received[0].view();
    EXPECT_EQ(view.width, 548);
    EXPECT_EQ(view.height, 342);
    // messi5.jpg is mostly green grass: in BGRA memory G (byte 1) leads.
    const uint8_t *pixel = view.data + 300 * view.bytesPerRow + 40 * 4;
    EXPECT_GT(pixel[1], pixel[0]);
    EXPECT_GT(pixel[1], pixel[2]);
    EXPECT_EQ(pixel[3], 255);

    session->stop();
    EXPECT_TRUE(time.liveIntervals().empty());

    // The stopped timer no longer holds the output, which holds the queue.
    const std::weak_ptr<ManualQueue> queueLeft = queue;
    session.reset();
    output.reset();
    queue.reset();
    EXPECT_TRUE(queueLeft.expired());
}

TEST(ClipCamera, playsAVideoFile)
{
    FakeTime time;
    auto backend = ClipCameraBackend::fromVideo(examples + "Megamind.avi", 0, time);
    auto queue = std::make_shared<ManualQueue>();
    auto output = std::make_shared<FrameOutput>(queue);
    auto session = backend->makeSession(queue);
    session->start(ClipCameraBackend::deviceId, output, [](const auto &) { });
    EXPECT_EQ(time.liveIntervals(), std::vector<int>{0}) << "rate 0: as fast as the queue runs";
    time.advanceMs(0);
    EXPECT_FALSE(output->lastFrame().isNull());
    EXPECT_TRUE(output->lastFrame().view().isValid());
}

TEST(ClipCamera, aVideoKeepsItsOwnPaceUnlessToldOtherwise)
{
    // tree.avi was made at 15 frames per second.
    struct Case
    {
        const char *clip;
        std::optional<double> fps;
        int intervalMs;
    };
    const Case cases[] = {
        {"tree.avi", std::nullopt, 67},
        {"tree.avi", 30, 33},
        {"tree.avi", 0, 0},
    };
    for (const Case &c : cases) {
        FakeTime time;
        auto backend = ClipCameraBackend::fromVideo(examples + c.clip, c.fps, time);
        auto queue = std::make_shared<ManualQueue>();
        auto session = backend->makeSession(queue);
        session->start(ClipCameraBackend::deviceId, std::make_shared<FrameOutput>(queue), [](const auto &) { });
        EXPECT_EQ(time.liveIntervals(), std::vector<int>{c.intervalMs}) << c.clip << " " << c.fps.value_or(-1);
    }
}

// The stamps are tree.avi's and vtest.avi's own, as the container gives
// them: tree.avi holds 68 frames at uneven times behind 444 slots of 1/15 s,
// vtest.avi one frame every 100 ms.
TEST(ClipCamera, theNextFrameIsDueAtItsOwnTimeStamp)
{
    const double treeFrame = 1000 / 14.999925;
    struct Case
    {
        const char *what;
        std::optional<double> shown, next;
        double frameMs, gapMs;
    };
    const Case cases[] = {
        {"tree.avi's first two frames", 0, 733.3, treeFrame, 733.3},
        {"tree.avi's second and third", 733.3, 1133.3, treeFrame, 400},
        {"tree.avi starting over", 29533.5, 0, treeFrame, treeFrame},
        {"vtest.avi's first two frames", 0, 100, 100, 100},
        {"vtest.avi starting over", 79400, 0, 100, 100},
        {"a stamp that does not move on", 8383.4, 8383.4, 40, 40},
        {"no stamp for the frame shown", std::nullopt, 100, 40, 40},
        {"no stamp for the next frame", 100, std::nullopt, 40, 40},
        {"a stamp hours ahead", 0, 3.6e6, 40, ClipCameraBackend::maxFrameGapMs},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(ClipCameraBackend::frameGapMs(c.shown, c.next, c.frameMs), c.gapMs, 1e-6) << c.what;
}

// Played as the camera, a clip loops at its own length: tree.avi every
// 29.6 s (its last stamp and one frame), not every 68 frames of 1/15 s;
// vtest.avi, made at a steady 10 frames per second, every 79.5 s as before.
// Frames go out at the clip's own rate all the while, as from a camera: the
// picture tree.avi holds for its first 733 ms comes in eleven frames or so,
// not one.
TEST(ClipCamera, aVideoLoopsAtItsOwnLengthAndHoldsEachPictureAsACameraWould)
{
    struct Case
    {
        const char *clip;
        double frameMs, loopMs, firstPictureMs;
    };
    const Case cases[] = {
        {"tree.avi", 1000 / 14.999925, 29533.5 + 1000 / 14.999925, 733.3},
        {"vtest.avi", 100, 79500, 100},
    };
    for (const Case &c : cases) {
        if (!QFileInfo::exists(examples + c.clip))
            GTEST_SKIP() << "opencv-doc is not installed";
        FakeTime time;
        auto backend = ClipCameraBackend::fromVideo(examples + c.clip, std::nullopt, time, time);
        auto queue = std::make_shared<ManualQueue>();
        auto receiverQueue = std::make_shared<ManualQueue>();
        auto output = std::make_shared<FrameOutput>(queue);
        // The clip's first picture, how many frames in a row showed it, and
        // when it came back after other pictures.
        QImage first;
        int framesOfFirst = 0;
        bool firstRunOver = false;
        double firstAt = 0;
        std::optional<double> backAt;
        size_t frames = 0;
        output->setReceiver(receiverQueue, [&](const CameraFrame &frame) {
            ++frames;
            const QImage picture = frame.image();
            if (first.isNull()) {
                first = picture;
                firstAt = time.nowMs();
            }
            const bool isFirst = picture == first;
            if (isFirst && !firstRunOver)
                ++framesOfFirst;
            else if (!isFirst)
                firstRunOver = true;
            else if (!backAt)
                backAt = time.nowMs();
        });
        auto session = backend->makeSession(queue);
        session->start(ClipCameraBackend::deviceId, output, [](const auto &) { });
        // Millisecond steps up to the first picture of the second loop.
        const double until = time.nowMs() + c.loopMs + 1000;
        while (!backAt && time.nowMs() < until) {
            time.advanceMs(1);
            runUntilIdle(*queue, *receiverQueue);
        }
        ASSERT_TRUE(backAt) << c.clip << ": the first picture never came back";
        // A picture goes out with the first frame at or after its time.
        EXPECT_NEAR(*backAt - firstAt, c.loopMs, c.frameMs) << c.clip;
        // One more or less where a picture's time falls just past a frame's.
        EXPECT_NEAR(framesOfFirst, c.firstPictureMs / c.frameMs, 1.5) << c.clip;
        EXPECT_NEAR(double(frames), c.loopMs / c.frameMs, 2) << c.clip << ": frames go out at the clip's rate";
    }
}

// A clip of gray pictures, each as wide as its place in the clip plus one,
// at the given time stamps, made at `fps`.
class StampedPictures final : public ClipReader
{
public:
    StampedPictures(std::vector<double> stamps, double fps) : m_stamps(std::move(stamps)), m_fps(fps) { }

    CameraFrame next() override
    {
        m_place = (m_place + 1) % m_stamps.size();
        return frameOfWidth(int(m_place) + 1);
    }
    double framesPerSecond() const override { return m_fps; }
    std::optional<double> lastStampMs() const override { return m_stamps[m_place]; }

private:
    std::vector<double> m_stamps;
    double m_fps;
    size_t m_place = size_t(-1);
};

// Each frame shows the last picture whose time has come, however many came
// since the frame before: pictures closer together than a frame are passed
// over, not played one a frame and so slower than their stamps. Only a clip
// crowded past any real one is read a bounded number of pictures a frame.
TEST(ClipCamera, aFrameShowsTheLastPictureWhoseTimeHasCome)
{
    const auto every = [](double gapMs, int count) {
        std::vector<double> stamps;
        for (int i = 0; i < count; ++i)
            stamps.push_back(i * gapMs);
        return stamps;
    };
    struct Case
    {
        const char *what;
        std::vector<double> stamps;
        std::vector<int> shown; // the pictures of the first frames, by place
    };
    const Case cases[] = {
        {"a picture every frame", every(40, 20), {0, 1, 2, 3, 4, 5}},
        {"four pictures a frame", every(10, 40), {0, 4, 8, 12, 16, 20}},
        {"uneven pictures, then the clip starts over", {0, 30, 35, 70, 200}, {0, 2, 3, 3, 3, 4, 0}},
        {"pictures crowded past any real clip", every(0.01, 1000),
         {0, ClipCameraBackend::maxPicturesPerFrame, 2 * ClipCameraBackend::maxPicturesPerFrame}},
    };
    for (const Case &c : cases) {
        FakeTime time;
        auto backend = ClipCameraBackend::fromReader([&] { return std::make_unique<StampedPictures>(c.stamps, 25); },
                                                     time, time);
        auto queue = std::make_shared<ManualQueue>();
        auto receiverQueue = std::make_shared<ManualQueue>();
        auto output = std::make_shared<FrameOutput>(queue);
        std::vector<int> shown;
        output->setReceiver(receiverQueue, [&](const CameraFrame &frame) { shown.push_back(frame.image().width() - 1); });
        auto session = backend->makeSession(queue);
        session->start(ClipCameraBackend::deviceId, output, [](const auto &) { });
        for (int ms = 0; ms < 1000 && shown.size() < c.shown.size(); ++ms) {
            time.advanceMs(1);
            runUntilIdle(*queue, *receiverQueue);
        }
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST(ClipCamera, anUnreadableClipFailsToOpenAndToRun)
{
    auto backend = ClipCameraBackend::fromVideo(examples + "no-such.avi", 30);
    EXPECT_EQ(backend->open(ClipCameraBackend::deviceId)->kind, CameraOpenError::Kind::failed);
    auto queue = std::make_shared<ManualQueue>();
    auto session = backend->makeSession(queue);
    std::optional<CameraOpenError> failure;
    session->start(ClipCameraBackend::deviceId, std::make_shared<FrameOutput>(queue),
                   [&](const std::optional<CameraOpenError> &f) { failure = f; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, CameraOpenError::Kind::failed);
    EXPECT_FALSE(session->isRunning());
}

// A 2×2 video frame whose pixels are the given four bytes each.
QVideoFrame videoFrame(QVideoFrameFormat::PixelFormat format, std::array<uint8_t, 4> bytes)
{
    QVideoFrame frame(QVideoFrameFormat(QSize(2, 2), format));
    if (frame.map(QVideoFrame::WriteOnly)) {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0) + x * 4, bytes.data(), 4);
        frame.unmap();
    }
    return frame;
}

TEST(VideoFrameConversion, givesBgraWhateverTheCameraSends)
{
    struct Case { const char *what; QVideoFrameFormat::PixelFormat format; std::array<uint8_t, 4> in; std::array<uint8_t, 3> bgr; };
    const Case cases[] = {
        {"BGRA as it is", QVideoFrameFormat::Format_BGRA8888, {10, 20, 30, 255}, {10, 20, 30}},
        {"BGRX as it is", QVideoFrameFormat::Format_BGRX8888, {10, 20, 30, 0}, {10, 20, 30}},
        {"RGBA converted", QVideoFrameFormat::Format_RGBA8888, {30, 20, 10, 255}, {10, 20, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CameraFrame frame = toCameraFrame(videoFrame(c.format, c.in));
        const FrameView view = frame.view();
        ASSERT_TRUE(view.isValid());
        EXPECT_EQ(view.width, 2);
        const uint8_t *pixel = view.data + view.bytesPerRow + 4;
        EXPECT_EQ((std::array<uint8_t, 3>{pixel[0], pixel[1], pixel[2]}), c.bgr);
    }
    EXPECT_TRUE(toCameraFrame(QVideoFrame()).isNull());
}

// A 2 × 2 frame of packed 4:2:2: each row two pixels in four bytes.
QVideoFrame packedFrame(QVideoFrameFormat::PixelFormat format, std::array<uint8_t, 4> row)
{
    QVideoFrame frame(QVideoFrameFormat(QSize(2, 2), format));
    if (frame.map(QVideoFrame::WriteOnly)) {
        for (int y = 0; y < 2; ++y)
            std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), row.data(), 4);
        frame.unmap();
    }
    return frame;
}

TEST(VideoFrameConversion, webcamYuyvIsKeptAsItIsAndOtherYuvBecomesBgraInOnePass)
{
    // Two pixels sharing their chroma: limited-range white, then black.
    const CameraFrame yuyv = toCameraFrame(packedFrame(QVideoFrameFormat::Format_YUYV, {235, 128, 16, 128}));
    const FrameView view = yuyv.view();
    ASSERT_TRUE(view.isValid());
    EXPECT_EQ(view.layout, FrameView::Layout::yuyv) << "no conversion until a picture is asked for";
    EXPECT_EQ(view.bgraAt(0, 1), 0xffffffffu);
    EXPECT_EQ(view.bgraAt(1, 1), 0xff000000u);
    const QImage picture = yuyv.image();
    EXPECT_EQ(picture.pixel(0, 1), 0xffffffffu);
    EXPECT_EQ(picture.pixel(1, 1), 0xff000000u);

    const CameraFrame uyvy = toCameraFrame(packedFrame(QVideoFrameFormat::Format_UYVY, {128, 235, 128, 16}));
    EXPECT_EQ(uyvy.view().layout, FrameView::Layout::bgra);
    EXPECT_EQ(uyvy.image().format(), QImage::Format_RGB32) << "no second conversion follows";
    EXPECT_EQ(uyvy.view().bgraAt(0, 1), 0xffffffffu);
    EXPECT_EQ(uyvy.view().bgraAt(1, 1), 0xff000000u);

    EXPECT_TRUE(CameraFrame::fromYuyv(QByteArray(6, 0), 3, 1, 6).isNull()) << "an odd width";
    EXPECT_TRUE(CameraFrame::fromYuyv(QByteArray(4, 0), 2, 2, 4).isNull()) << "fewer bytes than rows";
}

TEST(YuvToBgra, turnsLumaAndChromaIntoColours)
{
    struct Case
    {
        const char *what;
        bool bt709, fullRange;
        int y, u, v;
        int r, g, b;
    };
    const Case cases[] = {
        {"limited black", false, false, 16, 128, 128, 0, 0, 0},
        {"limited white", false, false, 235, 128, 128, 255, 255, 255},
        {"below black clamps", false, false, 0, 128, 128, 0, 0, 0},
        {"limited mid grey", false, false, 126, 128, 128, 128, 128, 128},
        {"BT.601 red", false, false, 81, 90, 240, 255, 0, 0},
        {"BT.601 green", false, false, 145, 54, 34, 0, 255, 0},
        {"BT.601 blue", false, false, 41, 240, 110, 0, 0, 255},
        {"BT.709 red", true, false, 63, 102, 240, 255, 0, 0},
        {"full-range white", false, true, 255, 128, 128, 255, 255, 255},
        {"full-range BT.601 red", false, true, 76, 85, 255, 255, 0, 0},
    };
    for (const Case &c : cases) {
        const uint32_t p = YuvToBgra::of(c.bt709, c.fullRange).pixel(c.y, c.u, c.v);
        EXPECT_EQ(p >> 24, 255u) << c.what;
        EXPECT_NEAR(int((p >> 16) & 0xff), c.r, 2) << c.what;
        EXPECT_NEAR(int((p >> 8) & 0xff), c.g, 2) << c.what;
        EXPECT_NEAR(int(p & 0xff), c.b, 2) << c.what;
    }
}

// Korvani plays no sound: where no sound server runs, listing and watching
// the cameras says nothing about one. First of the tests that start Qt's
// media devices, which say it only once per process.
TEST(QtCamera, listingCamerasSaysNothingOfASoundServer)
{
    testing::internal::CaptureStderr();
    QObject context;
    watchCameraList(&context, [] {});
    QtCameraBackend::listDevices();
    qWarning("a warning of another kind");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("PulseAudio"), std::string::npos) << said;
    EXPECT_NE(said.find("a warning of another kind"), std::string::npos) << said;
}

TEST(QtCamera, withoutDevicesThereIsNothingToOpen)
{
    QtCameraBackend backend;
    if (!backend.devices().empty())
        GTEST_SKIP() << "this machine has a camera";
    EXPECT_EQ(backend.defaultDevice(), std::nullopt);
    EXPECT_EQ(backend.access(), CameraAccess::authorized);
    EXPECT_EQ(backend.open(QStringLiteral("/dev/video0"))->kind, CameraOpenError::Kind::failed);
}

// What a start reported, and whether the running session failed instead.
struct StartReport
{
    std::optional<std::optional<CameraOpenError>> started;
    bool runtimeError = false;
};

void start(CameraSession &session, const QString &deviceId, const std::shared_ptr<SerialQueue> &queue,
           StartReport &report)
{
    session.setRuntimeErrorHandler([&report] { report.runtimeError = true; });
    session.start(deviceId, std::make_shared<FrameOutput>(queue),
                  [&report](const std::optional<CameraOpenError> &failure) { report.started = failure; });
}

TEST(QtCamera, aDeviceGoneBeforeTheStartFailsTheStart)
{
    QtCameraBackend backend;
    auto queue = std::make_shared<ManualQueue>();
    auto session = backend.makeSession(queue);
    StartReport report;
    start(*session, QStringLiteral("/dev/no-such-video"), queue, report);
    ASSERT_TRUE(report.started);
    ASSERT_TRUE(*report.started);
    EXPECT_EQ(**report.started, (CameraOpenError{CameraOpenError::Kind::failed, "The device is gone."}));
    EXPECT_FALSE(report.runtimeError);
}

// A v4l2loopback node without a producer opens but delivers no format: the
// start fails with the system's reason, not as a lost camera.
TEST(QtCamera, aRealNodeThatCannotBeNegotiatedFailsTheStart)
{
    QtCameraBackend backend;
    std::optional<QString> node;
    for (const CameraDevice &device : backend.devices()) {
        QFile name(QStringLiteral("/sys/class/video4linux/%1/name").arg(QFileInfo(device.id).fileName()));
        if (name.open(QIODevice::ReadOnly) && name.readAll().contains("Dummy video device"))
            node = device.id;
    }
    if (!node)
        GTEST_SKIP() << "no v4l2loopback device: it needs the v4l2loopback kernel module "
                        "(modprobe v4l2loopback), which cannot be loaded on this machine";
    auto queue = std::make_shared<ManualQueue>();
    auto session = backend.makeSession(queue);
    StartReport report;
    start(*session, *node, queue, report);
    ASSERT_TRUE(runEventsUntil([&] {
        queue->runAll();
        return report.started || report.runtimeError;
    })) << "the start never reported";
    ASSERT_TRUE(report.started);
    ASSERT_TRUE(*report.started);
    EXPECT_FALSE((*report.started)->detail.isEmpty());
    EXPECT_FALSE(report.runtimeError);
}

} // namespace
