#include "platform/handpose/NetworkHandPoseDetector.h"

#include "platform/Bundle.h"
#include "platform/handpose/HandCrop.h"
#include "platform/handpose/HandRegion.h"
#include "platform/handpose/JointConfidence.h"
#include "platform/handpose/LandmarkReuse.h"
#include "platform/handpose/PalmDecoder.h"
#include "platform/handpose/PalmSchedule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <sys/stat.h>

namespace {

// The thresholds the networks were published with: a palm's score, the
// overlap above which palm candidates merge, and the hand presence below
// which a region holds no hand.
constexpr float minPalmScore = 0.5f;
constexpr float palmMergeIoU = 0.3f;
constexpr double minPresence = 0.5;
// A palm whose region overlaps a followed hand's this much is that hand.
constexpr double sameHandIoU = 0.5;
// More hands than this are never looked for.
constexpr int maxHandsAtOnce = 4;
// Frames larger than this on a side are refused as invalid.
constexpr int maxFrameSide = 16384;

// The network in the model at `path`; when it cannot be used, the first such
// model is named in `problem`.
std::unique_ptr<HandNetwork> loadNetwork(const std::string &path, const HandPoseOptions &options,
                                         std::optional<HandModelProblem> &problem)
{
    std::string reason;
    std::unique_ptr<HandNetwork> net = HandNetwork::load(path, options.engine, options.threads, &reason);
    if (!net) {
        std::fprintf(stderr, "Korvani hand pose: cannot use the model \"%s\": %s\n", path.c_str(), reason.c_str());
        if (!problem) {
            struct stat info{};
            const size_t slash = path.rfind('/');
            problem = HandModelProblem{slash == std::string::npos ? path : path.substr(slash + 1),
                                       ::stat(path.c_str(), &info) != 0};
        }
    }
    return net;
}

} // namespace

// The networks and what is followed from frame to frame.
class HandPoseNetworks
{
public:
    HandPoseNetworks(std::unique_ptr<HandNetwork> palm, std::unique_ptr<HandNetwork> landmark, bool reuseStillHands)
        : m_palm(std::move(palm)), m_landmark(std::move(landmark)), m_reuseStillHands(reuseStillHands)
    {
    }

    bool ready() const { return m_palm && m_landmark; }

    std::vector<DetectedHand> detect(const FrameView &frame, int maxHands)
    {
        if (!ready() || frame.width > maxFrameSide || frame.height > maxFrameSide || !frame.isValid()
            || maxHands <= 0) {
            return {};
        }
        if (frame.width != m_frameWidth || frame.height != m_frameHeight) {
            reset();
            m_frameWidth = frame.width;
            m_frameHeight = frame.height;
        }
        const size_t wanted = size_t(std::min(maxHands, maxHandsAtOnce));

        std::vector<Followed> candidates = std::move(m_followed);
        m_followed.clear();
        if (candidates.size() > wanted)
            candidates.resize(wanted);
        ++m_framesSincePalm;
        const bool movedNow = std::exchange(m_pictureMoved, false);
        m_movedSincePalm = m_movedSincePalm || movedNow;
        m_framesSinceHand = candidates.empty() ? std::min(m_framesSinceHand + 1, handLongAgo) : 0;
        if (PalmSchedule::due(candidates.size(), wanted, m_framesSincePalm,
                              {.movedNow = movedNow, .movedSincePalm = m_movedSincePalm},
                              PalmSchedule::eager(m_swipesWatched, m_framesSinceHand))) {
            m_framesSincePalm = 0;
            m_movedSincePalm = false;
            for (const HandRegion &found : palmRegions(frame)) {
                if (candidates.size() >= wanted)
                    break;
                if (std::none_of(candidates.begin(), candidates.end(),
                                 [&](const Followed &f) { return HandRegions::iou(f.next, found) > sameHandIoU; }))
                    candidates.push_back(Followed{.next = found});
            }
        }

        std::vector<DetectedHand> hands;
        for (Followed &hand : candidates) {
            if (!reuse(frame, hand) && !runNetwork(frame, hand))
                continue;
            // Two regions that drifted onto the same hand: keep the first.
            if (std::any_of(m_followed.begin(), m_followed.end(),
                            [&](const Followed &f) { return HandRegions::iou(f.next, hand.next) > sameHandIoU; }))
                continue;
            hands.push_back(handOf(hand.joints, hand.presence, frame));
            m_followed.push_back(std::move(hand));
        }
        return hands;
    }

    void reset()
    {
        m_followed.clear();
        m_framesSincePalm = PalmSchedule::afterReset;
        m_pictureMoved = false;
        m_movedSincePalm = false;
        m_framesSinceHand = handLongAgo;
    }

    void pictureMoved() { m_pictureMoved = true; }
    void setSwipesWatched(bool watched) { m_swipesWatched = watched; }

private:
    // A hand followed from frame to frame: the region to look at next, and
    // what the landmark network last said of it.
    struct Followed
    {
        HandRegion next;
        HandRegion lookedAt{};
        std::array<FramePoint, 21> joints = {};
        double presence = 0;
        bool seen = false; // the network has run on it
        double travel = std::numeric_limits<double>::infinity();
        int reusedInARow = 0;
        std::vector<uint8_t> picture{}; // LandmarkReuse::look of the region when the network ran
    };

    // Keeps the hand's joints from the network's last run when it stood
    // still and the picture under it has not changed since.
    // The picture is looked at only when the rest of the rule allows it.
    bool reuse(const FrameView &frame, Followed &hand) const
    {
        if (!m_reuseStillHands || !hand.seen || !LandmarkReuse::mayReuse(hand.travel, hand.reusedInARow, false)
            || LandmarkReuse::lookChanged(hand.picture, LandmarkReuse::look(frame, hand.lookedAt))) {
            return false;
        }
        ++hand.reusedInARow;
        return true;
    }

    // Runs the landmark network on the hand's region; false when no hand is there.
    bool runNetwork(const FrameView &frame, Followed &hand)
    {
        std::array<FramePoint, 21> joints;
        double presence = 0;
        if (!landmarks(frame, hand.next, joints, presence))
            return false;
        hand.travel = hand.seen ? LandmarkReuse::travel(hand.joints, joints, frame.width, frame.height)
                                : std::numeric_limits<double>::infinity();
        hand.seen = true;
        hand.reusedInARow = 0;
        hand.joints = joints;
        hand.presence = presence;
        hand.lookedAt = hand.next;
        // A hand that moved is not kept next frame: its picture is not needed.
        hand.picture = m_reuseStillHands && LandmarkReuse::mayReuse(hand.travel, 0, false)
                         ? LandmarkReuse::look(frame, hand.lookedAt)
                         : std::vector<uint8_t>{};
        hand.next = HandRegions::fromLandmarks(joints, frame.width, frame.height);
        return true;
    }

    std::vector<HandRegion> palmRegions(const FrameView &frame)
    {
        // The whole frame, letterboxed into the square input with black bands.
        HandRegion square;
        const double side = std::max(frame.width, frame.height);
        square.cx = 0.5;
        square.cy = 0.5;
        square.width = side / frame.width;
        square.height = side / frame.height;
        const std::span<const float> input =
            crop(frame, square, m_palm->inputWidth(), m_palm->inputHeight(), HandCrop::Border::black);
        // Outputs: boxes and keypoints per anchor, then a score logit per anchor.
        const std::vector<std::vector<float>> out = m_palm->run(input);
        std::vector<HandRegion> regions;
        if (out.size() != 2)
            return regions;
        const auto candidates = PalmDecoder::decode(out[0], out[1], float(m_palm->inputWidth()), minPalmScore);
        for (const PalmDetection &palm : PalmDecoder::weightedNms(candidates, palmMergeIoU))
            regions.push_back(
                HandRegions::fromPalm(HandRegions::unletterbox(palm, frame.width, frame.height), frame.width, frame.height));
        return regions;
    }

    bool landmarks(const FrameView &frame, const HandRegion &region, std::array<FramePoint, 21> &joints,
                   double &presence)
    {
        const int w = m_landmark->inputWidth(), h = m_landmark->inputHeight();
        const std::span<const float> input = crop(frame, region, w, h, HandCrop::Border::repeat);
        if (input.empty())
            return false;
        const std::vector<std::vector<float>> out = m_landmark->run(input);
        // Outputs: 21 × (x, y, z) in input pixels, then the hand's presence.
        if (out.size() < 2 || out[0].size() != 63 || out[1].size() != 1)
            return false;
        presence = out[1][0];
        if (!(presence >= minPresence))
            return false;
        const float *xyz = out[0].data();
        for (size_t j = 0; j < joints.size(); ++j) {
            joints[j] = region.toFrame(xyz[3 * j] / w, xyz[3 * j + 1] / h, frame.width, frame.height);
            if (!std::isfinite(joints[j].x) || !std::isfinite(joints[j].y))
                return false;
        }
        return true;
    }

    // A network's input, cut into the buffer kept for it; empty when the
    // region has no area.
    std::span<const float> crop(const FrameView &frame, const HandRegion &region, int width, int height,
                                HandCrop::Border border)
    {
        m_input.resize(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 3);
        if (!HandCrop::image(m_isa, frame, region, width, height, border, m_input))
            return {};
        return m_input;
    }

    static DetectedHand handOf(const std::array<FramePoint, 21> &joints, double presence, const FrameView &frame)
    {
        DetectedHand hand;
        hand.confidence = std::min(presence, 1.0);
        const std::array<double, 21> confidence = JointConfidence::derive(presence, joints, frame.width, frame.height);
        for (size_t j = 0; j < joints.size(); ++j)
            hand.joints[j] = HandJoint{joints[j].x, 1.0 - joints[j].y, confidence[j]}; // origin bottom left
        return hand;
    }

    std::unique_ptr<HandNetwork> m_palm;
    std::unique_ptr<HandNetwork> m_landmark;
    bool m_reuseStillHands = true;
    std::vector<Followed> m_followed;
    const CpuKernels::Isa m_isa = CpuKernels::bestIsa();
    std::vector<float> m_input; // the last network input, kept to spare an allocation a frame
    int m_framesSincePalm = PalmSchedule::afterReset;
    bool m_pictureMoved = false; // for the next frame
    bool m_movedSincePalm = false;
    static constexpr int handLongAgo = PalmSchedule::framesAHandIsRecent + 1;
    int m_framesSinceHand = handLongAgo; // capped there: counting on would overflow
    bool m_swipesWatched = true;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
};

NetworkHandPoseDetector::NetworkHandPoseDetector(std::unique_ptr<HandPoseNetworks> networks,
                                                 std::optional<HandModelProblem> problem)
    : m_networks(std::move(networks))
    , m_problem(std::move(problem))
{
}

NetworkHandPoseDetector::~NetworkHandPoseDetector() = default;

std::unique_ptr<NetworkHandPoseDetector> NetworkHandPoseDetector::fromBundle(const HandPoseOptions &options)
{
    const QString suffix = options.size == HandPoseOptions::ModelSize::full ? QStringLiteral("_full") : QStringLiteral("_lite");
    const auto path = [&](const QString &name) {
        return (Bundle::resourceFolder(QStringLiteral("models")) + "/" + name + suffix + ".tflite").toStdString();
    };
    return fromFiles(path(QStringLiteral("palm_detection")), path(QStringLiteral("hand_landmark")), options);
}

std::unique_ptr<NetworkHandPoseDetector> NetworkHandPoseDetector::fromFiles(const std::string &palmModel,
                                                                            const std::string &landmarkModel,
                                                                            const HandPoseOptions &options)
{
    std::optional<HandModelProblem> problem;
    std::unique_ptr<HandNetwork> palm = loadNetwork(palmModel, options, problem);
    std::unique_ptr<HandNetwork> landmark = loadNetwork(landmarkModel, options, problem);
    auto networks = std::make_unique<HandPoseNetworks>(std::move(palm), std::move(landmark), options.reuseStillHands);
    return std::unique_ptr<NetworkHandPoseDetector>(
        new NetworkHandPoseDetector(std::move(networks), std::move(problem)));
}

bool NetworkHandPoseDetector::isReady() const
{
    return m_networks->ready();
}

std::vector<DetectedHand> NetworkHandPoseDetector::detect(const FrameView &frame, int maxHands)
{
    return m_networks->detect(frame, maxHands);
}

void NetworkHandPoseDetector::reset()
{
    m_networks->reset();
}

void NetworkHandPoseDetector::pictureMoved()
{
    m_networks->pictureMoved();
}

void NetworkHandPoseDetector::setSwipesWatched(bool watched)
{
    m_networks->setSwipesWatched(watched);
}
