#pragma once

#include "platform/HandPoseDetector.h"
#include "platform/handpose/HandPoseOptions.h"

#include <memory>
#include <string>

class HandPoseNetworks;

// The hand-pose detector built on MediaPipe's palm-detection and
// hand-landmark networks. The palm network finds hands in the whole frame;
// the landmark network places 21 joints in a rotated square around each. On
// later frames a hand's square follows from its previous joints, and the palm
// network runs again only while fewer hands are followed than asked for, and
// then only on frames whose picture moved or every few frames (PalmSchedule).
//
// A detector whose models are missing or invalid says so once on standard
// error when it is made and names the model in modelProblem(), then reports
// no hands.
class NetworkHandPoseDetector : public HandPoseDetector
{
public:
    // The models from the bundle's "models" folder.
    static std::unique_ptr<NetworkHandPoseDetector> fromBundle(const HandPoseOptions &options = {});
    static std::unique_ptr<NetworkHandPoseDetector> fromFiles(const std::string &palmModel,
                                                              const std::string &landmarkModel,
                                                              const HandPoseOptions &options = {});

    ~NetworkHandPoseDetector() override;

    // Whether both networks loaded.
    bool isReady() const;

    std::vector<DetectedHand> detect(const FrameView &frame, int maxHands) override;
    void reset() override;
    void pictureMoved() override;
    void setSwipesWatched(bool watched) override;
    std::optional<HandModelProblem> modelProblem() const override { return m_problem; }

private:
    NetworkHandPoseDetector(std::unique_ptr<HandPoseNetworks> networks, std::optional<HandModelProblem> problem);

    std::unique_ptr<HandPoseNetworks> m_networks;
    std::optional<HandModelProblem> m_problem;
};
