#include "platform/handpose/HandRegion.h"
#include "platform/handpose/JointConfidence.h"
#include "platform/handpose/LandmarkReuse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// A palm box in frame fractions with the wrist keypoint at (wx, wy) and the
// middle-finger base at (mx, my).
PalmDetection palm(double cx, double cy, double w, double h, double wx, double wy, double mx, double my)
{
    PalmDetection p;
    p.xmin = float(cx - w / 2);
    p.xmax = float(cx + w / 2);
    p.ymin = float(cy - h / 2);
    p.ymax = float(cy + h / 2);
    p.keypoints[0] = float(wx);
    p.keypoints[1] = float(wy);
    p.keypoints[4] = float(mx);
    p.keypoints[5] = float(my);
    return p;
}

TEST(HandRegion, aPalmGivesASquareRegionTurnedUprightAndMovedTowardsTheFingers)
{
    struct Case
    {
        const char *what;
        int frameW, frameH;
        PalmDetection palm;
        double rotation, cx, cy, width, height;
    };
    const Case cases[] = {
        // Fingers up: no turn; moved up by half the box height; 2.6 × the long side.
        {"upright", 100, 100, palm(0.5, 0.5, 0.1, 0.2, 0.5, 0.6, 0.5, 0.4), 0, 0.5, 0.4, 0.52, 0.52},
        // Fingers to the right: a quarter turn clockwise, moved right.
        {"pointing right", 100, 100, palm(0.5, 0.5, 0.2, 0.1, 0.4, 0.5, 0.6, 0.5), pi / 2, 0.55, 0.5, 0.52, 0.52},
        // Fingers down: half a turn, moved down.
        {"pointing down", 100, 100, palm(0.5, 0.5, 0.1, 0.1, 0.5, 0.4, 0.5, 0.6), -pi, 0.5, 0.55, 0.26, 0.26},
        // A wide frame: square in pixels, so narrower in fractions of the width.
        {"wide frame", 200, 100, palm(0.5, 0.5, 0.1, 0.1, 0.5, 0.6, 0.5, 0.4), 0, 0.5, 0.45, 0.26, 0.52},
    };
    for (const Case &c : cases) {
        const HandRegion r = HandRegions::fromPalm(c.palm, c.frameW, c.frameH);
        EXPECT_NEAR(std::remainder(r.rotation - c.rotation, 2 * pi), 0, 1e-6) << c.what;
        EXPECT_NEAR(r.cx, c.cx, 1e-6) << c.what;
        EXPECT_NEAR(r.cy, c.cy, 1e-6) << c.what;
        EXPECT_NEAR(r.width, c.width, 1e-6) << c.what;
        EXPECT_NEAR(r.height, c.height, 1e-6) << c.what;
    }
}

TEST(HandRegion, pointsOfTheRegionMapToTheFrameThroughItsRotation)
{
    HandRegion r{0.5, 0.5, 0.2, 0.4, pi / 2}; // 40 × 40 px in a 200 × 100 frame, turned a quarter
    struct Case
    {
        double u, v, x, y;
    };
    const Case cases[] = {
        {0.5, 0.5, 0.5, 0.5},  // centre
        {0.5, 0.0, 0.6, 0.5},  // the region's top edge (towards the fingers) lies to the right
        {1.0, 0.5, 0.5, 0.7},  // its right edge lies below
        {0.0, 0.0, 0.6, 0.3},
    };
    for (const Case &c : cases) {
        const FramePoint p = r.toFrame(c.u, c.v, 200, 100);
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.u << "," << c.v;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.u << "," << c.v;
    }
}

TEST(HandRegion, theLetterboxIsRemovedFromPalmCoordinates)
{
    // 640 × 480 in a square of 640: bands of 80 px above and below.
    const PalmDetection p = HandRegions::unletterbox(palm(0.5, 0.5, 0.5, 0.75, 0.25, 0.125, 0.75, 0.875), 640, 480);
    EXPECT_FLOAT_EQ(p.ymin, 0.0f);
    EXPECT_FLOAT_EQ(p.ymax, 1.0f);
    EXPECT_FLOAT_EQ(p.xmin, 0.25f);
    EXPECT_FLOAT_EQ(p.keypoints[0], 0.25f);
    EXPECT_FLOAT_EQ(p.keypoints[1], 0.0f);
    EXPECT_FLOAT_EQ(p.keypoints[5], 1.0f);
}

// An upright right hand, 100 px from wrist to middle-finger base, in a
// 400 × 400 frame, turned by `angle` about the wrist.
std::array<FramePoint, 21> hand(double angle)
{
    std::array<FramePoint, 21> j;
    const double fingerX[] = {-60, -25, 0, 25, 50}; // thumb … little
    for (int f = 0; f < 5; ++f)
        for (int k = 0; k < 4; ++k)
            j[size_t(1 + f * 4 + k)] = {fingerX[f] * (f == 0 ? 1 - 0.2 * k : 1), -(f == 0 ? 30.0 + 20 * k : 100.0 + 30 * k)};
    j[0] = {0, 0};
    for (FramePoint &p : j) {
        const double x = p.x * std::cos(angle) - p.y * std::sin(angle);
        const double y = p.x * std::sin(angle) + p.y * std::cos(angle);
        p = {(200 + x) / 400, (300 + y) / 400};
    }
    return j;
}

TEST(HandRegion, theNextRegionFollowsTheJointsAndTheirTurn)
{
    for (double angle : {0.0, pi / 3, -pi / 2}) {
        const HandRegion r = HandRegions::fromLandmarks(hand(angle), 400, 400);
        const HandRegion upright = HandRegions::fromLandmarks(hand(0), 400, 400);
        EXPECT_NEAR(std::remainder(r.rotation - upright.rotation - angle, 2 * pi), 0, 1e-6) << angle;
        EXPECT_NEAR(r.width, upright.width, 1e-6) << angle;
        EXPECT_NEAR(r.width, r.height, 1e-9) << "square";
        // Every joint lies inside the region.
        for (const FramePoint &p : hand(angle)) {
            const double dx = (p.x - r.cx) * 400, dy = (p.y - r.cy) * 400;
            const double u = dx * std::cos(-r.rotation) - dy * std::sin(-r.rotation);
            const double v = dx * std::sin(-r.rotation) + dy * std::cos(-r.rotation);
            EXPECT_LT(std::abs(u), r.width * 200) << angle;
            EXPECT_LT(std::abs(v), r.height * 200) << angle;
        }
    }
    EXPECT_NEAR(HandRegions::fromLandmarks(hand(0), 400, 400).rotation, 0, 1e-9) << "an upright hand needs no turn";
}

TEST(JointConfidence, fallsWithTheDistanceOutsideTheFrame)
{
    // Hand size 100 px: the fade runs over 25 px outside the 400 × 400 frame.
    std::array<FramePoint, 21> joints{};
    joints.fill({0.5, 0.5});
    joints[9] = {0.5, 0.25};
    struct Case
    {
        FramePoint at;
        double confidence;
    };
    const Case cases[] = {
        {{0.5, 0.5}, 0.8},                       // inside
        {{0.0, 0.0}, 0.8},                       // on the corner
        {{1.0 + 12.5 / 400, 0.5}, 0.4},          // half the fade out to the right
        {{0.5, -25.0 / 400}, 0.0},               // the whole fade out at the top
        {{-3.0, 0.5}, 0.0},                      // far out
        {{1 + 7.5 / 400, 1 + 10.0 / 400}, 0.4},  // 12.5 px off the corner
    };
    for (const Case &c : cases) {
        joints[20] = c.at;
        EXPECT_NEAR(JointConfidence::derive(0.8, joints, 400, 400)[20], c.confidence, 1e-9) << c.at.x << "," << c.at.y;
    }
}

// A hand's joints keep only while it stands still: slow by its joints, an
// unchanged picture under it, and for at most two frames in a row.
TEST(LandmarkReuse, keepsJointsOnlyForAStillHandAndForAFewFramesAtMost)
{
    // A hand 100 × 200 pixels in a 400 × 400 frame, and the same hand moved.
    std::array<FramePoint, 21> hand;
    for (size_t j = 0; j < hand.size(); ++j)
        hand[j] = {0.25 + 0.25 * double(j % 5) / 4, 0.25 + 0.5 * double(j) / 20};
    const auto movedBy = [&](double pixels) {
        std::array<FramePoint, 21> moved = hand;
        for (FramePoint &p : moved)
            p.x += pixels / 400;
        return moved;
    };
    struct Case { double pixels, travel; };
    for (const Case c : {Case{0, 0}, Case{2, 0.01}, Case{4, 0.02}, Case{20, 0.1}})
        EXPECT_NEAR(LandmarkReuse::travel(hand, movedBy(c.pixels), 400, 400), c.travel, 1e-9) << c.pixels << " px";
    std::array<FramePoint, 21> point;
    point.fill({0.5, 0.5});
    EXPECT_EQ(LandmarkReuse::travel(point, point, 400, 400), std::numeric_limits<double>::infinity())
        << "a hand of no size is never still";

    struct Rule { double travel; int inARow; bool lookChanged; bool reuse; };
    const Rule rules[] = {
        {0.0, 0, false, true}, {0.019, 0, false, true},
        {0.0, 1, false, true},
        {0.02, 0, false, false}, {0.0, 0, true, false}, {0.0, 2, false, false},
        {std::numeric_limits<double>::infinity(), 0, false, false},
    };
    for (const Rule &r : rules)
        EXPECT_EQ(LandmarkReuse::mayReuse(r.travel, r.inARow, r.lookChanged), r.reuse)
            << r.travel << ", " << r.inARow << " in a row, " << (r.lookChanged ? "changed" : "unchanged");
}

TEST(LandmarkReuse, thePictureUnderAHandChangesWithMoreThanNoise)
{
    // A grey frame with a light square, in both of the camera's layouts.
    const int w = 64, h = 48;
    const auto frame = [&](int squareLeft, int noise, FrameView::Layout layout) {
        std::vector<uint8_t> bytes;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool lit = x >= squareLeft && x < squareLeft + 16 && y >= 16 && y < 32;
                const uint8_t v = uint8_t((lit ? 200 : 60) + ((x * 7 + y * 3) % 3 - 1) * noise);
                if (layout == FrameView::Layout::bgra)
                    bytes.insert(bytes.end(), {v, v, v, 255});
                else
                    bytes.insert(bytes.end(), {v, 128});
            }
        return bytes;
    };
    const HandRegion region{0.5, 0.5, 0.5, 0.5, 0.3};
    for (const auto layout : {FrameView::Layout::bgra, FrameView::Layout::yuyv}) {
        const int bytesPerPixel = layout == FrameView::Layout::bgra ? 4 : 2;
        const auto look = [&](const std::vector<uint8_t> &bytes) {
            return LandmarkReuse::look(FrameView{bytes.data(), w, h, w * bytesPerPixel, layout}, region);
        };
        const std::vector<uint8_t> still = look(frame(24, 0, layout));
        ASSERT_EQ(still.size(), size_t(LandmarkReuse::lookSide * LandmarkReuse::lookSide));
        EXPECT_FALSE(LandmarkReuse::lookChanged(still, look(frame(24, 4, layout)))) << "noise";
        EXPECT_TRUE(LandmarkReuse::lookChanged(still, look(frame(26, 0, layout)))) << "moved 2 px";
        EXPECT_TRUE(LandmarkReuse::lookChanged({}, still)) << "no earlier look";
    }
    const std::vector<uint8_t> none = LandmarkReuse::look(FrameView{}, region);
    EXPECT_TRUE(none.empty());
    const std::vector<uint8_t> bytes = frame(24, 0, FrameView::Layout::bgra);
    EXPECT_TRUE(LandmarkReuse::look(FrameView{bytes.data(), w, h, w * 4}, HandRegion{NAN, 0.5, 0.5, 0.5, 0}).empty());
    EXPECT_TRUE(LandmarkReuse::look(FrameView{bytes.data(), w, h, w * 4}, HandRegion{0.5, 0.5, 1e12, 1e12, 0}).empty());
}

} // namespace
