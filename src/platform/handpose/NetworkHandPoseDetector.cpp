#include "platform/handpose/NetworkHandPoseDetector.h"

#include "platform/Bundle.h"
#include "platform/handpose/HandCrop.h"
#include "platform/handpose/HandRegion.h"
#include "platform/handpose/JointConfidence.h"
#include "platform/handpose/PalmDecoder.h"
#include "platform/handpose/TfliteNet.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

constexpr float minPalmScore = 0.5f;
constexpr float palmMergeIoU = 0.3f;
constexpr double minPresence = 0.5;
// A palm whose region overlaps a followed hand's this much is that hand.
constexpr double sameHandIoU = 0.5;
// While one hand is followed and another is allowed, the palm network looks
// for the second on every this many frames only.
constexpr int palmIntervalWhileTracking = 5;
// More hands than this are never looked for.
constexpr int maxHandsAtOnce = 4;
// Frames larger than this on a side are refused as invalid.
constexpr int maxFrameSide = 16384;

std::optional<TfliteNet> loadNetwork(const std::string &path)
{
    std::string reason;
    std::ifstream file(path, std::ios::binary);
    if (path.empty() || !file) {
        reason = "the file is missing";
    } else {
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (std::optional<TfliteModel> model = TfliteModel::parse(bytes, &reason))
            if (std::optional<TfliteNet> net = TfliteNet::build(*model, &reason))
                return net;
    }
    std::fprintf(stderr, "Korvani hand pose: cannot use the model \"%s\": %s\n", path.c_str(), reason.c_str());
    return std::nullopt;
}

} // namespace

// The networks and what is followed from frame to frame.
class HandPoseNetworks
{
public:
    HandPoseNetworks(std::optional<TfliteNet> palm, std::optional<TfliteNet> landmark)
        : palm_(std::move(palm)), landmark_(std::move(landmark))
    {
    }

    bool ready() const { return palm_ && landmark_; }

    std::vector<DetectedHand> detect(const FrameView &frame, int maxHands)
    {
        if (!ready() || !frame.isValid() || frame.width > maxFrameSide || frame.height > maxFrameSide
            || maxHands <= 0) {
            return {};
        }
        if (frame.width != frameWidth_ || frame.height != frameHeight_) {
            reset();
            frameWidth_ = frame.width;
            frameHeight_ = frame.height;
        }
        const size_t wanted = size_t(std::min(maxHands, maxHandsAtOnce));

        std::vector<HandRegion> regions = followed_;
        if (regions.size() > wanted)
            regions.resize(wanted);
        if (regions.size() < wanted && (regions.empty() || ++framesSincePalm_ >= palmIntervalWhileTracking)) {
            framesSincePalm_ = 0;
            for (const HandRegion &found : palmRegions(frame)) {
                if (regions.size() >= wanted)
                    break;
                if (std::none_of(regions.begin(), regions.end(),
                                 [&](const HandRegion &r) { return HandRegions::iou(r, found) > sameHandIoU; }))
                    regions.push_back(found);
            }
        }

        std::vector<DetectedHand> hands;
        followed_.clear();
        for (const HandRegion &region : regions) {
            std::array<FramePoint, 21> joints;
            double presence = 0;
            if (!landmarks(frame, region, joints, presence))
                continue;
            const HandRegion next = HandRegions::fromLandmarks(joints, frame.width, frame.height);
            // Two regions that drifted onto the same hand: keep the first.
            if (std::any_of(followed_.begin(), followed_.end(),
                            [&](const HandRegion &r) { return HandRegions::iou(r, next) > sameHandIoU; }))
                continue;
            followed_.push_back(next);
            hands.push_back(handOf(joints, presence, frame));
        }
        return hands;
    }

    void reset()
    {
        followed_.clear();
        framesSincePalm_ = 0;
    }

private:
    std::vector<HandRegion> palmRegions(const FrameView &frame)
    {
        // The whole frame, letterboxed into the square input with black bands.
        HandRegion square;
        const double side = std::max(frame.width, frame.height);
        square.cx = 0.5;
        square.cy = 0.5;
        square.width = side / frame.width;
        square.height = side / frame.height;
        const cv::Mat input = HandCrop::blob(frame, square, palm_->inputWidth(), palm_->inputHeight(), HandCrop::Border::black);
        const std::vector<cv::Mat> out = palm_->run(input);
        std::vector<HandRegion> regions;
        if (out.size() != 2)
            return regions;
        const std::span<const float> boxes(out[0].ptr<float>(), out[0].total());
        const std::span<const float> logits(out[1].ptr<float>(), out[1].total());
        const auto candidates = PalmDecoder::decode(boxes, logits, float(palm_->inputWidth()), minPalmScore);
        for (const PalmDetection &palm : PalmDecoder::weightedNms(candidates, palmMergeIoU))
            regions.push_back(
                HandRegions::fromPalm(HandRegions::unletterbox(palm, frame.width, frame.height), frame.width, frame.height));
        return regions;
    }

    bool landmarks(const FrameView &frame, const HandRegion &region, std::array<FramePoint, 21> &joints,
                   double &presence)
    {
        const int w = landmark_->inputWidth(), h = landmark_->inputHeight();
        const cv::Mat input = HandCrop::blob(frame, region, w, h, HandCrop::Border::repeat);
        if (input.empty())
            return false;
        const std::vector<cv::Mat> out = landmark_->run(input);
        // Outputs: 21 × (x, y, z) in input pixels, then the hand's presence.
        if (out.size() < 2 || out[0].total() != 63 || out[1].total() != 1)
            return false;
        presence = out[1].ptr<float>()[0];
        if (!(presence >= minPresence))
            return false;
        const float *xyz = out[0].ptr<float>();
        for (size_t j = 0; j < joints.size(); ++j) {
            joints[j] = region.toFrame(xyz[3 * j] / w, xyz[3 * j + 1] / h, frame.width, frame.height);
            if (!std::isfinite(joints[j].x) || !std::isfinite(joints[j].y))
                return false;
        }
        return true;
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

    std::optional<TfliteNet> palm_;
    std::optional<TfliteNet> landmark_;
    std::vector<HandRegion> followed_;
    int framesSincePalm_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};

NetworkHandPoseDetector::NetworkHandPoseDetector(std::unique_ptr<HandPoseNetworks> networks)
    : networks_(std::move(networks))
{
}

NetworkHandPoseDetector::~NetworkHandPoseDetector() = default;

std::unique_ptr<NetworkHandPoseDetector> NetworkHandPoseDetector::fromBundle(ModelSize size)
{
    const QString suffix = size == ModelSize::full ? QStringLiteral("_full") : QStringLiteral("_lite");
    const auto path = [&](const QString &name) {
        const QString found = Bundle::resourcePath(QStringLiteral("models/") + name + suffix, QStringLiteral("tflite"));
        return (found.isEmpty() ? Bundle::resourceFolder(QStringLiteral("models/") + name + suffix + ".tflite") : found)
            .toStdString();
    };
    return fromFiles(path(QStringLiteral("palm_detection")), path(QStringLiteral("hand_landmark")));
}

std::unique_ptr<NetworkHandPoseDetector> NetworkHandPoseDetector::fromFiles(const std::string &palmModel,
                                                                            const std::string &landmarkModel)
{
    return std::unique_ptr<NetworkHandPoseDetector>(new NetworkHandPoseDetector(
        std::make_unique<HandPoseNetworks>(loadNetwork(palmModel), loadNetwork(landmarkModel))));
}

bool NetworkHandPoseDetector::isReady() const
{
    return networks_->ready();
}

std::vector<DetectedHand> NetworkHandPoseDetector::detect(const FrameView &frame, int maxHands)
{
    return networks_->detect(frame, maxHands);
}

void NetworkHandPoseDetector::reset()
{
    networks_->reset();
}
