// Speed of the hand-pose detector on one 640×480 frame with a hand: the
// median over 200 frames of a tracking frame (the hand followed from the
// previous frame: landmarks only) and of a detection frame (palm network, then
// landmarks), for each engine (our own kernels, XNNPACK, OpenCV DNN), the full
// and lite models, 1 and 2 threads; then the process's peak resident memory. Run `handpose_bench default` for the
// peak of a process that only runs the product's own configuration.
#include "PictureSet.h"
#include "platform/handpose/NetworkHandPoseDetector.h"
#include "platform/handpose/OpenCvNetwork.h"
#include "platform/handpose/XnnpackNetwork.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr int frames = 200;

template <typename F>
double medianMs(F &&run)
{
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(ms.begin(), ms.begin() + frames / 2, ms.end());
    return ms[frames / 2];
}

std::string peakResident()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return line.substr(6);
    return "?";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const cv::Mat bgra = PictureSet::load("handSrc.jpg"); // 640 × 480, one hand
    if (bgra.empty()) {
        std::fprintf(stderr, "cannot read handSrc.jpg (install opencv-doc)\n");
        return 1;
    }
    const FrameView frame{bgra.data, bgra.cols, bgra.rows, int(bgra.step)};

    if (argc > 1 && std::strcmp(argv[1], "default") == 0) {
        // Only what the product runs: the default models, engine and threads.
        std::printf("peak resident memory before the detector:%s\n", peakResident().c_str());
        auto detector = NetworkHandPoseDetector::fromBundle();
        std::printf("peak resident memory once it is made:%s\n", peakResident().c_str());
        for (int i = 0; i < frames; ++i) {
            detector->reset();
            detector->detect(frame, 2);
        }
        std::printf("peak resident memory of the default detector:%s\n", peakResident().c_str());
        return 0;
    }

    std::printf("%u cores\n\n", std::thread::hardware_concurrency());
    std::printf("| engine | models | threads | tracking frame | detection frame |\n|---|---|---|---|---|\n");
    for (const auto engine : {&CpuNetwork::build, &XnnpackNetwork::build, &OpenCvNetwork::build}) {
        for (const auto size : {HandPoseOptions::ModelSize::full, HandPoseOptions::ModelSize::lite}) {
            for (int threads : {1, 2}) {
                auto detector = NetworkHandPoseDetector::fromBundle({size, engine, threads});
                if (!detector->isReady())
                    return 1;
                if (detector->detect(frame, 1).size() != 1) {
                    std::fprintf(stderr, "no hand found in the bench frame\n");
                    return 1;
                }
                const double tracking = medianMs([&] { detector->detect(frame, 1); });
                const double detection = medianMs([&] {
                    detector->reset();
                    detector->detect(frame, 1);
                });
                std::printf("| %s | %s | %d | %.1f ms | %.1f ms |\n",
                            engine == &CpuNetwork::build       ? "own kernels"
                            : engine == &XnnpackNetwork::build ? "XNNPACK"
                                                               : "OpenCV DNN",
                            size == HandPoseOptions::ModelSize::full ? "full" : "lite", threads, tracking, detection);
            }
        }
    }
    std::printf("\npeak resident memory:%s\n", peakResident().c_str());
    return 0;
}
