#include "platform/handpose/PalmDecoder.h"
#include "platform/handpose/PalmSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PalmDecoder, anchorsFollowTheNetworksTwoGrids)
{
    const auto &a = PalmDecoder::anchors();
    ASSERT_EQ(a.size(), 2016u);
    struct Case
    {
        size_t index;
        float x, y;
    };
    const Case cases[] = {
        {0, 1 / 48.f, 1 / 48.f}, {1, 1 / 48.f, 1 / 48.f}, {2, 3 / 48.f, 1 / 48.f},
        {48, 1 / 48.f, 3 / 48.f}, {1152, 1 / 24.f, 1 / 24.f}, {1157, 1 / 24.f, 1 / 24.f},
        {1158, 3 / 24.f, 1 / 24.f}, {2015, 23 / 24.f, 23 / 24.f},
    };
    for (const Case &c : cases) {
        EXPECT_FLOAT_EQ(a[c.index].x, c.x) << c.index;
        EXPECT_FLOAT_EQ(a[c.index].y, c.y) << c.index;
    }
}

TEST(PalmDecoder, decodeKeepsConfidentFiniteCandidatesAroundTheirAnchors)
{
    const size_t n = PalmDecoder::anchors().size();
    std::vector<float> boxes(n * PalmDecoder::valuesPerAnchor, 0.0f);
    std::vector<float> logits(n, -10.0f);
    // Anchor 2: moved 19.2 px right, 48 × 96 px, first keypoint on the anchor.
    float *b = boxes.data() + 2 * PalmDecoder::valuesPerAnchor;
    b[0] = 19.2f;
    b[2] = 48;
    b[3] = 96;
    b[4] = 0;
    logits[2] = 2.0f;
    logits[7] = 1e30f; // clipped, still a candidate
    boxes[7 * PalmDecoder::valuesPerAnchor + 2] = 10;
    boxes[7 * PalmDecoder::valuesPerAnchor + 3] = 10;
    logits[9] = std::numeric_limits<float>::quiet_NaN();
    boxes[11 * PalmDecoder::valuesPerAnchor + 2] = std::numeric_limits<float>::infinity();
    logits[11] = 5;

    const auto found = PalmDecoder::decode(boxes, logits, 192, 0.5f);
    ASSERT_EQ(found.size(), 2u) << "anchor 2 and anchor 7; not the NaN score nor the infinite box";
    const PalmDetection &d = found[0];
    EXPECT_NEAR(d.score, 1 / (1 + std::exp(-2.0f)), 1e-6);
    const float ax = PalmDecoder::anchors()[2].x, ay = PalmDecoder::anchors()[2].y;
    EXPECT_NEAR((d.xmin + d.xmax) / 2, ax + 0.1f, 1e-6);
    EXPECT_NEAR(d.xmax - d.xmin, 0.25f, 1e-6);
    EXPECT_NEAR(d.ymax - d.ymin, 0.5f, 1e-6);
    EXPECT_NEAR(d.keypoints[0], ax, 1e-6);
    EXPECT_NEAR(d.keypoints[1], ay, 1e-6);
    EXPECT_FLOAT_EQ(found[1].score, 1.0f);

    EXPECT_TRUE(PalmDecoder::decode(std::vector<float>(10), logits, 192, 0.5f).empty()) << "wrong output sizes";
}

PalmDetection box(float xmin, float ymin, float xmax, float ymax, float score)
{
    PalmDetection d;
    d.xmin = xmin;
    d.ymin = ymin;
    d.xmax = xmax;
    d.ymax = ymax;
    d.score = score;
    d.keypoints.fill(xmin);
    return d;
}

TEST(PalmDecoder, weightedNmsMergesOverlapsByScoreAndKeepsTheBestScore)
{
    const auto merged = PalmDecoder::weightedNms(
        {box(0.5f, 0.5f, 0.7f, 0.7f, 0.2f), box(0.1f, 0.1f, 0.3f, 0.3f, 0.6f), box(0.12f, 0.1f, 0.32f, 0.3f, 0.9f)},
        0.3f);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_FLOAT_EQ(merged[0].score, 0.9f);
    EXPECT_NEAR(merged[0].xmin, (0.1f * 0.6f + 0.12f * 0.9f) / 1.5f, 1e-6);
    EXPECT_NEAR(merged[0].xmax, (0.3f * 0.6f + 0.32f * 0.9f) / 1.5f, 1e-6);
    EXPECT_NEAR(merged[0].keypoints[3], (0.1f * 0.6f + 0.12f * 0.9f) / 1.5f, 1e-6);
    EXPECT_FLOAT_EQ(merged[1].score, 0.2f);
    EXPECT_FLOAT_EQ(merged[1].xmin, 0.5f);

    EXPECT_EQ(PalmDecoder::weightedNms({box(0.1f, 0.1f, 0.1f, 0.1f, 0.9f)}, 0.3f).size(), 1u)
        << "an empty box ends the loop";
}

TEST(PalmSchedule, thePalmNetworkRunsOnlyWhileHandsAreMissingAndThenSparingly)
{
    enum Moved { still, movedEarlier, movedNow };
    struct Case
    {
        size_t followed, wanted;
        int framesSincePalm;
        Moved moved;
        bool eager;
        bool due;
    };
    const Case cases[] = {
        // Nothing followed, a still picture: every eighth frame, and at once after a reset.
        {0, 1, 1, still, true, false}, {0, 2, 7, still, true, false}, {0, 1, 8, still, true, true},
        {0, 2, 9, still, false, true}, {0, 1, PalmSchedule::afterReset, still, false, true},
        // Eager (swipes watched, or a hand seen lately) and the picture moved: at once,
        // whenever the last look was; a move on an earlier frame was looked at then.
        {0, 1, 1, movedNow, true, true}, {0, 2, 3, movedNow, true, true}, {0, 1, 2, movedEarlier, true, false},
        // Not eager and the picture moved: every third frame, also when it moved only on
        // a frame in between.
        {0, 1, 1, movedNow, false, false}, {0, 1, 2, movedNow, false, false}, {0, 1, 3, movedNow, false, true},
        {0, 1, 3, movedEarlier, false, true}, {0, 1, 5, still, false, false},
        // All wanted are followed: never, moving or not.
        {1, 1, 1, still, true, false}, {1, 1, 99, still, true, false}, {2, 2, 99, still, false, false},
        {2, 1, 99, movedNow, true, false},
        // One of two: every fifteenth frame; a followed hand moves the picture anyway.
        {1, 2, 1, still, true, false}, {1, 2, 14, still, true, false}, {1, 2, 14, movedNow, true, false},
        {1, 2, 14, movedNow, false, false}, {1, 2, 15, still, true, true}, {1, 2, 16, still, false, true},
        {0, 0, 99, movedNow, true, false},
    };
    for (const Case &c : cases) {
        const PalmSchedule::Picture picture{.movedNow = c.moved == movedNow, .movedSincePalm = c.moved != still};
        EXPECT_EQ(PalmSchedule::due(c.followed, c.wanted, c.framesSincePalm, picture, c.eager), c.due)
            << c.followed << " of " << c.wanted << " after " << c.framesSincePalm << ", moved " << int(c.moved)
            << (c.eager ? ", eager" : "");
    }

    // Eager while swipes are watched, and for a second (30 frames) after a hand was followed.
    EXPECT_TRUE(PalmSchedule::eager(true, 1000));
    EXPECT_TRUE(PalmSchedule::eager(false, 1));
    EXPECT_TRUE(PalmSchedule::eager(false, PalmSchedule::framesAHandIsRecent));
    EXPECT_FALSE(PalmSchedule::eager(false, PalmSchedule::framesAHandIsRecent + 1));
}

} // namespace
