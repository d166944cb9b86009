// What presenting costs the presenter's machine: the whole pipeline (a webcam's
// YUYV frames through the product's own conversion, the default hand-pose
// detector, light, the gesture engine) measured over a steady window after a
// warm-up. Prints the frames per second delivered to the main thread, the
// process's CPU time as a share of one core, and its resident memory at the
// window's start and end.
//
// The frames are made before the run (a clip's pictures scaled to 640×480 and
// turned into YUYV), so decoding the clip costs nothing while measuring; each
// is offered as a fresh video frame, as a camera's are.
//
// Run it pinned to two cores, as on a small laptop:
//   taskset -c 0,1 tracker_presenting_bench [hand|stillhand|nohand|moving] [seconds] [frames per second]
//                                          [--every-frame] [--swipes]
// (defaults: hand = 8 s of Megamind.avi from opencv-doc, a hand in many
// frames; stillhand = a photo of a hand held still in front of a camera whose
// sensor adds a little noise to every frame; nohand = the same with a photo
// without a hand; moving = 8 s of vtest.avi, people walking and no hand
// raised; 20 s; 30 frames per second). --every-frame runs the landmark
// network on every frame, also for a still hand, as a reference; --swipes
// presents with swipes on, which searches a moving picture for hands on every
// frame (swipes are off by default).

#include "WebcamFrames.h"

#include "platform/QtTimers.h"
#include "platform/camera/CameraBackend.h"
#include "platform/camera/ClipReader.h"
#include "platform/camera/VideoFrameConversion.h"
#include "platform/handpose/NetworkHandPoseDetector.h"
#include "shell/SystemParts.h"
#include "tracking/Tracker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

const QString examples = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/");

// A webcam that sends the given YUYV frames in a loop at a steady rate.
class WebcamBackend final : public CameraBackend
{
public:
    WebcamBackend(std::vector<QVideoFrame> frames, double fps) : m_frames(std::move(frames)), m_fps(fps) {}

    std::vector<CameraDevice> devices() const override { return {CameraDevice{"webcam", "Webcam", true}}; }
    std::optional<CameraDevice> defaultDevice() const override { return devices().front(); }
    CameraAccess access() const override { return CameraAccess::authorized; }
    void requestAccess(std::function<void(bool)> answer) override { answer(true); }
    std::optional<CameraOpenError> open(const QString &) override { return std::nullopt; }
    void watchDisconnects(std::function<void(const QString &)>) override {}

    std::unique_ptr<CameraSession> makeSession(std::weak_ptr<SerialQueue>) override
    {
        return std::make_unique<Session>(m_frames, m_fps);
    }

private:
    class Session final : public CameraSession
    {
    public:
        Session(const std::vector<QVideoFrame> &frames, double fps) : m_frames(frames), m_fps(fps) {}
        void start(const QString &, std::shared_ptr<FrameOutput> output, Started started) override
        {
            started(std::nullopt);
            // Made on the session queue, so it fires there.
            m_timer = QtTimers::shared().repeating([this, output] {
                output->offer(toCameraFrame(WebcamFrames::copy(m_frames[m_next++ % m_frames.size()])));
            });
            m_timer->start(int(std::lround(1000 / m_fps)));
        }
        void stop() override { m_timer.reset(); }
        bool isRunning() const override { return m_timer != nullptr; }
        void setRuntimeErrorHandler(std::function<void()>) override {}

    private:
        const std::vector<QVideoFrame> &m_frames;
        double m_fps;
        size_t m_next = 0;
        std::unique_ptr<Timer> m_timer;
    };

    std::vector<QVideoFrame> m_frames;
    double m_fps;
};

std::vector<QVideoFrame> webcamFrames(std::unique_ptr<ClipReader> reader, int count)
{
    std::vector<QVideoFrame> frames;
    for (int i = 0; reader && i < count; ++i) {
        const CameraFrame frame = reader->next();
        if (!frame.isNull())
            frames.push_back(WebcamFrames::yuyv(frame.image().scaled(640, 480)));
    }
    return frames;
}

// A still picture as a webcam sends it: the same scene with fresh sensor noise
// in every frame (Gaussian, `sigma` levels per channel).
std::vector<QVideoFrame> stillFrames(std::unique_ptr<ClipReader> reader, int count, double sigma)
{
    std::vector<QVideoFrame> frames;
    const CameraFrame frame = reader ? reader->next() : CameraFrame();
    if (frame.isNull())
        return frames;
    const QImage picture = frame.image().scaled(640, 480).convertToFormat(QImage::Format_ARGB32);
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, sigma);
    for (int i = 0; i < count; ++i) {
        QImage noisy = picture;
        for (int y = 0; y < noisy.height(); ++y) {
            auto *bytes = noisy.scanLine(y);
            for (int x = 0; x < noisy.width() * 4; ++x)
                if (x % 4 != 3)
                    bytes[x] = uchar(std::clamp(std::lround(bytes[x] + noise(random)), 0L, 255L));
        }
        frames.push_back(WebcamFrames::yuyv(noisy));
    }
    return frames;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string resident()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return line.substr(line.find_first_not_of(" \t", 6));
    return "?";
}

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::string> args;
    bool everyFrame = false;
    bool swipes = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--every-frame")
            everyFrame = true;
        else if (arg == "--swipes")
            swipes = true;
        else
            args.push_back(arg);
    }
    const QLatin1String mode(args.size() > 0 ? args[0].c_str() : "hand");
    const bool noHand = mode == QLatin1String("nohand");
    const bool moving = mode == QLatin1String("moving");
    const bool stillHand = mode == QLatin1String("stillhand");
    const int seconds = args.size() > 1 ? std::atoi(args[1].c_str()) : 20;
    const double rate = args.size() > 2 ? std::atof(args[2].c_str()) : 30;
    const int warmUpMs = 3000;

    const std::vector<QVideoFrame> frames =
        noHand      ? stillFrames(ClipReader::openImages({examples + "board.jpg"}), 16, 3)
        : stillHand ? stillFrames(ClipReader::openImages({QStringLiteral("/usr/share/doc/opencv-doc/opencv4/html/handSrc.jpg")}), 16, 3)
        : moving ? webcamFrames(ClipReader::openVideo(examples + "vtest.avi"), 240)
                 : webcamFrames(ClipReader::openVideo(examples + "Megamind.avi"), 240);
    if (frames.empty()) {
        std::fprintf(stderr, "cannot read the clip (install opencv-doc)\n");
        return 1;
    }

    Tracker::Parts parts = SystemParts::trackerThreads();
    parts.camera = std::make_shared<WebcamBackend>(frames, rate);
    HandPoseOptions options;
    options.reuseStillHands = !everyFrame;
    parts.detector = NetworkHandPoseDetector::fromBundle(options);

    QObject mainContext;
    long delivered = 0;
    long withHand = 0;
    QStringList errors;
    double cpu = 0, wall = 0;
    long windowFrames = 0, windowHands = 0;
    std::string residentBefore, residentAfter;
    {
        Tracker tracker(std::move(parts));
        tracker.setOnFrame([&](const TrackerFrame &frame) {
            const bool hand = frame.points.has_value();
            QMetaObject::invokeMethod(&mainContext, [&, hand] {
                ++delivered;
                withHand += hand;
            });
        });
        tracker.setOnError([&](const TrackerError &error) {
            QMetaObject::invokeMethod(&mainContext, [&, message = error.message()] { errors << message; });
        });
        tracker.configure(3, swipes);
        tracker.setConsumers(true, std::nullopt, std::nullopt, std::nullopt);
        runEventLoop(warmUpMs);

        residentBefore = resident();
        const long delivered0 = delivered, hands0 = withHand;
        const double cpu0 = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        runEventLoop(seconds * 1000);
        cpu = cpuSeconds() - cpu0;
        wall = clock.nsecsElapsed() / 1e9;
        windowFrames = delivered - delivered0;
        windowHands = withHand - hands0;
        residentAfter = resident();
    }
    for (const QString &error : errors)
        std::printf("error: %s\n", qPrintable(error));
    std::printf("%s as 640x480 YUYV at %.0f frames/s, %.1f s measured after %.0f s of warm-up\n",
                noHand      ? "a still photo without a hand, with sensor noise"
                : stillHand ? "a still photo of a hand, with sensor noise"
                : moving    ? "vtest.avi (people walking, no hand)"
                            : "Megamind.avi",
                rate, wall, warmUpMs / 1000.0);
    if (everyFrame)
        std::printf("the landmark network on every frame, also for a still hand\n");
    std::printf("swipes %s (sensitivity 3)\n", swipes ? "on" : "off, as by default");
    std::printf("frames delivered %.1f per second, %.0f %% of them with a hand\n", windowFrames / wall,
                windowFrames ? 100.0 * windowHands / windowFrames : 0.0);
    std::printf("process CPU %.1f %% of one core\n", 100 * cpu / wall);
    // On a loaded machine fewer frames arrive; the cost of each changes less,
    // so this figure compares runs made in different conditions.
    if (windowFrames > 0)
        std::printf("CPU per frame delivered %.2f ms, %.1f %% of one core at %.0f frames/s\n",
                    cpu * 1000 / windowFrames, cpu * 100 * rate / windowFrames, rate);
    std::printf("resident memory %s at the start, %s at the end\n", residentBefore.c_str(), residentAfter.c_str());
    return 0;
}
