// Prints what the course logic costs per camera frame on the main thread: the
// median and 99th percentile of the practice model's frame receiver on the
// course tab, the shared engine's tutorial step included, over repeated runs
// of the recorded practice course (tests/practice/data/course-poses.json).
// The practice engine's own update, which runs on the tracker thread, is made
// beforehand and not counted.

#include "practice/PracticeModel.h"
#include "tracking/GestureEngine.h"

#include "core/store/Store.h"
#include "platform/QtTimers.h"
#include "practice/support/PoseRecording.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Store::useFileForTesting(dir.filePath(QStringLiteral("store.ini")));

    std::vector<std::optional<std::vector<Pt>>> poses;
    if (const auto recording = PoseRecording::course()) {
        for (const PoseRecording::Phase &phase : recording->phases)
            poses.insert(poses.end(), phase.frames.begin(), phase.frames.end());
    }
    auto trackerEngine = GestureEngine::create();
    auto sharedEngine = GestureEngine::create();
    if (poses.empty() || !trackerEngine || !sharedEngine) {
        std::fprintf(stderr, "course_frame_bench: the recording or engine.js is missing\n");
        return 1;
    }

    // The practice engine's output for every frame, at 30 frames a second.
    constexpr int runs = 20;
    std::vector<TrackerFrame> frames;
    double now = 100'000;
    for (int run = 0; run < runs; ++run) {
        trackerEngine->reset(EngineInstance::practice);
        for (const auto &points : poses) {
            now += 1000.0 / 30;
            TrackerFrame f{points, std::nullopt, std::nullopt, now};
            f.practice = trackerEngine->update(EngineInstance::practice, points, points ? 0.9 : 0, now);
            frames.push_back(std::move(f));
        }
    }

    PracticeModel::Parts parts;
    parts.courseEngine = sharedEngine.get();
    parts.lightAdvice = sharedEngine->lightAdvice();
    parts.timers = &QtTimers::shared();
    PracticeModel model(std::move(parts));

    std::vector<double> us;
    us.reserve(frames.size());
    int finished = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (i % poses.size() == 0) {
            finished += model.finished();
            model.switchTab(PracticeTab::course);
        }
        const auto start = std::chrono::steady_clock::now();
        model.takeFrame(frames[i]);
        const auto end = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    finished += model.finished();

    std::printf("course frame (receiver with the engine's tutorial step): median %.1f us, p99 %.1f us, max %.1f us "
                "over %zu frames (%d of %d runs finished)\n",
                percentile(us, 0.5), percentile(us, 0.99), *std::max_element(us.begin(), us.end()), us.size(),
                finished, runs);
    Store::useFileForTesting({});
    return 0;
}
