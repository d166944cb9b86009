#include "ModelFiles.h"
#include "PictureSet.h"
#include "fuzz/SmallModels.h"

#include "platform/handpose/CpuNetwork.h"
#include "platform/handpose/HandCrop.h"
#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/OpenCvNetwork.h"
#include "platform/handpose/XnnpackNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Each engine's outputs equal `expected` within float rounding.
void expectSameOutputs(const std::string &name, const std::vector<std::vector<float>> &expected,
                       const std::vector<std::pair<std::string, HandNetwork *>> &engines, const std::vector<float> &input)
{
    for (const auto &[engine, net] : engines) {
        const auto b = net->run(input);
        ASSERT_EQ(expected.size(), b.size()) << name << " on " << engine;
        for (size_t o = 0; o < expected.size(); ++o) {
            ASSERT_EQ(expected[o].size(), b[o].size()) << name << " output " << o << " on " << engine;
            double largest = 0, scale = 1e-6;
            for (size_t i = 0; i < b[o].size(); ++i) {
                largest = std::max(largest, double(std::abs(expected[o][i] - b[o][i])));
                scale = std::max(scale, double(std::abs(expected[o][i])));
            }
            EXPECT_LE(largest, 1e-4 * scale + 1e-5)
                << name << " output " << o << " on " << engine << " (values up to " << scale << ")";
        }
    }
}

template <CpuKernels::Isa isa>
std::unique_ptr<HandNetwork> onKernelSet(const TfliteModel &model, int, std::string *error)
{
    return CpuNetwork::buildOn(isa, model, error);
}

// Our own kernels on every set this processor runs: the portable one that a
// processor without AVX2 runs, AVX2, and the AVX-512 code, on AVX2 registers
// wherever AVX2 runs and on zmm registers where AVX-512 does.
struct KernelSet
{
    const char *name;
    CpuKernels::Isa isa;
    HandNetwork::Engine engine;
};
std::vector<KernelSet> kernelSets()
{
    using CpuKernels::Isa;
    std::vector<KernelSet> sets;
    for (const KernelSet &set : {KernelSet{"portable kernels", Isa::portable, &onKernelSet<Isa::portable>},
                                 KernelSet{"AVX2 kernels", Isa::avx2, &onKernelSet<Isa::avx2>},
                                 KernelSet{"AVX-512 code on AVX2 registers", Isa::avx512OnAvx2,
                                           &onKernelSet<Isa::avx512OnAvx2>},
                                 KernelSet{"AVX-512 kernels", Isa::avx512, &onKernelSet<Isa::avx512>}})
        if (CpuKernels::runs(set.isa))
            sets.push_back(set);
    return sets;
}

// The engines build the graph independently (XNNPACK and our own kernels in
// the model's NHWC order, OpenCV in NCHW with reordered weights, padding and
// reshapes); on a real picture they must all compute the same outputs, our
// own on every kernel set.
TEST(HandNetwork, everyEngineComputesTheSameOutputsOnAPhoto)
{
    const cv::Mat bgra = PictureSet::load("handSrc.jpg");
    ASSERT_FALSE(bgra.empty());
    const FrameView frame{bgra.data, bgra.cols, bgra.rows, int(bgra.step)};
    for (const std::string name : {"palm_detection_full", "hand_landmark_full", "palm_detection_lite",
                                   "hand_landmark_lite"}) {
        std::string error;
        auto xnnpack = HandNetwork::load(ModelFiles::path(name), &XnnpackNetwork::build, 2, &error);
        auto opencv = HandNetwork::load(ModelFiles::path(name), &OpenCvNetwork::build, 2, &error);
        ASSERT_TRUE(xnnpack && opencv) << name << ": " << error;
        std::vector<std::unique_ptr<HandNetwork>> own;
        std::vector<std::pair<std::string, HandNetwork *>> engines = {{"OpenCV", opencv.get()}};
        for (const KernelSet &set : kernelSets()) {
            own.push_back(HandNetwork::load(ModelFiles::path(name), set.engine, 1, &error));
            ASSERT_TRUE(own.back()) << name << " on " << set.name << ": " << error;
            engines.emplace_back(set.name, own.back().get());
        }
        // The hand, turned a little, as the landmark network would see it; the
        // whole letterboxed frame for the palm network.
        const HandRegion region = name.starts_with("hand") ? HandRegion{0.45, 0.5, 0.9, 1.2, 0.2}
                                                           : HandRegion{0.5, 0.5, 1.0, 4.0 / 3, 0};
        const std::vector<float> input =
            HandCrop::image(frame, region, xnnpack->inputWidth(), xnnpack->inputHeight(), HandCrop::Border::black);
        expectSameOutputs(name, xnnpack->run(input), engines, input);
    }
}

// Small graphs of every operator kind, in shapes the hand models do not have
// (odd sizes, channel counts that fill no vector): our own kernels against
// XNNPACK on a random input.
TEST(HandNetwork, ownKernelsMatchXnnpackOnEveryOperatorKind)
{
    for (const TfliteModel &model : {SmallModels::palmLike(), SmallModels::landmarkLike()}) {
        std::string error;
        auto xnnpack = HandNetwork::build(model, &XnnpackNetwork::build, 1, &error);
        ASSERT_TRUE(xnnpack) << error;
        std::vector<std::unique_ptr<HandNetwork>> own;
        std::vector<std::pair<std::string, HandNetwork *>> engines;
        for (const KernelSet &set : kernelSets()) {
            own.push_back(HandNetwork::build(model, set.engine, 1, &error));
            ASSERT_TRUE(own.back()) << set.name << ": " << error;
            engines.emplace_back(set.name, own.back().get());
        }
        std::vector<float> input(size_t(xnnpack->inputHeight()) * xnnpack->inputWidth() * 3);
        std::mt19937 random(1);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (float &v : input)
            v = unit(random);
        expectSameOutputs("a small model", xnnpack->run(input), engines, input);
    }
}

// A set whose instructions this processor lacks would end the program on
// its first one: the network refuses to be built on it instead.
TEST(HandNetwork, ownKernelsRefuseASetTheProcessorLacks)
{
    using CpuKernels::Isa;
    bool lacking = false;
    for (const Isa isa : {Isa::avx2, Isa::avx512OnAvx2, Isa::avx512}) {
        if (CpuKernels::runs(isa))
            continue;
        lacking = true;
        std::string error;
        EXPECT_EQ(CpuNetwork::buildOn(isa, SmallModels::landmarkLike(), &error), nullptr) << CpuKernels::name(isa);
        EXPECT_NE(error.find(CpuKernels::name(isa)), std::string::npos) << error;
    }
    if (!lacking)
        GTEST_SKIP() << "this processor runs every set";
}

} // namespace
