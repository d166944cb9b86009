// Prints what the course logic costs per camera frame on the main thread: the
// median and 99th percentile of the practice model's frame receiver on the
// course tab, the shared engine's tutorial step included, over repeated runs
// of the recorded practice course (tests/practice/data/course-poses.json).
// The practice engine's own update, which runs on the tracker thread, is made
// beforehand and not counted. CPU times are printed beside the wall times, as
// a busy machine's preemption inflates the tail of the latter; the tutorial
// step alone shows how much of the cost is the engine's.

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
#include <ctime>
#include <vector>

namespace {

// CPU time of this thread, which a busy machine's preemption does not inflate.
double threadCpuUs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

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
    Store::useFolderForTesting(dir.filePath(QStringLiteral("store")));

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
    std::vector<double> cpu;
    us.reserve(frames.size());
    cpu.reserve(frames.size());
    int finished = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (i % poses.size() == 0) {
            finished += model.finished();
            model.switchTab(PracticeTab::course);
        }
        const double cpuStart = threadCpuUs();
        const auto start = std::chrono::steady_clock::now();
        model.takeFrame(frames[i]);
        const auto end = std::chrono::steady_clock::now();
        cpu.push_back(threadCpuUs() - cpuStart);
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    finished += model.finished();

    std::printf("course frame (receiver with the engine's tutorial step): median %.1f us, p90 %.1f us, p99 %.1f us, "
                "max %.1f us over %zu frames (%d of %d runs finished)\n",
                percentile(us, 0.5), percentile(us, 0.9), percentile(us, 0.99), *std::max_element(us.begin(), us.end()),
                us.size(), finished, runs);
    std::printf("the same frames in this thread's CPU time: median %.1f us, p90 %.1f us, p99 %.1f us, max %.1f us\n",
                percentile(cpu, 0.5), percentile(cpu, 0.9), percentile(cpu, 0.99),
                *std::max_element(cpu.begin(), cpu.end()));

    // The engine call alone on the same frames, for comparison.
    std::vector<double> step;
    step.reserve(frames.size());
    sharedEngine->tutorialReset();
    for (const TrackerFrame &f : frames) {
        const EngineOutput &out = *f.practice;
        const double cpuStart = threadCpuUs();
        sharedEngine->tutorialStep(out.events, out.laser, out.spot.has_value(), 0, f.time);
        step.push_back(threadCpuUs() - cpuStart);
    }
    std::printf("the tutorial step alone in CPU time: median %.1f us, p90 %.1f us, p99 %.1f us, max %.1f us\n",
                percentile(step, 0.5), percentile(step, 0.9), percentile(step, 0.99),
                *std::max_element(step.begin(), step.end()));
    Store::useFolderForTesting({});
    return 0;
}
