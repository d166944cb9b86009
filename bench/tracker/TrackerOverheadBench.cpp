// The tracker's own work per frame, apart from hand detection: crop window,
// joint mapping, hand memory, light, the engine call and the hand-over of the
// frame, measured on one thread with an instant detector that always finds a
// hand. Frames arrive 33 ms apart on a fake clock, as from a 30 fps camera,
// so the light is measured on every 16th frame as in a real run.
//
// Usage: tracker_overhead_bench [frames]   (default 10000)

#include "platform/Bundle.h"
#include "support/ManualQueue.h"
#include "tracking/LightMeter.h"
#include "tracking/Tracker.h"
#include "tracking/support/FakeCamera.h"
#include "tracking/support/FakeDetector.h"
#include "tracking/support/TrackerRig.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

using SteadyTime = std::chrono::steady_clock;

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Figures
{
    double median = 0;
    double p99 = 0;
    double max = 0;
};

Figures figuresOf(std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back()};
}

// A hand that wanders a little from frame to frame, with every joint sure.
DetectedHand wanderingHand(int i)
{
    DetectedHand hand;
    hand.confidence = 0.9;
    for (int j = 0; j < 21; ++j)
        hand.joints[size_t(j)] = HandJoint{0.4 + 0.01 * j + 0.001 * (i % 50), 0.5 + 0.005 * j, 0.9};
    return hand;
}

class InstantDetector final : public HandPoseDetector
{
public:
    std::vector<DetectedHand> detect(const FrameView &, int) override { return {wanderingHand(m_i++)}; }
    void reset() override { }

private:
    int m_i = 0;
};

struct Run
{
    Figures perFrame;
    double rssAt1000 = 0;
    double rssAtEnd = 0;
};

Run run(int frames, const std::function<std::unique_ptr<GestureEngine>()> &makeEngine)
{
    FakeTime clock(10'000);
    auto queue = std::make_shared<ManualQueue>();
    auto sessionQueue = std::make_shared<ManualQueue>();
    auto camera = std::make_shared<FakeCamera>();
    Tracker::Parts parts;
    parts.queue = queue;
    parts.sessionQueue = sessionQueue;
    parts.camera = camera;
    parts.detector = std::make_unique<InstantDetector>();
    parts.clock = &clock;
    parts.timers = &clock;
    parts.makeEngine = makeEngine;
    Tracker tracker(std::move(parts));
    long delivered = 0;
    tracker.setOnFrame([&](const TrackerFrame &frame) { delivered += frame.points ? 1 : 0; });
    tracker.configure(3, true);
    tracker.setConsumers(true, true, std::nullopt, std::nullopt);
    runUntilIdle(*queue, *sessionQueue);

    QImage image(640, 480, QImage::Format_ARGB32);
    image.fill(QColor(120, 110, 100));
    const CameraFrame frame(image);
    FakeSession *session = camera->session;

    Run result;
    std::vector<double> micros;
    micros.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        clock.advanceMs(33);
        const auto t0 = SteadyTime::now();
        session->output->offer(frame);
        runUntilIdle(*queue, *sessionQueue);
        micros.push_back(std::chrono::duration<double, std::micro>(SteadyTime::now() - t0).count());
        if (i == 999)
            result.rssAt1000 = residentMiB();
    }
    result.rssAtEnd = residentMiB();
    result.perFrame = figuresOf(micros);
    if (delivered != frames)
        std::fprintf(stderr, "only %ld of %d frames carried a hand\n", delivered, frames);
    return result;
}

void print(const char *what, const Run &r, int frames)
{
    std::printf("%-34s median %7.1f µs   p99 %7.1f µs   max %8.1f µs   RSS %.1f MiB after 1000, %.1f MiB after %d\n",
                what, r.perFrame.median, r.perFrame.p99, r.perFrame.max, r.rssAt1000, r.rssAtEnd, frames);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int frames = std::max(argc > 1 ? std::atoi(argv[1]) : 10000, 1000);

    // The bundle's engine.js when there is one, else a stand-in of about the
    // same call shape (one JSON text per call).
    QTemporaryDir dir;
    QString script = Bundle::resourcePath(QStringLiteral("engine"), QStringLiteral("js"));
    const bool standIn = script.isEmpty();
    if (standIn) {
        script = dir.filePath(QStringLiteral("engine.js"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly))
            file.write(TrackerRig::engineScript);
    }

    std::printf("tracker overhead per frame, %d frames of 640x480, both engine states fed\n", frames);
    print("no engine (crop, map, light, hand-over)", run(frames, [] { return nullptr; }), frames);
    print(standIn ? "with stand-in engine script" : "with engine.js",
          run(frames, [script] { return GestureEngine::createFromFile(script); }), frames);

    QImage image(640, 480, QImage::Format_ARGB32);
    image.fill(QColor(120, 110, 100));
    const FrameView view{image.constBits(), image.width(), image.height(), int(image.bytesPerLine())};
    std::vector<double> micros;
    for (int i = 0; i < 2000; ++i) {
        const auto t0 = SteadyTime::now();
        volatile bool ok = !LightMeter::measure(view, QRectF(0, 0, 1, 1)).isEmpty();
        (void)ok;
        micros.push_back(std::chrono::duration<double, std::micro>(SteadyTime::now() - t0).count());
    }
    const Figures light = figuresOf(micros);
    std::printf("%-34s median %7.1f µs   p99 %7.1f µs\n", "light measurement alone", light.median, light.p99);
    return 0;
}
