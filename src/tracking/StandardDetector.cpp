#include "tracking/StandardDetector.h"

namespace {

class NoHandDetector final : public HandPoseDetector
{
public:
    std::vector<DetectedHand> detect(const FrameView &, int) override { return {}; }
    void reset() override { }
};

} // namespace

// SEAM: the OpenCV detector (library korvani_handpose, platform/handpose/) is
// created here once it is merged. Until then frames are analysed but no hand is
// ever found, so the camera, light and status work and no gesture fires.
std::unique_ptr<HandPoseDetector> makeHandPoseDetector()
{
    return std::make_unique<NoHandDetector>();
}
