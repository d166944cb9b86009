// What keeping a still hand's joints for a frame changes in what presenting
// does: recorded clips (opencv-doc) and still photos played at their own rate
// through the tracker, the real detector and engine.js, once with the landmark
// network on every frame and once letting a still hand keep its joints. Prints
// per clip the frames where the joints were kept, the gesture events of each
// run, the frames whose output (phase, shape, laser, events) differs, and how
// far the index fingertip (what the laser and spotlight follow) and, where
// the engine shows one, the pointer lie from the every-frame run, in
// fractions of the camera window; beside them, how far the fingertip moves
// from one frame to the next in the every-frame run (the network's own
// wobble, on the still photos).
//
// With --search it compares instead how often new hands are looked for, with
// swipes off as by default: the reference searches a moving picture on every
// frame (as it must with swipes on), the other at the rhythm swipes-off allows.
//   tracker_reuse_compare [--search]
#include "platform/handpose/NetworkHandPoseDetector.h"
#include "tracking/support/ClipFrames.h"
#include "tracking/support/TrackerRig.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

const QString examples = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/");

struct Clip
{
    QString name;
    std::vector<QImage> frames;
    double fps = 30;
};

Clip readClip(const QString &name)
{
    ClipFrames read = ClipFrames::read(examples + name);
    return Clip{name, std::move(read.frames), read.fps};
}

// A photo in front of a camera: fresh sensor noise (sigma 3 levels) in every
// frame, and the picture drifting `pixelsPerFrame` to the right.
Clip photo(const QString &name, const QString &path, int count, double pixelsPerFrame)
{
    Clip clip{name, {}, 30};
    const QImage picture = QImage(path).scaled(640, 480).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull())
        return clip;
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 3);
    for (int i = 0; i < count; ++i) {
        QImage frame(picture.size(), QImage::Format_ARGB32);
        const double shift = i * pixelsPerFrame;
        for (int y = 0; y < frame.height(); ++y) {
            auto *to = reinterpret_cast<QRgb *>(frame.scanLine(y));
            const auto *from = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                const double at = std::clamp(x - shift, 0.0, double(frame.width() - 1));
                const int x0 = int(at), x1 = std::min(x0 + 1, frame.width() - 1);
                const double f = at - x0;
                const auto channel = [&](int (*of)(QRgb)) {
                    const double v = of(from[x0]) * (1 - f) + of(from[x1]) * f + noise(random);
                    return int(std::clamp(std::lround(v), 0L, 255L));
                };
                to[x] = qRgb(channel(qRed), channel(qGreen), channel(qBlue));
            }
        }
        clip.frames.push_back(frame);
    }
    return clip;
}

// The detector as it searches with swipes watched, whatever the tracker says.
class SearchingAsForSwipes final : public HandPoseDetector
{
public:
    explicit SearchingAsForSwipes(std::unique_ptr<HandPoseDetector> detector) : m_detector(std::move(detector)) { }
    std::vector<DetectedHand> detect(const FrameView &frame, int maxHands) override
    {
        return m_detector->detect(frame, maxHands);
    }
    void reset() override { m_detector->reset(); }
    void pictureMoved() override { m_detector->pictureMoved(); }
    void setSwipesWatched(bool) override { m_detector->setSwipesWatched(true); }

private:
    std::unique_ptr<HandPoseDetector> m_detector;
};

bool comparingSearch = false;

// The reference run ("every frame") and the other.
std::vector<TrackerFrame> play(const Clip &clip, bool reference)
{
    HandPoseOptions options;
    options.reuseStillHands = comparingSearch || !reference;
    std::unique_ptr<HandPoseDetector> detector = NetworkHandPoseDetector::fromBundle(options);
    if (comparingSearch && reference)
        detector = std::make_unique<SearchingAsForSwipes>(std::move(detector));
    TrackerRig rig(std::move(detector), [] { return GestureEngine::create(); });
    rig.tracker->configure(3, !comparingSearch);
    rig.startPresenting();
    for (const QImage &frame : clip.frames) {
        rig.deliver(frame);
        rig.clock.advanceMs(1000 / clip.fps);
    }
    return rig.frames;
}

QString eventsOf(const std::vector<TrackerFrame> &frames)
{
    std::map<QString, int> counts;
    for (const TrackerFrame &f : frames)
        for (const EngineEvent &e : f.present ? f.present->events : std::vector<EngineEvent>{})
            ++counts[e.type];
    QStringList list;
    for (const auto &[type, n] : counts)
        list << QStringLiteral("%1 × %2").arg(n).arg(type);
    return list.isEmpty() ? QStringLiteral("none") : list.join(QStringLiteral(", "));
}

double distance(const Pt &a, const Pt &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double distance(const std::optional<Pt> &a, const std::optional<Pt> &b)
{
    return a && b ? distance(*a, *b) : NAN;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    comparingSearch = argc > 1 && std::string(argv[1]) == "--search";
    const QString hand = QStringLiteral("/usr/share/doc/opencv-doc/opencv4/html/handSrc.jpg");
    std::vector<Clip> clips;
    for (const char *name : {"tree.avi", "Megamind.avi", "Megamind_bugy.avi", "vtest.avi"})
        clips.push_back(readClip(QString::fromLatin1(name)));
    clips.push_back(photo(QStringLiteral("a still hand (handSrc.jpg)"), hand, 90, 0));
    clips.push_back(photo(QStringLiteral("a hand drifting 0.5 px/frame"), hand, 90, 0.5));
    clips.push_back(photo(QStringLiteral("a hand drifting 2 px/frame"), hand, 90, 2));

    if (comparingSearch)
        std::printf("reference: a moving picture searched on every frame; other: at the rhythm of swipes off\n");
    std::printf("%-30s %6s %5s %5s %5s %6s %9s %9s %7s %5s %9s %9s  %s | %s\n", "clip", "frames", "hands", "ref", "kept",
                "differ", "tip mean", "tip max", "wobble", "ptrs", "ptr mean", "ptr max", "events reference",
                "events other");
    for (const Clip &clip : clips) {
        if (clip.frames.empty()) {
            std::printf("%-30s cannot read it (install opencv-doc)\n", qPrintable(clip.name));
            continue;
        }
        const std::vector<TrackerFrame> every = play(clip, true), keeping = play(clip, false);
        const size_t n = std::min(every.size(), keeping.size());
        int hands = 0, referenceHands = 0, kept = 0, differ = 0, pointers = 0, tips = 0;
        double sum = 0, largest = 0, tipSum = 0, tipLargest = 0, wobble = 0;
        int wobbles = 0;
        for (size_t i = 0; i < n; ++i) {
            const TrackerFrame &a = every[i], &b = keeping[i];
            hands += b.points.has_value();
            referenceHands += a.points.has_value();
            kept += i > 0 && b.points && keeping[i - 1].points && *b.points == *keeping[i - 1].points;
            if (i > 0 && a.points && every[i - 1].points && a.points->size() == 21 && every[i - 1].points->size() == 21) {
                wobble += distance((*a.points)[8], (*every[i - 1].points)[8]);
                ++wobbles;
            }
            if (a.points && b.points && a.points->size() == 21 && b.points->size() == 21) {
                const double d = distance((*a.points)[8], (*b.points)[8]);
                tipSum += d;
                tipLargest = std::max(tipLargest, d);
                ++tips;
            }
            if (a.points.has_value() != b.points.has_value() || !a.present || !b.present) {
                differ += a.points.has_value() != b.points.has_value();
                continue;
            }
            const EngineOutput &p = *a.present, &q = *b.present;
            differ += p.phase != q.phase || p.shape != q.shape || p.laser != q.laser || p.events != q.events;
            for (const double d : {distance(p.cursor, q.cursor), distance(p.spot, q.spot)})
                if (std::isfinite(d)) {
                    sum += d;
                    largest = std::max(largest, d);
                    ++pointers;
                }
        }
        std::printf("%-30s %6zu %5d %5d %5d %6d %9.4f %9.4f %7.4f %5d %9.4f %9.4f  %s | %s\n", qPrintable(clip.name), n,
                    hands, referenceHands, kept, differ, tips ? tipSum / tips : 0.0, tipLargest, wobbles ? wobble / wobbles : 0.0, pointers, pointers ? sum / pointers : 0.0,
                    largest, qPrintable(eventsOf(every)), qPrintable(eventsOf(keeping)));
    }
    return 0;
}
