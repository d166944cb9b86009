// Speed of our depthwise convolution kernel on every depthwise layer shape of
// the four hand networks, one thread, the whole output at once: milliseconds
// and GFLOP/s per shape, with the same sums on the portable kernel beside
// them as the reference measured in the same run. Run it pinned to one core:
// `taskset -c 3 depthwise_bench [runs]`.
#include "BenchFigures.h"
#include "ModelFiles.h"

#include "platform/handpose/CpuKernels.h"
#include "platform/handpose/TfliteModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

using namespace CpuKernels;

namespace {

// A layer shape to time once, with the names of the networks that contain it, joined by commas for
// the table.
struct Layer
{
    Window window;
    int multiplier = 1;
    std::string networks;
};

// Values spread over [-1, 1], different for each seed.
std::vector<float> spreadValues(size_t n, unsigned seed)
{
    // The remainder lies in 0 to 2000, so shifting and scaling gives -1 to 1 in steps of 0.001.
    // For seed 1 the first value is 40503 % 2001 = 483, thus -0.517. The same seed repeats the
    // same values, so both kernels work on equal data.
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = float(int((i * 2654435761u + seed * 40503u) % 2001u) - 1000) / 1000.0f;
    return v;
}

// Every distinct depthwise window of the hand networks, with the networks
// that have it.
std::vector<Layer> layers()
{
    std::vector<Layer> all;
    for (const char *name :
         {"palm_detection_full", "palm_detection_lite", "hand_landmark_full", "hand_landmark_lite"}) {
        std::string error;
        const std::vector<uint8_t> bytes = ModelFiles::bytes(name);
        const std::optional<TfliteModel> model = TfliteModel::parse(bytes, &error);
        // A network that cannot be parsed is reported and left out; the others are still measured.
        if (!model) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            continue;
        }
        for (const TfliteOperator &op : model->operators) {
            if (op.code != TfliteOp::depthwiseConv2d || op.inputs.size() < 2)
                continue;
            const std::vector<int> &x = model->tensors[size_t(op.inputs[0])].shape;
            const std::vector<int> &f = model->tensors[size_t(op.inputs[1])].shape;
            if (x.size() != 4 || f.size() != 4)
                continue;
            const TfliteOptions &o = op.options;
            Window w;
            w.height = x[1];
            w.width = x[2];
            w.channels = x[3];
            // A depthwise filter is 1 × height × width × outputs, so its spatial sizes are at 1
            // and 2.
            w.kernelH = f[1];
            w.kernelW = f[2];
            w.strideH = o.strideH;
            w.strideW = o.strideW;
            w.dilationH = o.dilationH;
            w.dilationW = o.dilationW;
            // Gives the output size and the padding before the first row or column. The window
            // stores nothing for the far side.
            const Padded rows = padded(w.height, w.kernelH, w.strideH, w.dilationH, o.samePadding);
            const Padded cols = padded(w.width, w.kernelW, w.strideW, w.dilationW, o.samePadding);
            w.padTop = rows.before;
            w.padLeft = cols.before;
            w.outH = rows.out;
            w.outW = cols.out;
            const auto key = [](const Window &v) {
                return std::tie(v.height, v.width, v.channels, v.kernelH, v.kernelW, v.strideH, v.strideW,
                                v.padTop, v.padLeft);
            };
            // A linear search keeps the table in the order in which the shapes first appear. The
            // multiplier is compared separately because it is not part of the window.
            const auto same = std::find_if(all.begin(), all.end(), [&](const Layer &l) {
                return key(l.window) == key(w) && l.multiplier == o.depthMultiplier;
            });
            // Keeps the first word and the variant: "palm_detection_lite" becomes "palm lite".
            const std::string shortName = std::string(name).substr(0, std::string(name).find('_'))
                                        + (std::string(name).ends_with("lite") ? " lite" : " full");
            if (same == all.end())
                all.push_back({w, o.depthMultiplier, shortName});
            else if (same->networks.find(shortName) == std::string::npos)
                same->networks += ", " + shortName;
        }
    }
    return all;
}

// Inputs, weights, result and scratch are set up before the clock starts, so only the kernel call
// is timed. The runs reuse the same buffers, and the median plays down a slow first run.
double medianMs(Isa isa, const Layer &l, int runs)
{
    const Window &w = l.window;
    const int out = w.channels * l.multiplier;
    const std::vector<float> in = spreadValues(size_t(w.height) * w.width * w.channels, 1);
    const std::vector<float> f = spreadValues(size_t(w.kernelH) * w.kernelW * out, 2);
    const std::vector<float> bias = spreadValues(size_t(out), 3);
    std::vector<float> result(size_t(w.outH) * w.outW * out);
    // Sized for outH rows because the call below asks for rows 0 to outH in one go.
    std::vector<float> scratch(depthwiseScratch(w, w.outH));
    const Epilogue e{0.0f, 6.0f, nullptr};
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        depthwise(isa, w, l.multiplier, in.data(), f.data(), bias.data(), e, 0, w.outH, result.data(), scratch);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return BenchFigures::median(std::move(ms));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so there is at least one time to
    // take the median of.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    // 200 runs give 20 here; fewer than 10 would divide to 0, hence the lower bound.
    const int portableRuns = std::max(1, runs / 10); // the portable kernel is the slower one
    const Isa best = bestIsa();
    std::printf("kernels chosen for this processor: %s; reference: the portable kernel\n",
                name(best));
    std::printf("load average before: %s\n", BenchFigures::loadAverage().c_str());
    std::printf("median of %d runs per shape (portable kernel: %d), one thread\n\n", runs, portableRuns);
    std::printf("| input | kernel | stride | MFLOP | own kernels | GFLOP/s | portable | networks |\n"
                "|---|---|---|---|---|---|---|---|\n");
    // Sums of one run per distinct shape. A shape that occurs in several layers counts once, so
    // these are not the time of a whole network.
    double total = 0, totalPortable = 0;
    for (const Layer &l : layers()) {
        const Window &w = l.window;
        // Each weight costs a multiplication and an addition, hence the 2. A 96×96×32 output with
        // a 3×3 kernel takes 2 · 294912 · 9, about 5.3 million operations.
        const double mflop = 2.0 * w.outH * w.outW * w.channels * l.multiplier * w.kernelH * w.kernelW / 1e6;
        const double ms = medianMs(best, l, runs);
        const double portable = medianMs(Isa::portable, l, portableRuns);
        total += ms;
        totalPortable += portable;
        // Millions of operations per millisecond are the same as billions per second, so mflop /
        // ms needs no factor: 5.3 in 0.1 ms is 53 GFLOP/s.
        std::printf("| %d×%d×%d | %d×%d | %d | %.1f | %.3f ms | %.1f | %.3f ms | %s |\n", w.height, w.width,
                    w.channels, w.kernelH, w.kernelW, w.strideH, mflop, ms, mflop / ms, portable,
                    l.networks.c_str());
    }
    std::printf("| all shapes once | | | | %.2f ms | | %.2f ms | |\n", total, totalPortable);
    std::printf("\nload average after: %s\n", BenchFigures::loadAverage().c_str());
    return 0;
}
