#include "ModelFiles.h"
#include "PictureSet.h"
#include "ReferenceComparison.h"

#include "platform/handpose/NetworkHandPoseDetector.h"
#include "platform/handpose/LandmarkReuse.h"
#include "platform/handpose/PalmSchedule.h"

#include "support/YuyvBytes.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

#include <sys/stat.h>

namespace {

FrameView viewOf(const cv::Mat &bgra)
{
    return FrameView{bgra.data, bgra.cols, bgra.rows, int(bgra.step)};
}

NetworkHandPoseDetector &detector()
{
    static const std::unique_ptr<NetworkHandPoseDetector> full = NetworkHandPoseDetector::fromBundle();
    return *full;
}

cv::Mat picture(const std::string &id)
{
    const cv::Mat bgra = PictureSet::load(id);
    EXPECT_FALSE(bgra.empty()) << id << " (install opencv-doc)";
    return bgra;
}

std::vector<DetectedHand> detectFresh(const cv::Mat &bgra)
{
    detector().reset();
    return detector().detect(viewOf(bgra), 2);
}

TEST(NetworkHandPoseDetector, missingOrDamagedModelsAreNamedOnceAndGiveNoHands)
{
    QTemporaryDir dir;
    const std::vector<uint8_t> whole = ModelFiles::bytes("palm_detection_lite");
    ASSERT_FALSE(whole.empty());
    const auto write = [&](const std::string &name, std::vector<uint8_t> bytes) {
        const std::string path = dir.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), long(bytes.size()));
        return path;
    };
    std::vector<uint8_t> scrambled = whole;
    for (size_t i = 8; i < 4096; ++i)
        scrambled[i] = uint8_t(i * 7919);
    // Nothing ever writes into the FIFO: a reader that waits on it never returns.
    const std::string fifo = dir.path().toStdString() + "/fifo.tflite";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.path().toStdString() + "/folder.tflite";
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    const std::string bad[] = {
        dir.path().toStdString() + "/absent.tflite",
        write("truncated.tflite", std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2))),
        write("scrambled.tflite", scrambled),
        write("empty.tflite", {}),
        fifo,
        folder,
    };
    const cv::Mat hand = picture("handSrc.jpg");
    for (const std::string &path : bad) {
        testing::internal::CaptureStderr();
        auto d = NetworkHandPoseDetector::fromFiles(path, ModelFiles::path("hand_landmark_lite"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(d->isReady()) << path;
        const std::string file = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(d->modelProblem(), (HandModelProblem{file, file == "absent.tflite"})) << path;
        EXPECT_NE(said.find(path), std::string::npos) << said;
        EXPECT_EQ(said.find(path), said.rfind(path)) << "named once: " << said;

        testing::internal::CaptureStderr();
        EXPECT_TRUE(d->detect(viewOf(hand), 2).empty()) << path;
        EXPECT_TRUE(d->detect(viewOf(hand), 2).empty()) << path;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing more is said while detecting";
    }
}

TEST(NetworkHandPoseDetector, blankAndNoiseFramesHaveNoHand)
{
    cv::Mat noise(480, 640, CV_8UC4);
    cv::randu(noise, 0, 256);
    const cv::Mat frames[] = {
        cv::Mat(480, 640, CV_8UC4, cv::Scalar(0, 0, 0, 255)),
        cv::Mat(480, 640, CV_8UC4, cv::Scalar(255, 255, 255, 255)),
        cv::Mat(480, 640, CV_8UC4, cv::Scalar(128, 128, 128, 255)),
        noise,
    };
    detector().reset();
    for (const cv::Mat &frame : frames)
        for (int repeat = 0; repeat < 3; ++repeat)
            EXPECT_TRUE(detector().detect(viewOf(frame), 2).empty());
}

TEST(NetworkHandPoseDetector, invalidFramesAndHandCountsGiveNoHands)
{
    const cv::Mat hand = picture("handSrc.jpg");
    const FrameView good = viewOf(hand);
    struct Case
    {
        const char *what;
        FrameView frame;
        int maxHands;
    };
    const Case cases[] = {
        {"no pixels", {nullptr, 640, 480, 2560}, 2},
        {"no width", {good.data, 0, 480, 2560}, 2},
        {"negative height", {good.data, 640, -480, 2560}, 2},
        {"rows shorter than the width", {good.data, 640, 480, 2556}, 2},
        {"absurdly large", {good.data, 1 << 20, 1, 1 << 22}, 2},
        {"no hands wanted", good, 0},
        {"a negative count", good, -3},
    };
    for (const Case &c : cases) {
        detector().reset();
        EXPECT_TRUE(detector().detect(c.frame, c.maxHands).empty()) << c.what;
    }
    EXPECT_EQ(detector().detect(good, 2).size(), 1u) << "and a good frame still works after them";
}

// MediaPipe's own runtime, run once on the pictures by tools/handpose-reference.
// It and we must find the same hands. Where our own joints stay put when the
// picture shifts by a quarter pixel, ours must lie within 2 % (mean) and 6 %
// (largest) of the hand's size of its joints. Small hands in the video move
// more than that under such a shift (and so does the reference): there the
// hand must be the same one at the same place, within a quarter of its size.
TEST(NetworkHandPoseDetector, findsTheHandsMediaPipeFindsWhereItFindsThem)
{
    const auto reference = ReferenceComparison::load(HANDPOSE_REFERENCE);
    ASSERT_TRUE(reference);
    ASSERT_GE(reference->size(), 10u);
    int strict = 0;
    for (const auto &expected : *reference) {
        const cv::Mat bgra = picture(expected.id);
        const std::vector<DetectedHand> ours = detectFresh(bgra);
        ASSERT_EQ(ours.size(), expected.hands.size()) << expected.id;
        const auto agreement = ReferenceComparison::compare(expected, ours);
        const auto wobble = ReferenceComparison::wobble(detector(), bgra, ours);
        for (size_t i = 0; i < agreement.size(); ++i) {
            ASSERT_TRUE(agreement[i].matched) << expected.id;
            if (wobble[i].matched && wobble[i].mean <= 0.02) {
                ++strict;
                EXPECT_LE(agreement[i].mean, 0.02) << expected.id;
                EXPECT_LE(agreement[i].largest, 0.06) << expected.id;
            } else {
                EXPECT_LE(agreement[i].mean, 0.25) << expected.id;
            }
        }
    }
    EXPECT_GE(strict, 2) << "at least the two close-up photos of a hand are held to the full bar";
}

TEST(NetworkHandPoseDetector, jointsHaveTheirOriginAtTheBottomLeft)
{
    // Messi raises his left hand at the right of the picture, a little above
    // the middle (its wrist near pixel 344, 163 of 548 × 342).
    const std::vector<DetectedHand> messi = detectFresh(picture("messi5.jpg"));
    ASSERT_EQ(messi.size(), 1u);
    EXPECT_NEAR(messi[0].joints[0]->x, 344.0 / 548, 0.02);
    EXPECT_NEAR(messi[0].joints[0]->y, 1 - 163.0 / 342, 0.02);

    // The same hand upside down and mirrored lands at the mirrored place.
    const cv::Mat hand = picture("handSrc.jpg");
    cv::Mat turned;
    cv::flip(hand, turned, -1);
    const std::vector<DetectedHand> upright = detectFresh(hand);
    const std::vector<DetectedHand> upsideDown = detectFresh(turned);
    ASSERT_EQ(upright.size(), 1u);
    ASSERT_EQ(upsideDown.size(), 1u);
    for (size_t j = 0; j < 21; ++j) {
        EXPECT_NEAR(upsideDown[0].joints[j]->x, 1 - upright[0].joints[j]->x, 0.01) << j;
        EXPECT_NEAR(upsideDown[0].joints[j]->y, 1 - upright[0].joints[j]->y, 0.01) << j;
    }
}

TEST(NetworkHandPoseDetector, jointsCutOffByTheFrameAreUnsureAndTheRestKeepTheHandsScore)
{
    // The photo's left 150 columns removed by a view into the same rows: the
    // wrist and the thumb's base fall outside, the fingers stay in.
    const cv::Mat hand = picture("handSrc.jpg");
    const int cut = 150;
    const FrameView view{hand.data + cut * 4, hand.cols - cut, hand.rows, int(hand.step)};
    detector().reset();
    const std::vector<DetectedHand> found = detector().detect(view, 2);
    ASSERT_EQ(found.size(), 1u);
    const DetectedHand &h = found[0];
    EXPECT_LT(h.joints[0]->x, 0.0) << "the wrist lies left of the frame";
    EXPECT_LT(h.joints[0]->confidence, 0.15);
    for (size_t tip : {8, 12, 16, 20}) {
        EXPECT_GE(h.joints[tip]->confidence, 0.3) << tip;
        EXPECT_DOUBLE_EQ(h.joints[tip]->confidence, h.confidence) << tip;
    }
}

TEST(NetworkHandPoseDetector, paddedRowsGiveTheSameHands)
{
    const cv::Mat hand = picture("handDst.jpg");
    cv::Mat wide(hand.rows, hand.cols + 16, CV_8UC4, cv::Scalar(0, 0, 255, 255));
    hand.copyTo(wide(cv::Rect(0, 0, hand.cols, hand.rows)));
    const std::vector<DetectedHand> tight = detectFresh(hand);
    detector().reset();
    const std::vector<DetectedHand> padded = detector().detect(FrameView{wide.data, hand.cols, hand.rows, int(wide.step)}, 2);
    ASSERT_EQ(tight.size(), 1u);
    ASSERT_EQ(padded.size(), 1u);
    for (size_t j = 0; j < 21; ++j) {
        EXPECT_DOUBLE_EQ(padded[0].joints[j]->x, tight[0].joints[j]->x);
        EXPECT_DOUBLE_EQ(padded[0].joints[j]->y, tight[0].joints[j]->y);
    }
}

// The palm network looks only every few frames while no hand is followed and
// the picture stays still: a hand that comes into view, at any point of that
// rhythm, is found within that many frames (about a quarter of a second at 30
// frames/s). Told that the picture moved, it looks at once: the hand is found
// on the frame it enters.
TEST(NetworkHandPoseDetector, aHandComingIntoViewIsFoundAtOnceWhenThePictureMoved)
{
    const cv::Mat hand = picture("handSrc.jpg");
    const cv::Mat empty(hand.rows, hand.cols, CV_8UC4, cv::Scalar(90, 100, 110, 255));
    for (int emptyFrames = 1; emptyFrames <= PalmSchedule::intervalWhileSearching + 1; ++emptyFrames) {
        detector().reset();
        for (int i = 0; i < emptyFrames; ++i)
            ASSERT_TRUE(detector().detect(viewOf(empty), 2).empty());
        int frames = 1;
        while (detector().detect(viewOf(hand), 2).empty() && frames <= PalmSchedule::intervalWhileSearching)
            ++frames;
        EXPECT_LE(frames, PalmSchedule::intervalWhileSearching) << "after " << emptyFrames << " empty frames";

        detector().reset();
        for (int i = 0; i < emptyFrames; ++i)
            ASSERT_TRUE(detector().detect(viewOf(empty), 2).empty());
        detector().pictureMoved();
        EXPECT_FALSE(detector().detect(viewOf(hand), 2).empty()) << "moved, after " << emptyFrames << " empty frames";
    }
}

// With swipes off and no hand seen lately, a moving picture is searched only
// every few frames, and a hand that comes into view while it moves, at any
// point of that rhythm, is found within that many frames; the picture having
// moved on a frame in between is enough. A hand lost for a frame is looked
// for again on the next frame that moves.
TEST(NetworkHandPoseDetector, withSwipesOffAHandIsFoundWithinAFewFramesOfAMovingPicture)
{
    const cv::Mat hand = picture("handSrc.jpg");
    const cv::Mat empty(hand.rows, hand.cols, CV_8UC4, cv::Scalar(90, 100, 110, 255));
    detector().setSwipesWatched(false);
    for (int emptyFrames = 1; emptyFrames <= PalmSchedule::intervalWhileMoving + 1; ++emptyFrames) {
        for (const bool movingWithTheHand : {true, false}) {
            detector().reset();
            for (int i = 0; i < emptyFrames; ++i) {
                detector().pictureMoved();
                ASSERT_TRUE(detector().detect(viewOf(empty), 2).empty());
            }
            int frames = 1;
            while (frames <= PalmSchedule::intervalWhileMoving) {
                if (movingWithTheHand || frames == 1)
                    detector().pictureMoved();
                if (!detector().detect(viewOf(hand), 2).empty())
                    break;
                ++frames;
            }
            EXPECT_LE(frames, PalmSchedule::intervalWhileMoving)
                << "after " << emptyFrames << " empty frames" << (movingWithTheHand ? ", moving" : ", then still");

            detector().pictureMoved();
            ASSERT_TRUE(detector().detect(viewOf(empty), 2).empty()) << "the hand is gone";
            detector().pictureMoved();
            EXPECT_FALSE(detector().detect(viewOf(hand), 2).empty()) << "and back the next frame";
        }
    }
    detector().setSwipesWatched(true);
}

// A hand held still may keep its joints instead of running the landmark
// network again, for a few frames at most; once its picture moves, the next
// frame's joints are new whatever came before.
TEST(NetworkHandPoseDetector, aStillHandKeepsItsJointsAWhileAndAMovedOneNever)
{
    const cv::Mat hand = picture("handSrc.jpg");
    cv::Mat moved;
    cv::warpAffine(hand, moved, cv::Mat_<double>({2, 3}, {1, 0, 8, 0, 1, 5}), hand.size(), cv::INTER_LINEAR,
                   cv::BORDER_REPLICATE);
    const auto same = [](const std::vector<DetectedHand> &a, const std::vector<DetectedHand> &b) {
        return a.size() == 1 && b.size() == 1
            && std::equal(a[0].joints.begin(), a[0].joints.end(), b[0].joints.begin(),
                          [](const std::optional<HandJoint> &p, const std::optional<HandJoint> &q) {
                              return p && q && p->x == q->x && p->y == q->y;
                          });
    };
    int kept = 0;
    for (int stillFrames = 2; stillFrames <= 7; ++stillFrames) {
        detector().reset();
        std::vector<std::vector<DetectedHand>> frames;
        for (int i = 0; i < stillFrames; ++i) {
            frames.push_back(detector().detect(viewOf(hand), 2));
            ASSERT_EQ(frames.back().size(), 1u);
        }
        int inARow = 0;
        for (size_t i = 1; i < frames.size(); ++i) {
            inARow = same(frames[i - 1], frames[i]) ? inARow + 1 : 0;
            kept += inARow > 0;
            EXPECT_LE(inARow, LandmarkReuse::inARowAtMost) << "frame " << i;
        }
        const std::vector<DetectedHand> after = detector().detect(viewOf(moved), 2);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_FALSE(same(frames.back(), after)) << "kept on a moved picture after " << stillFrames << " still frames";
    }
    EXPECT_GT(kept, 0) << "a still hand never kept its joints";
}

// A webcam's YUYV frame is read in place; the hand found in it is the one
// found in the same picture in BGRA, up to what the colour subsampling changes.
TEST(NetworkHandPoseDetector, findsTheSameHandInAWebcamsYuyvFrame)
{
    const cv::Mat bgra = picture("handSrc.jpg");
    const QImage image(bgra.data, bgra.cols, bgra.rows, int(bgra.step), QImage::Format_RGB32);
    const std::vector<uint8_t> yuyv = yuyvBytes(image);
    const FrameView view{yuyv.data(), bgra.cols, bgra.rows, bgra.cols * 2, FrameView::Layout::yuyv};

    const std::vector<DetectedHand> fromBgra = detectFresh(bgra);
    detector().reset();
    const std::vector<DetectedHand> fromYuyv = detector().detect(view, 2);
    ASSERT_EQ(fromBgra.size(), 1u);
    ASSERT_EQ(fromYuyv.size(), 1u);
    const double size = std::hypot(fromBgra[0].joints[0]->x - fromBgra[0].joints[9]->x,
                                   fromBgra[0].joints[0]->y - fromBgra[0].joints[9]->y);
    for (size_t j = 0; j < 21; ++j)
        EXPECT_LT(std::hypot(fromYuyv[0].joints[j]->x - fromBgra[0].joints[j]->x,
                             fromYuyv[0].joints[j]->y - fromBgra[0].joints[j]->y),
                  0.05 * size)
            << "joint " << j;
}

TEST(NetworkHandPoseDetector, followsAHandThroughTheVideoAndSurvivesASizeChange)
{
    cv::VideoCapture video("/usr/share/doc/opencv-doc/examples/data/Megamind.avi");
    cv::Mat bgr, bgra;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(video.read(bgr));
    detector().reset();
    for (int i = 50; i < 70; ++i) {
        ASSERT_TRUE(video.read(bgr));
        cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
        const std::vector<DetectedHand> hands = detector().detect(viewOf(bgra), 1);
        ASSERT_EQ(hands.size(), 1u) << "frame " << i;
        // The glass-holding hand stays in the lower left.
        EXPECT_LT(hands[0].joints[0]->x, 0.3) << "frame " << i;
        EXPECT_LT(hands[0].joints[0]->y, 0.3) << "frame " << i;
    }
    EXPECT_EQ(detector().detect(viewOf(picture("messi5.jpg")), 1).size(), 1u);
}

} // namespace
