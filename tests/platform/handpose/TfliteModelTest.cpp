/*
 * Tests the model reader on real, malformed, truncated and bit-flipped bytes. The bundled models
 * must give known operator counts and shapes and must build on three engines, while malformed and
 * truncated bytes must be refused. For flipped bits no result is asserted: readAndBuild hands
 * whatever the reader accepts to the engines, and the test passes if the process survives.
 */
#include "ModelFiles.h"

#include "platform/handpose/TfliteModel.h"
#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/OpenCvNetwork.h"
#include "platform/handpose/CpuNetwork.h"
#include "platform/handpose/XnnpackNetwork.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// A kind that does not occur gets no entry. Comparing the whole map therefore also fails on a kind
// that was not expected, not just on a wrong count.
std::map<int, int> operatorCounts(const TfliteModel &m)
{
    std::map<int, int> counts;
    for (const TfliteOperator &op : m.operators)
        ++counts[op.code];
    return counts;
}

TEST(TfliteModel, readsTheGraphsOfTheBundledModels)
{
    using namespace TfliteOp;
    struct Case
    {
        std::string model;
        std::map<int, int> operators;
        std::vector<int> input;
        std::vector<std::vector<int>> outputs;
    };
    const Case cases[] = {
        {"palm_detection_full",
         {{dequantize, 133}, {conv2d, 35}, {prelu, 31}, {add, 30}, {depthwiseConv2d, 28}, {maxPool2d, 4},
          {reshape, 4}, {pad, 3}, {resizeBilinear, 2}, {concatenation, 2}},
         {1, 192, 192, 3},
         {{1, 2016, 18}, {1, 2016, 1}}},
        {"palm_detection_lite",
         {{dequantize, 113}, {conv2d, 30}, {prelu, 26}, {add, 25}, {depthwiseConv2d, 23}, {maxPool2d, 4},
          {reshape, 4}, {pad, 3}, {resizeBilinear, 2}, {concatenation, 2}},
         {1, 192, 192, 3},
         {{1, 2016, 18}, {1, 2016, 1}}},
        {"hand_landmark_full",
         {{dequantize, 102}, {conv2d, 31}, {depthwiseConv2d, 16}, {add, 9}, {fullyConnected, 4}, {logistic, 2},
          {mean, 1}},
         {1, 224, 224, 3},
         {{1, 63}, {1, 1}, {1, 1}, {1, 63}}},
    };
    for (const Case &c : cases) {
        std::string error;
        const auto model = TfliteModel::parse(ModelFiles::bytes(c.model), &error);
        ASSERT_TRUE(model) << c.model << ": " << error << " (run scripts/setup.sh for the models)";
        EXPECT_EQ(operatorCounts(*model), c.operators) << c.model;
        EXPECT_EQ(model->tensors[size_t(model->inputs.at(0))].shape, c.input) << c.model;
        // Stops the test on a mismatch, because the loop below indexes the model's outputs by the
        // expected count.
        ASSERT_EQ(model->outputs.size(), c.outputs.size()) << c.model;
        for (size_t i = 0; i < c.outputs.size(); ++i)
            EXPECT_EQ(model->tensors[size_t(model->outputs[i])].shape, c.outputs[i]) << c.model << " output " << i;
        for (const auto engine : {&XnnpackNetwork::build, &CpuNetwork::build, &OpenCvNetwork::build})
            EXPECT_TRUE(HandNetwork::build(*model, engine, 1, &error)) << c.model << ": " << error;
    }
}

TEST(TfliteModel, refusesWhatIsNotAModel)
{
    // In turn: nothing at all, too few bytes for the root offset, a root offset of 0 that points
    // at itself, a root at byte 8 made of zeros alone, and a root offset of 0x7fffffff, far past
    // the 12 bytes present. The last three carry the TFL3 identifier at bytes 4 to 7, so the
    // identifier alone must not be enough.
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {1, 2, 3},
        {0, 0, 0, 0, 'T', 'F', 'L', '3'},
        {8, 0, 0, 0, 'T', 'F', 'L', '3', 0, 0, 0, 0},
        {0xff, 0xff, 0xff, 0x7f, 'T', 'F', 'L', '3', 0, 0, 0, 0},
    };
    for (const auto &bytes : inputs) {
        std::string error;
        EXPECT_FALSE(TfliteModel::parse(bytes, &error)) << bytes.size() << " bytes";
        EXPECT_FALSE(error.empty());
    }
}

// Reading a damaged model and building a network from whatever it yields
// must end in a refusal or in a network that runs, never in a crash.
void readAndBuild(const std::vector<uint8_t> &bytes)
{
    std::string error;
    // The results of the builds are dropped, since a refusal and a finished network are equally
    // good here.
    if (const auto model = TfliteModel::parse(bytes, &error))
        for (const auto engine : {&XnnpackNetwork::build, &CpuNetwork::build, &OpenCvNetwork::build})
            HandNetwork::build(*model, engine, 1, &error);
}

TEST(TfliteModel, truncatedModelsAreRefused)
{
    for (const std::string name : {"hand_landmark_lite", "palm_detection_lite"}) {
        const std::vector<uint8_t> whole = ModelFiles::bytes(name);
        // Makes sure that the fixed lengths below, up to 1000, really are shorter than the model.
        ASSERT_GT(whole.size(), 100000u) << name;
        // One byte less than the whole is the hardest cut to notice, as nearly everything in the
        // file is still in place.
        std::vector<size_t> lengths = {4, 8, 16, 64, 1000, whole.size() - 1};
        // Cuts at each fortieth of the file. k stops at 39 because 40/40 would be the whole model,
        // which is valid.
        for (size_t k = 1; k < 40; ++k)
            lengths.push_back(whole.size() * k / 40);
        for (size_t length : lengths) {
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
            std::string error;
            EXPECT_FALSE(TfliteModel::parse(cut, &error)) << name << " cut to " << length;
        }
    }
}

TEST(TfliteModel, bitFlippedModelsNeverCrashTheReaderOrTheBuilder)
{
    // The fixed seed gives the same flips on every run, so a crash can be repeated.
    std::mt19937 random(20261217);
    for (const std::string name : {"hand_landmark_lite", "palm_detection_lite"}) {
        const std::vector<uint8_t> whole = ModelFiles::bytes(name);
        // An empty model would make the remainders below divide by zero.
        ASSERT_FALSE(whole.empty()) << name;
        // The tables sit before and after the weights; flips there reach the
        // structure, flips elsewhere only change weights.
        const size_t head = std::min<size_t>(whole.size(), 65536);
        // round % 3 picks the region (start, end or anywhere) and round % 4 the number of flips,
        // from 1 to 4. As 3 and 4 have no common factor, the 60 rounds go through all 12
        // combinations five times.
        for (int round = 0; round < 60; ++round) {
            std::vector<uint8_t> bytes = whole;
            const int flips = 1 + round % 4;
            for (int f = 0; f < flips; ++f) {
                size_t at = random() % whole.size();
                // `head` is at most the model's size, so counting back from the last byte by less
                // than `head` cannot go below zero.
                if (round % 3 == 0)
                    at = random() % head;
                else if (round % 3 == 1)
                    at = whole.size() - 1 - random() % head;
                // Turns over one bit of the byte. Two flips that hit the same bit cancel out.
                bytes[at] ^= uint8_t(1u << (random() % 8));
            }
            readAndBuild(bytes);
        }
    }
}

} // namespace
