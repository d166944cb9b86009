#include "platform/handpose/HandCrop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// A frame of random bytes, so that every tap differs from its neighbours and
// a misplaced tap or weight shows; rows padded past their pixels.
struct NoiseFrame
{
    std::vector<uint8_t> bytes;
    FrameView view;

    NoiseFrame(int width, int height, FrameView::Layout layout, int padding, unsigned seed)
    {
        const int bytesPerRow = width * (layout == FrameView::Layout::yuyv ? 2 : 4) + padding;
        bytes.resize(size_t(bytesPerRow) * height);
        std::mt19937 random(seed);
        for (uint8_t &b : bytes)
            b = uint8_t(random());
        view = FrameView{bytes.data(), width, height, bytesPerRow, layout};
    }
};

// The AVX2 code against the portable one, which visits one pixel at a time
// with the taps checked one by one: frames of odd and even widths in both
// layouts, regions turned, shrunk and enlarged, lying over each edge and
// corner, wholly outside and too far out to address, into outputs whose
// widths leave every remainder of eight.
TEST(HandCrop, theAvx2CodeSamplesWhatThePortableCodeSamples)
{
    if (!CpuKernels::runs(CpuKernels::Isa::avx2))
        GTEST_SKIP() << "this processor has no AVX2";
    const NoiseFrame frames[] = {
        {37, 29, FrameView::Layout::bgra, 0, 1},  {640, 480, FrameView::Layout::bgra, 12, 2},
        {38, 27, FrameView::Layout::yuyv, 6, 3},  {640, 480, FrameView::Layout::yuyv, 0, 4},
        {1, 1, FrameView::Layout::bgra, 0, 5},    {2, 1, FrameView::Layout::yuyv, 0, 6},
    };
    constexpr double pi = std::numbers::pi;
    const HandRegion regions[] = {
        {0.5, 0.5, 1.0, 4.0 / 3, 0},     // the letterboxed palm input
        {0.45, 0.5, 0.4, 0.55, 0.3},     // a hand, turned
        {0.5, 0.5, 1.0, 1.0, 0},         // the frame itself
        {0.5, 0.5, 0.05, 0.07, -2.5},    // enlarged many times
        {0.5, 0.5, 3.0, 3.0, pi / 2},    // shrunk, a quarter turn
        {0.0, 0.5, 0.5, 0.5, 0.1},       // over the left edge
        {1.0, 0.5, 0.5, 0.5, -0.2},      // the right
        {0.5, 0.0, 0.5, 0.5, 0.7},       // the top
        {0.5, 1.0, 0.5, 0.5, pi},        // the bottom, upside down
        {0.0, 0.0, 0.3, 0.3, 0.4},       // a corner
        {1.0, 1.0, 0.3, 0.3, -pi / 4},   // the opposite corner
        {2.5, -1.5, 0.5, 0.5, 1.0},      // wholly outside
        {1e7, 0.5, 1.0, 1.0, 0},         // too far out to address
        {0.5, 0.5, 1e8, 1e8, 0.2},       // reaching too far out at its edges
    };
    const std::pair<int, int> sizes[] = {{224, 224}, {192, 192}, {13, 7}, {1, 3}, {17, 16}};
    for (const NoiseFrame &frame : frames)
        for (const HandRegion &region : regions)
            for (const auto &[width, height] : sizes)
                for (const HandCrop::Border border : {HandCrop::Border::black, HandCrop::Border::repeat}) {
                    const auto fast = HandCrop::image(CpuKernels::Isa::avx2, frame.view, region, width, height, border);
                    const auto plain =
                        HandCrop::image(CpuKernels::Isa::portable, frame.view, region, width, height, border);
                    ASSERT_EQ(fast.size(), plain.size());
                    ASSERT_EQ(fast.size(), size_t(width) * height * 3);
                    double largest = 0;
                    size_t at = 0;
                    for (size_t i = 0; i < fast.size(); ++i)
                        if (!(std::abs(fast[i] - plain[i]) <= largest))
                            largest = std::abs(fast[i] - plain[i]), at = i;
                    EXPECT_LE(largest, 1e-5)
                        << frame.view.width << "×" << frame.view.height
                        << (frame.view.layout == FrameView::Layout::yuyv ? " YUYV" : " BGRA") << " region ("
                        << region.cx << ", " << region.cy << ", " << region.width << ", " << region.height << ", "
                        << region.rotation << ") into " << width << "×" << height
                        << (border == HandCrop::Border::black ? " black" : " repeat") << ": value " << at
                        << " is " << fast[at] << ", not " << plain[at];
                }
}

} // namespace
