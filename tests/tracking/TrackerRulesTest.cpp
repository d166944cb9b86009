/*
 * Checks the decision rules behind hand tracking without a camera, threads or a real detector:
 * which part of the picture counts, how its light is judged, when it has moved, which hand is
 * kept, which camera is chosen and how the readout is throttled. Many table rows sit just on
 * either side of a threshold, so a changed limit shows up as a failing row. The hand memory and
 * the readout carry state from call to call, so for them the order of the frames is part of the
 * case.
 */
#include "tracking/CameraChoice.h"
#include "tracking/CropWindow.h"
#include "tracking/HandMemory.h"
#include "tracking/LightMeter.h"
#include "tracking/PictureMotion.h"
#include "tracking/TrackerReadout.h"

#include "support/YuyvBytes.h"

#include "tracking/support/FakeDetector.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double eps = 1e-9;

TEST(CropWindow, keepsACentredFourByThreeWindow)
{
    struct Case { int w, h; CropWindow expected; };
    // The window is the largest centred 4:3 part of the frame, given in fractions. 1280 x 720
    // keeps 960 columns: 960 / 1280 = 0.75, with 0.125 cut on each side. 480 x 640 keeps 360 rows:
    // 360 / 640 = 0.5625, with 0.21875 cut above and below.
    const Case cases[] = {
        {640, 480, {0, 1, 0, 1}},
        {1280, 720, {0.125, 0.75, 0, 1}},
        {1920, 1080, {0.125, 0.75, 0, 1}},
        {480, 480, {0, 1, 0.125, 0.75}},
        {480, 640, {0, 1, 0.21875, 0.5625}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const CropWindow w = CropWindow::forFrame(c.w, c.h);
        EXPECT_NEAR(w.x0, c.expected.x0, eps);
        EXPECT_NEAR(w.xw, c.expected.xw, eps);
        EXPECT_NEAR(w.y0, c.expected.y0, eps);
        EXPECT_NEAR(w.yh, c.expected.yh, eps);
    }
}

TEST(CropWindow, mapsDetectorLocationsIntoTheWindowUnclamped)
{
    struct Case { int w, h; double x, y; Pt expected; };
    // The detector's y runs upwards and the window's downwards, so x becomes (x - x0) / xw and y
    // becomes (1 - y - y0) / yh. For 480 x 480 at y = 0.125 that is (0.875 - 0.125) / 0.75 = 1,
    // the window's lower edge. Points in the cut bands come out below 0 or above 1.
    const Case cases[] = {
        {640, 480, 0, 1, {0, 0}},             // window's top-left corner
        {640, 480, 1, 0, {1, 1}},             // bottom-right
        {640, 480, 0.25, 0.75, {0.25, 0.25}}, // y is flipped
        {1280, 720, 0.125, 1, {0, 0}},        // top-left of the window inside a 16:9 frame
        {1280, 720, 0, 0.5, {-0.125 / 0.75, 0.5}}, // frame's left edge lies in the cut band
        {1280, 720, 1, 0.5, {1 + 0.125 / 0.75, 0.5}},
        {480, 480, 0.5, 1, {0.5, -0.125 / 0.75}},  // top band of a square frame
        {480, 480, 0.5, 0.125, {0.5, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.x << "," << c.y);
        const Pt p = CropWindow::forFrame(c.w, c.h).map(c.x, c.y);
        EXPECT_NEAR(p.x, c.expected.x, eps);
        EXPECT_NEAR(p.y, c.expected.y, eps);
    }
}

TEST(LightMeter, classifiesMeanThenSpread)
{
    struct Case { double mean, sd; const char *expected; };
    // A mean below 60 is dark and one above 225 is bright, whatever the spread. Only between them
    // does a spread below 12 make the light flat. The limits 60, 225 and 12 themselves still count
    // as ok.
    const Case cases[] = {
        {59.9, 40, "dark"},   {60, 40, "ok"},    {59.9, 0, "dark"},
        {225, 40, "ok"},      {225.1, 40, "bright"}, {240, 0, "bright"},
        {128, 0, "flat"},     {128, 11.99, "flat"},  {128, 12, "ok"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LightMeter::classify(c.mean, c.sd), QLatin1String(c.expected)) << c.mean << " sd " << c.sd;
}

QImage filled(int w, int h, QColor colour)
{
    // On a little-endian machine ARGB32 lies in memory as blue, green, red, alpha, the byte order
    // of a BGRA frame.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Passes on a pointer to the image's own pixels, so the image has to outlive the view.
FrameView viewOf(const QImage &image)
{
    return FrameView{image.constBits(), image.width(), image.height(), int(image.bytesPerLine())};
}

// Columns of 10 pixels alternate between grey 40 and grey 230. The mean of 135 is in range and the
// spread is about 95, so this picture reads as ok where an even grey would be flat.
QImage stripes()
{
    QImage image(640, 480, QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x) {
        const QColor colour = (x / 10) % 2 ? QColor(230, 230, 230) : QColor(40, 40, 40);
        for (int y = 0; y < image.height(); ++y)
            image.setPixelColor(x, y, colour);
    }
    return image;
}

// A 16:9 frame, dark inside its 4:3 window and white in the side bands.
QImage darkWindowWhiteBands()
{
    // Columns 160 to 1119 are the 960 columns of the 4:3 window, the same part as the region
    // starting at 0.125 with width 0.75.
    QImage image = filled(1280, 720, Qt::white);
    for (int x = 160; x < 1120; ++x)
        for (int y = 0; y < 720; ++y)
            image.setPixelColor(x, y, QColor(30, 30, 30));
    return image;
}

TEST(LightMeter, measuresBgraFramesWithBt601Weights)
{
    const QRectF whole(0, 0, 1, 1);
    struct Case { const char *what; QImage image; QRectF region; const char *expected; };
    // With the white bands the mean is 0.25 * 255 + 0.75 * 30, about 86, and the spread is wide,
    // hence ok; the window alone has mean 30, hence dark. With red and blue swapped, the blue
    // picture would read 76 and the red one 29, and both rows would fail.
    const Case cases[] = {
        {"grey 128", filled(640, 480, QColor(128, 128, 128)), whole, "flat"},
        {"black", filled(640, 480, Qt::black), whole, "dark"},
        {"white", filled(640, 480, Qt::white), whole, "bright"},
        {"stripes", stripes(), whole, "ok"},
        // Byte order: pure blue is luma 29 (dark), pure red 76 (flat).
        {"blue", filled(64, 48, QColor(0, 0, 255)), whole, "dark"},
        {"red", filled(64, 48, QColor(255, 0, 0)), whole, "flat"},
        {"one pixel", filled(1, 1, QColor(128, 128, 128)), whole, "flat"},
        {"only the window counts", darkWindowWhiteBands(), QRectF(0.125, 0, 0.75, 1), "dark"},
        {"the bands count when asked", darkWindowWhiteBands(), whole, "ok"},
        {"a region past the edge reads the last column", filled(64, 48, Qt::black), QRectF(2, 0, 1, 1), "dark"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LightMeter::measure(viewOf(c.image), c.region), QLatin1String(c.expected)) << c.what;
        // YUYV packs two neighbouring pixels into four bytes with shared colour values, so a
        // picture of odd width is left out.
        if (c.image.width() % 2 != 0)
            continue;
        // The same picture as a webcam's YUYV, read in place.
        const std::vector<uint8_t> yuyv = yuyvBytes(c.image);
        // Two bytes per pixel make the row length width * 2.
        const FrameView view{yuyv.data(), c.image.width(), c.image.height(), c.image.width() * 2,
                             FrameView::Layout::yuyv};
        EXPECT_EQ(LightMeter::measure(view, c.region), QLatin1String(c.expected)) << c.what << " in YUYV";
    }

    EXPECT_EQ(LightMeter::measure(FrameView{}, whole), QLatin1String("unknown"));
}

// The light meter's grid of a frame: 48 × 64 samples.
std::vector<double> grid(double luma = 100) { return std::vector<double>(48 * 64, luma); }

// The grid with its first `count` samples shifted by `by` levels.
std::vector<double> changed(int count, double by, std::vector<double> samples = grid())
{
    // `count` may be at most the number of samples.
    for (int i = 0; i < count; ++i)
        samples[size_t(i)] += by;
    return samples;
}

TEST(PictureMotion, movesOnAShareOfClearlyChangedSamples)
{
    const int all = 48 * 64;
    struct Case { const char *what; std::vector<double> before, now; bool moved; };
    // A sample counts as changed from a difference of 25 levels, in either direction. The share
    // needed lies at about 1 % of the 3072 samples, or 30.72: 30 are too few and 31 are enough. An
    // earlier grid that is empty or of another size cannot be compared and counts as movement.
    const Case cases[] = {
        {"no earlier frame", {}, grid(), true},
        {"another grid", std::vector<double>(10, 100), grid(), true},
        {"the same picture", grid(), grid(), false},
        {"noise on every sample", grid(), changed(all, 24), false},
        {"noise the other way", grid(), changed(all, -24), false},
        {"the light changes everywhere", grid(), changed(all, 25), true},
        {"a few samples, however much", grid(), changed(30, 150), false},
        {"a hand's edge: 1 % of the samples", grid(), changed(31, 150), true},
        {"darker counts as much as lighter", grid(200), changed(31, -150, grid(200)), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureMotion::moved(c.before, c.now), c.moved) << c.what;

    // The samples the tracker compares: those of the light meter's grid.
    const QImage room = filled(640, 480, QColor(40, 40, 40));
    QImage handAtTheEdge = room;
    // The patch covers 40 x 280 of 640 x 480 pixels, about 3.6 % of the picture, and its luma is
    // about 180 against 40, so both limits are clearly passed.
    for (int x = 0; x < 40; ++x)
        for (int y = 200; y < 480; ++y)
            handAtTheEdge.setPixelColor(x, y, QColor(220, 170, 140));
    const QRectF whole(0, 0, 1, 1);
    EXPECT_FALSE(PictureMotion::moved(LightMeter::sample(viewOf(room), whole), LightMeter::sample(viewOf(room), whole)));
    EXPECT_TRUE(PictureMotion::moved(LightMeter::sample(viewOf(room), whole),
                                     LightMeter::sample(viewOf(handAtTheEdge), whole)));
    EXPECT_TRUE(LightMeter::sample(FrameView{}, whole).empty());
}

// Covers the whole frame: a joint at (0.25, 0.75) maps to (0.25, 0.25), with only y flipped.
const CropWindow full;

TEST(HandMemory, readsJointsWithTheirFallbacks)
{
    // Differs from the hand's own (0.25, 0.25), so a result shows whether it came from memory.
    const std::vector<Pt> remembered(21, Pt{0.7, 0.7});
    DetectedHand hand = handAt(0.25, 0.75, 0.8);   // every joint maps to (0.25, 0.25)
    hand.joints[5]->confidence = 0.1;              // unsure
    hand.joints[6]->confidence = 0.29;             // placed, but not good
    hand.joints[7].reset();                        // not recognised
    hand.joints[8] = HandJoint{NAN, 0.5, 0.9};     // unreadable counts as not recognised

    struct Case { const char *what; std::optional<std::vector<Pt>> last; Pt p5, p7, p8; };
    // Joints 5, 7 and 8 take the remembered point, but only from a memory of all 21 points. Joint
    // 6, at confidence 0.29, keeps its own place in each row.
    const Case cases[] = {
        {"whole hand remembered", remembered, {0.7, 0.7}, {0.7, 0.7}, {0.7, 0.7}},
        {"nothing remembered", std::nullopt, {0.25, 0.25}, {0.25, 0.25}, {0.25, 0.25}},
        {"a partial memory is no memory", std::vector<Pt>(20, Pt{0.7, 0.7}), {0.25, 0.25}, {0.25, 0.25}, {0.25, 0.25}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const HandReading r = HandMemory::read(hand, full, c.last);
        ASSERT_EQ(r.points.size(), 21u);
        EXPECT_EQ(r.points[5], c.p5);
        EXPECT_EQ(r.points[6], (Pt{0.25, 0.25}));
        EXPECT_EQ(r.points[7], c.p7); // falls back to the wrist's point without memory
        EXPECT_EQ(r.points[8], c.p8);
        // The 21 joints less the four altered above: joint 6 is placed, but 0.29 is too low to
        // count as good.
        EXPECT_EQ(r.good, 17);
        // The wrist joint's own confidence, kept apart from the 0.8 of the hand as a whole.
        EXPECT_DOUBLE_EQ(r.wristConf, 0.9);
        EXPECT_DOUBLE_EQ(r.confidence, 0.8);
    }
}

TEST(HandMemory, anUnrecognisedWristSitsAtTheOrigin)
{
    DetectedHand hand = handAt(0.5, 0.5, 0.8);
    hand.joints[0].reset();
    hand.joints[1].reset();
    const HandReading r = HandMemory::read(hand, full, std::nullopt);
    EXPECT_EQ(r.points[0], (Pt{0, 0}));
    // With no memory, joint 1 falls back to the wrist's point, which is itself the origin here.
    EXPECT_EQ(r.points[1], (Pt{0, 0}));
    EXPECT_EQ(r.wristConf, 0);
    // Nineteen joints are still good, but a wrist confidence of 0 is under the required 0.2, and a
    // remembered wrist does not make up for that.
    EXPECT_FALSE(HandMemory::accepts(r, true));
}

TEST(HandMemory, acceptsOnWristAndGoodJoints)
{
    struct Case { int good; double wristConf; bool remembered; bool accepted; };
    // Six good joints are enough while a wrist is remembered, otherwise nine are needed. The
    // wrist's confidence must be at least 0.2, however many joints are good.
    const Case cases[] = {
        {6, 0.9, true, true},   {5, 0.9, true, false},
        {8, 0.9, false, false}, {9, 0.9, false, true},
        {21, 0.19, true, false}, {21, 0.2, true, true},
    };
    for (const Case &c : cases) {
        HandReading r{std::vector<Pt>(21), c.good, c.wristConf, 0.5};
        EXPECT_EQ(HandMemory::accepts(r, c.remembered), c.accepted)
                << c.good << " good, wrist " << c.wristConf << (c.remembered ? ", remembered" : "");
    }
    // A reading without exactly a hand's 21 points is refused here, whatever its count of good
    // joints says.
    EXPECT_FALSE(HandMemory::accepts(HandReading{std::vector<Pt>(20), 21, 0.9, 0.5}, true));
}

// Puts all 21 points on the wrist and fixes the wrist's confidence at 0.9, so hands differ only in
// place, good joints and confidence.
HandReading reading(Pt wrist, int good, double confidence)
{
    std::vector<Pt> points(21, wrist);
    return HandReading{points, good, 0.9, confidence};
}

TEST(HandMemory, choosesTheNearestOrTheBestHand)
{
    struct Case { const char *what; std::vector<HandReading> hands; std::optional<Pt> lastWrist; std::optional<size_t> chosen; };
    // With a last wrist the distance decides: 0.1 beats 0.8, although the nearer hand has 9 good
    // joints against 21. Without one, more good joints win, then the higher confidence. A later
    // hand must be strictly better, so a tie keeps the first.
    const Case cases[] = {
        {"none", {}, std::nullopt, std::nullopt},
        {"nearer wins over confidence", {reading({0.9, 0.5}, 21, 0.99), reading({0.2, 0.5}, 9, 0.1)}, Pt{0.1, 0.5}, 1},
        {"equal distance keeps the first", {reading({0.2, 0.5}, 9, 0.1), reading({0.0, 0.5}, 21, 0.9)}, Pt{0.1, 0.5}, 0},
        {"more good joints", {reading({0.2, 0.5}, 12, 0.9), reading({0.8, 0.5}, 15, 0.1)}, std::nullopt, 1},
        {"same joints, higher confidence", {reading({0.2, 0.5}, 15, 0.5), reading({0.8, 0.5}, 15, 0.6)}, std::nullopt, 1},
        {"full tie keeps the first", {reading({0.2, 0.5}, 15, 0.5), reading({0.8, 0.5}, 15, 0.5)}, std::nullopt, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HandMemory::choose(c.hands, c.lastWrist), c.chosen) << c.what;
}

TEST(HandMemory, aRememberedWristLowersTheBarUntilAFrameWithoutAHand)
{
    // One memory goes through all the calls below, so their order matters: each expectation
    // depends on what the call before it left behind.
    HandMemory memory;
    EXPECT_FALSE(memory.track({handAt(0.5, 0.5, 0.8, 8)}, full)) << "8 good joints need a remembered wrist";
    const auto first = memory.track({handAt(0.5, 0.5, 0.8, 9)}, full);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->score, 0.8);
    EXPECT_EQ(memory.lastWrist(), (Pt{0.5, 0.5}));
    EXPECT_TRUE(memory.track({handAt(0.5, 0.5, 0.8, 6)}, full)) << "6 are enough now";
    // A single frame without hands clears both the wrist and the points, which puts the bar back
    // from six good joints to nine.
    EXPECT_FALSE(memory.track({}, full));
    EXPECT_FALSE(memory.lastWrist());
    EXPECT_FALSE(memory.lastPts());
    EXPECT_FALSE(memory.track({handAt(0.5, 0.5, 0.8, 8)}, full)) << "forgotten: 8 are too few again";
}

TEST(CameraChoice, fallsBackToBuiltInThenDefault)
{
    const CameraDevice usb{"/dev/video2", "USB", false};
    const CameraDevice builtIn{"/dev/video0", "Built-in", true};
    struct Case {
        const char *what;
        std::optional<QString> requested;
        std::vector<CameraDevice> devices;
        std::optional<CameraDevice> systemDefault;
        std::optional<QString> chosen;
    };
    // The requested camera wins if it is present, then a built-in one, then the system default. In
    // the second and third rows the USB camera is both first in the list and the system default,
    // and still loses to the built-in one.
    const Case cases[] = {
        {"the stored camera", "/dev/video2", {builtIn, usb}, usb, "/dev/video2"},
        {"a stored camera that is gone", "/dev/video9", {usb, builtIn}, usb, "/dev/video0"},
        {"nothing stored", std::nullopt, {usb, builtIn}, usb, "/dev/video0"},
        {"no built-in camera", "/dev/video9", {usb}, usb, "/dev/video2"},
        {"no camera at all", "/dev/video9", {}, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chooseCamera(c.requested, c.devices, c.systemDefault), c.chosen) << c.what;
}

} // namespace

// The readout frame by frame: a status at the first frame ever and then once
// more than 500 ms have passed; the rate of the last window of at least
// 1000 ms; the detection time smoothed 0.9 old + 0.1 new over the frames that
// ran one; light sampled once more than 500 ms have passed.
TEST(TrackerReadout, ratesDetectionTimeAndLightThrottled)
{
    struct Case
    {
        double atMs;
        std::optional<double> detectMs;
        const char *light; // what a sample would read now
        bool sampled;
        std::optional<TrackerStatus> status;
    };
    // 10'500 is exactly 500 ms after the first status and too early; 10'501 is late enough. The
    // detection time goes 0.9 * 10 + 0.1 * 20 = 11, then 0.9 * 11 + 0.1 * 10 = 10.9, reported as
    // 11. A new rate waits for the next status: the window closes at 11'000, but its 6 is first
    // seen at 11'002.
    const Case cases[] = {
        {10'000, 10, "flat", true, TrackerStatus{0, 10, "flat"}},
        {10'100, 20, "flat", false, std::nullopt},
        {10'500, std::nullopt, "dark", false, std::nullopt}, // not analysed: the time holds at 11
        {10'501, 10, "dark", true, TrackerStatus{0, 11, "dark"}},
        {10'999, 10, "dark", false, std::nullopt},
        {11'000, 10, "dark", false, std::nullopt}, // the window from 10'000 closes with 6 frames
        {11'001, 10, "ok", false, std::nullopt},
        {11'002, 10, "ok", true, TrackerStatus{6, 11, "ok"}},
        {12'001, 10, "ok", true, TrackerStatus{3, 11, "ok"}}, // the window from 11'000 closes with 3
        {12'003, 10, "ok", false, std::nullopt},
    };
    TrackerReadout readout;
    readout.restart(10'000);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.atMs);
        bool sampled = false;
        // The light comes from a callback, so a frame that needs no sample does not have to
        // measure one; `sampled` records whether it was called.
        const std::optional<TrackerStatus> status = readout.frame(c.atMs, c.detectMs, [&] {
            sampled = true;
            return QString::fromLatin1(c.light);
        });
        EXPECT_EQ(sampled, c.sampled);
        EXPECT_EQ(status, c.status);
    }
}

// A new camera run opens a new rate window; rate, detection time and light
// carry over until the window closes.
TEST(TrackerReadout, aRestartCarriesRateDetectionTimeAndLightOver)
{
    TrackerReadout readout;
    readout.restart(0);
    // Frames at 100 to 1'600 ms close one window at 1'000 with ten frames, hence the rate of 10.
    // The six later frames belong to a window that the restart discards.
    for (int i = 1; i <= 16; ++i)
        readout.frame(i * 100.0, 8, [] { return QStringLiteral("flat"); });
    readout.restart(5'000);
    // At 600 ms the new window is still open, so the rate stays 10, and with no detection the time
    // stays 8. The last light sample is more than 500 ms old, so the light is read anew.
    EXPECT_EQ(readout.frame(5'600, std::nullopt, [] { return QStringLiteral("dark"); }),
              (TrackerStatus{10, 8, "dark"}));
    // The window that opened at 5'000 is now 1'600 ms long and closes with its two frames, which
    // replaces the carried rate.
    EXPECT_EQ(readout.frame(6'600, std::nullopt, [] { return QStringLiteral("dark"); }),
              (TrackerStatus{2, 8, "dark"}));
}
