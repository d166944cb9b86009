#include "tracking/StandardDetector.h"

#ifdef KORVANI_HAS_HANDPOSE
#include "platform/handpose/NetworkHandPoseDetector.h"

std::unique_ptr<HandPoseDetector> makeHandPoseDetector()
{
    return NetworkHandPoseDetector::fromBundle(NetworkHandPoseDetector::ModelSize::full);
}

#else

namespace {

class NoHandDetector final : public HandPoseDetector
{
public:
    std::vector<DetectedHand> detect(const FrameView &, int) override { return {}; }
    void reset() override { }
};

} // namespace

// Until the OpenCV detector (library korvani_handpose) is part of the build,
// frames are analysed but no hand is ever found: camera, light and status
// work and no gesture fires.
std::unique_ptr<HandPoseDetector> makeHandPoseDetector()
{
    return std::make_unique<NoHandDetector>();
}

#endif
