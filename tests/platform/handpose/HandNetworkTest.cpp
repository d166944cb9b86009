#include "ModelFiles.h"
#include "PictureSet.h"

#include "platform/handpose/HandCrop.h"
#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/OpenCvNetwork.h"
#include "platform/handpose/XnnpackNetwork.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The two engines build the graph independently (XNNPACK in the model's NHWC
// order, OpenCV in NCHW with reordered weights, padding and reshapes); on a
// real picture they must compute the same outputs.
TEST(HandNetwork, bothEnginesComputeTheSameOutputsOnAPhoto)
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
        // The hand, turned a little, as the landmark network would see it; the
        // whole letterboxed frame for the palm network.
        const HandRegion region = name.starts_with("hand") ? HandRegion{0.45, 0.5, 0.9, 1.2, 0.2}
                                                           : HandRegion{0.5, 0.5, 1.0, 4.0 / 3, 0};
        const std::vector<float> input =
            HandCrop::image(frame, region, xnnpack->inputWidth(), xnnpack->inputHeight(), HandCrop::Border::black);
        const auto a = xnnpack->run(input);
        const auto b = opencv->run(input);
        ASSERT_EQ(a.size(), b.size()) << name;
        for (size_t o = 0; o < a.size(); ++o) {
            ASSERT_EQ(a[o].size(), b[o].size()) << name << " output " << o;
            double largest = 0, scale = 1e-6;
            for (size_t i = 0; i < a[o].size(); ++i) {
                largest = std::max(largest, double(std::abs(a[o][i] - b[o][i])));
                scale = std::max(scale, double(std::abs(a[o][i])));
            }
            EXPECT_LE(largest, 1e-4 * scale + 1e-5) << name << " output " << o << " (values up to " << scale << ")";
        }
    }
}

} // namespace
