// The whole pipeline on a recorded clip played as fast as it can go: the clip
// camera on the session thread, detection, light and engine on the tracker
// thread, frames handed to the main thread. Prints the frames per second the
// main thread received and the detection time the status reported.
//
// Usage: tracker_pipeline_bench [clip] [seconds] [detector threads] [frames per second]
//        (defaults: Megamind.avi from opencv-doc, 10 s, 2 threads, 0 = as fast
//        as the clip can be read; 30 paces it like a camera)

#include "platform/camera/ClipCameraBackend.h"
#include "shell/SystemParts.h"
#include "tracking/Tracker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <opencv2/core/utility.hpp>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString given = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString clip = given.isEmpty() ? QStringLiteral("/usr/share/doc/opencv-doc/examples/data/Megamind.avi") : given;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const int threads = argc > 3 ? std::atoi(argv[3]) : 2;
    const int rate = argc > 4 ? std::atoi(argv[4]) : 0;
    cv::setNumThreads(threads);

    Tracker::Parts parts = SystemParts::trackerThreads();
    parts.camera = ClipCameraBackend::fromVideo(clip, rate);
    parts.detector = SystemParts::handPoseDetector();

    QObject mainContext;
    long frames = 0;
    long withHand = 0;
    long withOutput = 0;
    TrackerStatus last;
    QStringList errors;
    QElapsedTimer clock;
    {
        Tracker tracker(std::move(parts));
        tracker.setOnFrame([&](const TrackerFrame &frame) {
            const bool hand = frame.points.has_value();
            const bool output = frame.present.has_value();
            QMetaObject::invokeMethod(&mainContext, [&, hand, output] {
                ++frames;
                withHand += hand;
                withOutput += output;
            });
        });
        tracker.setOnStatus([&](const TrackerStatus &status) {
            QMetaObject::invokeMethod(&mainContext, [&, status] { last = status; });
        });
        tracker.setOnError([&](const TrackerError &error) {
            QMetaObject::invokeMethod(&mainContext, [&, message = error.message()] { errors << message; });
        });
        tracker.configure(3, false);
        tracker.setConsumers(true, std::nullopt, std::nullopt, std::nullopt);
        clock.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double elapsed = clock.elapsed() / 1000.0;
    for (const QString &error : errors)
        std::printf("error: %s\n", qPrintable(error));
    std::printf("clip %s, %d detector threads, %.1f s\n", qPrintable(clip), threads, elapsed);
    std::printf("frames received %ld (%.1f per second), with a hand %ld, with engine output %ld\n", frames,
                frames / elapsed, withHand, withOutput);
    std::printf("last status: fps %d, detectMs %d, light %s\n", last.fps, last.detectMs, qPrintable(last.light));
    return 0;
}
